/*
 * Keeps the ranking connection: it registers the account, uploads results and turns replies into
 * stored places, window rows, a duel or a reward. Most requests wait for IsConnect, which the
 * registration reply sets before it starts the FirstSend upload. Replies come in through on_recv,
 * which picks a handler by protocol id. The arena opponent and the daily reward also need their
 * pending flag, raised when the request is sent and dropped by the first reply, so one request
 * leads to at most one duel or payment.
 */
#include "game/net/RankServer.h"

#include <string>

#include "base/Log.h"
#include "game/battle/PVPStageWindow.h"
#include "game/battle/StageEventUI.h"
#include "game/net/ChatServer.h"
#include "game/net/RankRequests.h"
#include "game/net/RankServerMain.h"
#include "game/net/ServerReplies.h"
#include "game/net/corrow/PROTOCOL.h"
#include "game/state/PlayDataManager.h"

void RankServer::Awake() {
  // A second instance leaves here, before it has a network manager or enters a server, so only the
  // claimed one connects.
  if (!current.ClaimOrDestroy(this, "Double RankServer")) return;
  AddNetworkManager();
  EnterAccountServer(GameServerKind::Ranking);
}

void RankServer::OnDestroy() { current.Release(this); }

void RankServer::on_connected() {
  ServerMain::on_connected();
  Invoke("RANK_FIRST_REQ_SEND", 1.0f, [this] { RANK_FIRST_REQ_SEND(); });
}

bool RankServer::Send(Corrow::PooledPacket packet) {
  Corrow::CNetworkManager* network = network_manager.Get();
  if (!network) return false;
  return network->send(std::move(packet));
}

void RankServer::RANK_FIRST_REQ_SEND() {
  // Registration needs a serial number, and once confirmed it is not sent again on this
  // connection.
  if (IsConnect || PlayDataManager::GetSN() == -1) return;
  Send(rank_requests::FirstRequest());
}

void RankServer::RANK_STAGE_REG_REQ_SEND() {
  if (!IsConnect) return;
  Corrow::PooledPacket packet = Corrow::CPacket::create(Corrow::RANK_STAGE_REG_REQ);
  packet->push(std::int32_t{PlayDataManager::GetMaxStageLevel()});
  Send(std::move(packet));
}

void RankServer::RANK_STAGE_REV_REQ_SEND() {
  if (IsConnect) Send(Corrow::CPacket::create(Corrow::RANK_STAGE_REV_REQ));
}

void RankServer::RANK_STAGE_RANKCHECK_REQ_SEND() {
  if (IsConnect) Send(Corrow::CPacket::create(Corrow::RANK_STAGE_RANKCHECK_REQ));
}

void RankServer::RANK_BOSS_REG_REQ_SEND() {
  const double best = PlayDataManager::GetBestScore();
  // The limit itself is not enough: 100.0 sends nothing, 100.5 is sent. Written as a negated
  // greater-than, the test also stops a NaN score.
  if (!IsConnect || !(best > kMinBossScore)) return;
  Corrow::PooledPacket packet = Corrow::CPacket::create(Corrow::RANK_BOSS_REG_REQ);
  packet->push(best);
  Send(std::move(packet));
}

void RankServer::RANK_BOSS_REV_REQ_SEND() {
  if (IsConnect) Send(Corrow::CPacket::create(Corrow::RANK_BOSS_REV_REQ));
}

void RankServer::RANK_PVP_REG_REQ_SEND(bool Winlose) {
  if (IsConnect) Send(rank_requests::ArenaRecordRequest(Winlose));
}

void RankServer::RANK_PVP_REV_REQ_SEND() {
  if (IsConnect) Send(Corrow::CPacket::create(Corrow::RANK_PVP_REV_REQ));
}

void RankServer::RANK_PVP_START_REQ_SEND() {
  if (!IsConnect || pvpStartPending_) return;
  // The flag goes up only after a successful send. Set earlier, a failed send would block later
  // presses while no reply could come to clear it.
  if (Send(Corrow::CPacket::create(Corrow::RANK_PVP_START_REQ))) pvpStartPending_ = true;
}

void RankServer::DAY_RANK_REWARD_REQ_SEND() {
  // The shop bit is set once the reward is paid, so a reconnection on the same day does not ask
  // again.
  if (PlayDataManager::GetShophave(kDayRewardShopBit) || PlayDataManager::IsBanCheck()) return;
  if (Send(Corrow::CPacket::create(Corrow::DAY_RANK_REWARD_REQ))) dayRewardPending_ = true;
}

// Sends at about 0, 1, 2 and 3 seconds. The stage result goes before the question for the stage
// place, and each call tests its own condition when its turn comes, not when the routine starts.
tv::Routine RankServer::FirstSend() {
  RANK_STAGE_REG_REQ_SEND();
  co_await tv::WaitForSeconds{1.0f};
  RANK_STAGE_RANKCHECK_REQ_SEND();
  co_await tv::WaitForSeconds{1.0f};
  RANK_BOSS_REG_REQ_SEND();
  co_await tv::WaitForSeconds{1.0f};
  DAY_RANK_REWARD_REQ_SEND();
  co_await tv::NextFrame{};
}

void RankServer::on_recv(Corrow::CPacket& msg) {
  ServerMain::on_recv(msg);
  // The id has to be taken off first, so that the reader starts at the reply's own fields.
  const std::int16_t id = msg.pop_protocol_id();
  // Every reply is read whole before it acts: one cut short or claiming more rows than it
  // holds is logged and changes nothing.
  ReplyReader reader(msg);
  switch (id) {
    case Corrow::RANK_FIRST_REQ: {
      const std::uint8_t result = replies::ReadRegistration(reader);
      if (!reader.ok()) return reader.LogRefused("RankServer: a registration reply");
      // Any result but 2 leaves IsConnect false, and the requests that test it stay silent.
      if (result == 2) {
        IsConnect = true;
        StartCoroutine("FirstSend", FirstSend());
      }
      break;
    }
    case Corrow::RANK_STAGE_REV_REQ:
      OnListReply(reader, 0);
      break;
    case Corrow::RANK_BOSS_REV_REQ:
      OnListReply(reader, 1);
      break;
    case Corrow::RANK_PVP_REV_REQ:
      OnListReply(reader, 2);
      break;
    case Corrow::RANK_STAGE_RANKCHECK_REQ: {
      const std::int32_t place = replies::ReadStagePlace(reader);
      if (!reader.ok()) return reader.LogRefused("RankServer: a stage place reply");
      PlayDataManager::SetStageRanking(place);
      if (ChatServer* chat = ChatServer::current.Get()) chat->CHAT_STARTINFO_REQ_SEND();
      break;
    }
    case Corrow::RANK_PVP_START_REQ:
      OnPVPStartReply(reader);
      break;
    case Corrow::DAY_RANK_REWARD_REQ:
      OnDayRewardReply(reader);
      break;
    default:
      break;  // 12, 15, 17 and anything else only count as traffic
  }
}

void RankServer::OnListReply(ReplyReader& reader, int list) {
  const replies::RankList reply = replies::ReadRankList(reader, list);
  if (!reader.ok()) return reader.LogRefused("RankServer: ranking list " + std::to_string(list));
  // The own places are stored before the window is looked up, so they are kept even when no
  // ranking window is open.
  if (list == 1) PlayDataManager::SetBossRanking(reply.ownPlace);
  if (list == 2) {
    PlayDataManager::SetPVPRanking(reply.ownPlace);
    PlayDataManager::SetPVPRating(reply.ownRating);
  }
  RankServerMain* window = RankServerMain::current.Get();
  if (!window) {
    tv::Log::Warning("Ranking list " + std::to_string(list) + " arrived without a ranking window; ignored");
    return;
  }
  // Runs once before the rows, and also for a reply with none, so the list starts afresh either
  // way.
  window->OnRecvInit(list);
  for (size_t i = 0; i < reply.rows.size(); ++i) {
    // Names come from other players: they are shown as typed, never as markup.
    const replies::RankRow& row = reply.rows[i];
    const int index = static_cast<int>(i);
    // Boss scores are doubles and take the double overload; stage and arena values take the 32-bit
    // one.
    if (list == 1) window->OnRecv(list, index, row.costume, row.name, row.score);
    else window->OnRecv(list, index, row.costume, row.name, row.value);
  }
}

void RankServer::OnPVPStartReply(ReplyReader& reader) {
  if (!pvpStartPending_) {
    tv::Log::Warning("An arena opponent arrived that was not asked for; ignored");
    return;
  }
  // The request is answered either way: a refused reply leaves the player free to ask again.
  pvpStartPending_ = false;
  std::optional<PVPINFO> record = replies::ReadOpponent(reader);
  if (!reader.ok()) return reader.LogRefused("RankServer: an arena opponent reply");
  PVPStageWindow* window = PVPStageWindow::current.Get();
  if (!window) {
    tv::Log::Warning("An arena opponent arrived without the arena window; ignored");
    return;
  }
  // A valid reply may hold no opponent, which reaches the window as null. The record lives only
  // until this function returns, so the pointer must not be kept.
  window->PVPStart(record ? &*record : nullptr);
}

void RankServer::OnDayRewardReply(ReplyReader& reader) {
  if (!dayRewardPending_) {
    tv::Log::Warning("A daily rank reward arrived that was not asked for; ignored");
    return;
  }
  // Dropped before anything is paid, so a repeated reply stops at the test above.
  dayRewardPending_ = false;
  const replies::DayReward reward = replies::ReadDayReward(reader);
  // Unpaid and unmarked, the day's reward is asked for again on the next connection.
  if (!reader.ok()) return reader.LogRefused("RankServer: a daily rank reward reply");
  StageEventUI* stage = StageEventUI::current.Get();
  if (!stage) {
    tv::Log::Warning("The daily rank reward arrived without the stage windows; ignored");
    return;
  }
  // The day's reward counts as taken only when a window was there to pay it.
  if (stage->OnRankDayOpen(reward.bossRank, reward.pvpRank, reward.bossGem, reward.pvpGem))
    PlayDataManager::SetShophave(kDayRewardShopBit);
}
