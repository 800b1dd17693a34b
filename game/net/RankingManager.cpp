/*
 * Shows one ranking list in two steps: OnEnable draws the player's own row from stored values and
 * sends the request, and the reply comes back later through Init and OnRecv. The servertype
 * selects both the request and the stored values, so the two switches have to agree.
 */
#include "game/net/RankingManager.h"

#include "engine/core/GameObject.h"
#include "game/net/RankServer.h"
#include "game/shell/ShellMsg.h"
#include "game/state/PlayDataManager.h"

namespace {
constexpr int kUnregisteredMsg = 1216;
}

void RankingManager::OnEnable() {
  // Drawn before the client is looked up, so the own row appears even without a connection.
  PlayerRefresh();
  RankServer* client = RankServer::current.Get();
  if (!client) return;
  switch (servertype) {
    case 0: client->RANK_STAGE_REV_REQ_SEND(); break;
    case 1: client->RANK_BOSS_REV_REQ_SEND(); break;
    case 2: client->RANK_PVP_REV_REQ_SEND(); break;
    default: break;
  }
}

void RankingManager::Init() {
  for (const tv::Handle<RankFrame>& slot : rankArray) {
    if (RankFrame* frame = slot.Get()) frame->gameObject().SetActive(false);
  }
  PlayerRefresh();
}

void RankingManager::OnRecv(int index, std::uint8_t iconindex, const std::string& _name, std::int32_t _point) {
  // A double holds every 32-bit integer exactly, so nothing is lost.
  OnRecv(index, iconindex, _name, static_cast<double>(_point));
}

void RankingManager::OnRecv(int index, std::uint8_t iconindex, const std::string& _name, double _point) {
  if (index < 0 || static_cast<size_t>(index) >= rankArray.size()) return;
  RankFrame* frame = rankArray[static_cast<size_t>(index)].Get();
  if (!frame) return;
  // Filled before it is activated, so the slot never appears with its previous row.
  frame->OnRefresh(iconindex, _name, _point);
  frame->gameObject().SetActive(true);
}

void RankingManager::PlayerRefresh() {
  double value = 0.0;
  int place = 0;
  switch (servertype) {
    case 0:
      value = PlayDataManager::GetMaxStageLevel();
      place = PlayDataManager::GetStageRanking();
      break;
    case 1:
      value = PlayDataManager::GetBestScore();
      place = PlayDataManager::GetBossRanking();
      break;
    case 2:
      value = PlayDataManager::GetPVPRating();
      place = PlayDataManager::GetPVPRanking();
      break;
    default:
      return;
  }
  const auto costume = static_cast<std::uint8_t>(static_cast<unsigned>(PlayDataManager::GetCurrentSkinIndex()) & 0xFFu);
  if (RankFrame* own = PlayerInfo.Get()) own->OnRefresh(costume, PlayDataManager::GetUserName(), value);
  // A place of 0 or below counts as unranked and shows the message instead of a number.
  if (tv::Text* text = PlayerRankText.Get()) text->text = place <= 0 ? ShellMsg(kUnregisteredMsg) : std::to_string(place);
}
