/*
 * Registers with the ranking server, then exchanges results, lists and rewards with it. A
 * confirmed registration sets IsConnect, which opens the stage, boss and arena requests, and
 * starts FirstSend, which uploads the stored results. Replies enter through on_recv, which pops
 * the protocol id first, so the code behind each case has to read its fields in wire order. Values
 * go to PlayDataManager, rows and records to whichever window is current. The two pending flags
 * tie an arena or reward reply to a request that was really sent.
 */
#include "game/net/RankServer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/Log.h"
#include "game/battle/PVPStageWindow.h"
#include "game/battle/StageEventUI.h"
#include "game/net/ChatServer.h"
#include "game/net/RankRequests.h"
#include "game/net/RankServerMain.h"
#include "game/net/corrow/PROTOCOL.h"
#include "game/state/PlayDataManager.h"

namespace {

// Snapshot tables: costumes 0..8, equipment 0..28 per type, skills 0..19.
constexpr int kCostumeCount = 9;
// One more than the count, because index 28 is valid as well.
constexpr int kEquipIndexCount = PlayDataManager::EquipMaxCount + 1;
constexpr std::uint8_t kEmptySkill = 255;
constexpr int kPadSlots = 4;

// A byte cannot be negative, so only the top is limited: with 9 costumes, 255 becomes 8. The count
// has to be at least 1.
std::uint8_t ClampIndex(std::uint8_t index, int count) {
  return static_cast<std::uint8_t>(std::min<int>(index, count - 1));
}

// A positive amount (hit points, damage, speed): anything else is the record's default.
template <class T>
T PositiveOr(T value, T fallback) {
  // Infinity is greater than zero, so it takes the finite test to refuse it.
  return std::isfinite(value) && value > T{0} ? value : fallback;
}
// Zero and negative values pass here, unlike in PositiveOr.
double FiniteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

}  // namespace

void RankServer::Awake() {
  // On false this object is not the current client, so it must leave before it opens a connection
  // of its own.
  if (!current.ClaimOrDestroy(this, "Double RankServer")) return;
  AddNetworkManager();
  EnterAccountServer(GameServerKind::Ranking);
}

void RankServer::OnDestroy() { current.Release(this); }

void RankServer::on_connected() {
  ServerMain::on_connected();
  Invoke("RANK_FIRST_REQ_SEND", 1.0f, [this] { RANK_FIRST_REQ_SEND(); });
}

// The result matters to the callers that wait for a reply: they mark a request as pending only on
// true. The packet is owned here, so it is released even when there is no connection.
bool RankServer::Send(Corrow::PooledPacket packet) {
  Corrow::CNetworkManager* network = network_manager.Get();
  if (!network) return false;
  return network->send(std::move(packet));
}

void RankServer::RANK_FIRST_REQ_SEND() {
  // The test on IsConnect is the reverse of the other requests: this one goes out only while
  // registration is still unconfirmed. It runs a second after connecting, so both conditions are
  // judged then.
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
  // Written as a negated comparison so that a NaN score is refused too; a score of exactly 100 is
  // not sent either.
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
  // Marked only after a successful send. Only a reply clears the flag, so setting it for a failed
  // send would block every later press on this object.
  if (Send(Corrow::CPacket::create(Corrow::RANK_PVP_START_REQ))) pvpStartPending_ = true;
}

void RankServer::DAY_RANK_REWARD_REQ_SEND() {
  if (PlayDataManager::GetShophave(kDayRewardShopBit) || PlayDataManager::IsBanCheck()) return;
  if (Send(Corrow::CPacket::create(Corrow::DAY_RANK_REWARD_REQ))) dayRewardPending_ = true;
}

// The sends start about 0, 1, 2 and 3 seconds in. Each tests its own condition at that moment and
// reports nothing back, so a boss score of 80 skips its upload but not the reward request after
// it.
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
  // The base class gets the message before anything is popped here, so it finds the read position
  // as it was delivered.
  ServerMain::on_recv(msg);
  const std::int16_t id = msg.pop_protocol_id();
  switch (id) {
    case Corrow::RANK_FIRST_REQ:
      // With any other byte IsConnect stays as it was, so an unregistered client keeps its gated
      // requests silent.
      if (msg.pop_byte() == 2) {
        IsConnect = true;
        StartCoroutine("FirstSend", FirstSend());
      }
      break;
    case Corrow::RANK_STAGE_REV_REQ:
    case Corrow::RANK_BOSS_REV_REQ:
    case Corrow::RANK_PVP_REV_REQ:
      OnListReply(msg, id);
      break;
    case Corrow::RANK_STAGE_RANKCHECK_REQ:
      // Stored before the chat client is called, so whatever its request reads from
      // PlayDataManager already includes the new place.
      PlayDataManager::SetStageRanking(msg.pop_int32());
      if (ChatServer* chat = ChatServer::current.Get()) chat->CHAT_STARTINFO_REQ_SEND();
      break;
    case Corrow::RANK_PVP_START_REQ:
      OnPVPStartReply(msg);
      break;
    case Corrow::DAY_RANK_REWARD_REQ:
      OnDayRewardReply(msg);
      break;
    default:
      break;  // 12, 15, 17 and anything else only count as traffic
  }
}

void RankServer::OnListReply(Corrow::CPacket& msg, std::int16_t id) {
  // The part before the rows differs by list: nothing for stage, the place for boss, place and
  // then rating for arena. It is stored before the window is looked up, so the player's own values
  // survive without a window, and OnRecvInit redraws the own row from them.
  int list = 0;
  if (id == Corrow::RANK_BOSS_REV_REQ) {
    list = 1;
    PlayDataManager::SetBossRanking(msg.pop_int32());
  } else if (id == Corrow::RANK_PVP_REV_REQ) {
    list = 2;
    PlayDataManager::SetPVPRanking(msg.pop_int32());
    PlayDataManager::SetPVPRating(msg.pop_int32());
  }
  RankServerMain* window = RankServerMain::current.Get();
  if (!window) {
    tv::Log::Warning("Ranking list " + std::to_string(list) + " arrived without a ranking window; ignored");
    return;
  }
  // Hides the old rows first: if ten were shown and three arrive, rows 3 to 9 stay hidden.
  window->OnRecvInit(list);
  const std::int32_t count = msg.pop_int32();
  for (std::int32_t row = 0; row < count; ++row) {
    // Names come from other players: they are shown as typed, never as markup.
    const std::string name = msg.pop_string();
    if (list == 1) {
      // Popped in its own statement because C++ does not fix the order in which arguments are
      // evaluated; two pops inside one call could swap the score and the icon. Boss scores are
      // doubles, the other lists carry 32-bit values.
      const double score = msg.pop_double();
      window->OnRecv(list, row, msg.pop_byte(), name, score);
    } else {
      const std::int32_t value = msg.pop_int32();
      window->OnRecv(list, row, msg.pop_byte(), name, value);
    }
  }
}

PVPINFO RankServer::ReadOpponentRecord(Corrow::CPacket& msg) {
  // An untouched record supplies the fallbacks. Every field is still popped when its value is
  // replaced, which keeps the following reads aligned.
  const PVPINFO defaults;
  PVPINFO info;
  info.name = msg.pop_string();
  info.ranking = msg.pop_int32();
  info.skinIndex = ClampIndex(msg.pop_byte(), kCostumeCount);
  info.WeaponIndex = ClampIndex(msg.pop_byte(), kEquipIndexCount);
  info.shiedIndex = ClampIndex(msg.pop_byte(), kEquipIndexCount);
  info.TotalSpeed = PositiveOr(msg.pop_float(), defaults.TotalSpeed);
  info.myHp = PositiveOr(msg.pop_double(), defaults.myHp);
  info.TotalDamage = PositiveOr(msg.pop_double(), defaults.TotalDamage);
  info.nCri = FiniteOr(msg.pop_double(), defaults.nCri);
  info.sCri = FiniteOr(msg.pop_double(), defaults.sCri);
  info.pCri = FiniteOr(msg.pop_double(), defaults.pCri);
  info.ndam = FiniteOr(msg.pop_double(), defaults.ndam);
  info.sdam = FiniteOr(msg.pop_double(), defaults.sdam);
  info.pdam = FiniteOr(msg.pop_double(), defaults.pdam);
  info.skid.assign(kPadSlots, kEmptySkill);
  info.sklv.assign(kPadSlots, 0);
  // All four skill ids come before the four levels, so the two loops cannot be merged. An id of 19
  // is kept, 20 becomes 255.
  for (int slot = 0; slot < kPadSlots; ++slot) {
    const std::uint8_t skill = msg.pop_byte();
    info.skid[slot] = skill < PlayDataManager::SkillMaxCount ? skill : kEmptySkill;
  }
  for (int slot = 0; slot < kPadSlots; ++slot) info.sklv[slot] = msg.pop_byte();
  return info;
}

void RankServer::OnPVPStartReply(Corrow::CPacket& msg) {
  if (!pvpStartPending_) {
    tv::Log::Warning("An arena opponent arrived that was not asked for; ignored");
    return;
  }
  // Cleared before the record is read: if ReadOpponentRecord throws on a short frame, the player
  // can still ask again.
  pvpStartPending_ = false;
  // A 1 means that no opponent record follows; with other values it does.
  const bool offered = msg.pop_byte() != 1;
  std::optional<PVPINFO> record;
  if (offered) record = ReadOpponentRecord(msg);
  PVPStageWindow* window = PVPStageWindow::current.Get();
  if (!window) {
    tv::Log::Warning("An arena opponent arrived without the arena window; ignored");
    return;
  }
  // The pointer leads into a local record that ends with this method, so PVPStart has to copy what
  // it keeps. Null stands for no opponent.
  window->PVPStart(record ? &*record : nullptr);
}

void RankServer::OnDayRewardReply(Corrow::CPacket& msg) {
  if (!dayRewardPending_) {
    tv::Log::Warning("A daily rank reward arrived that was not asked for; ignored");
    return;
  }
  // One request admits one reply, so a repeated reply stops at the test above.
  dayRewardPending_ = false;
  const std::int32_t bossRank = msg.pop_int32();
  const std::int32_t pvpRank = msg.pop_int32();
  const std::int16_t bossGem = msg.pop_int16();
  const std::int16_t pvpGem = msg.pop_int16();
  StageEventUI* stage = StageEventUI::current.Get();
  // Leaving here keeps the shop bit unset, so the next DAY_RANK_REWARD_REQ_SEND can ask again.
  if (!stage) {
    tv::Log::Warning("The daily rank reward arrived without the stage windows; ignored");
    return;
  }
  // The day's reward counts as taken only when a window was there to pay it.
  if (stage->OnRankDayOpen(bossRank, pvpRank, bossGem, pvpGem)) PlayDataManager::SetShophave(kDayRewardShopBit);
}
