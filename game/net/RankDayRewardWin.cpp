/*
 * Shows the boss and arena ranks and pays their gems once. OnSetting fills the texts, adds both
 * amounts to the player's gems in a single call and keeps them, so that OnCloseClick can announce
 * each one before the window is destroyed.
 */
#include "game/net/RankDayRewardWin.h"

#include <string>

#include "base/Log.h"
#include "engine/core/GameObject.h"
#include "game/shell/ObjSoundPlayer.h"
#include "game/shell/ResourceKind.h"
#include "game/shell/ShellMsg.h"
#include "game/shell/SystemMsgMgr.h"
#include "game/state/PlayDataManager.h"

namespace {

constexpr int kBossRankingMsg = 1214;
constexpr int kPVPRankingMsg = 1215;
constexpr int kUnregisteredMsg = 1216;
constexpr int kPlaceSuffixMsg = 1134;

// A rank of 0 or below counts as unplaced: 0 gives the unregistered text, while 3 gives "3"
// followed by the suffix.
std::string RankLine(int titleMsg, int rank) {
  return ShellMsg(titleMsg) + " " + (rank <= 0 ? ShellMsg(kUnregisteredMsg) : std::to_string(rank) + ShellMsg(kPlaceSuffixMsg));
}

int Amount(int gems) {
  if (gems >= 0) return gems;
  tv::Log::Warning("The daily rank reward named a negative amount (" + std::to_string(gems) + "); it counts as 0");
  return 0;
}

}  // namespace

bool RankDayRewardWin::OnSetting(int bsrank, int pvrank, int bsgem, int pvgem) {
  if (paid_) {
    tv::Log::Warning("The daily rank reward arrived again for a window that already paid; ignored");
    return false;
  }
  // Each amount is clamped before the sum, so -5 and 30 grant 30 gems, not 25.
  bsgem = Amount(bsgem);
  pvgem = Amount(pvgem);
  if (tv::Text* text = BossRankText.Get()) text->text = RankLine(kBossRankingMsg, bsrank);
  if (tv::Text* text = PvpRankText.Get()) text->text = RankLine(kPVPRankingMsg, pvrank);
  if (tv::Text* text = BossGemText.Get()) text->text = "x" + std::to_string(bsgem);
  if (tv::Text* text = PvpGemText.Get()) text->text = "x" + std::to_string(pvgem);
  // A write the checksum guard refuses leaves the day's reward untaken.
  const bool granted = PlayDataManager::AddGem(bsgem + pvgem);
  // Set whether or not the gems were granted, so a refused grant cannot be repeated through this
  // window.
  paid_ = true;
  msgbsgem = bsgem;
  msgpvgem = pvgem;
  if (ObjSoundPlayer* sound = ObjSoundPlayer::current.Get()) sound->SoundPlay(SOUNDNAME::QUEST, 1.0f);
  return granted;
}

void RankDayRewardWin::OnCloseClick() {
  if (SystemMsgMgr* toasts = SystemMsgMgr::current.Get()) {
    toasts->MsgActive(toasts->ResourceGetMsg(ResourceKind::kGem, msgbsgem));
    toasts->MsgActive(toasts->ResourceGetMsg(ResourceKind::kGem, msgpvgem));
  }
  tv::Destroy(&gameObject());
}
