/*
 * Plays rewarded ads and pays for them only when the service reports a finished view. The day ad
 * writes a pass claim and its gems to the store, while a buff ad writes a full buff time there.
 * The buff panel works on its own copies of those seconds: it loads them from the store, counts
 * them down once per pass and writes them back at intervals. A change made in the store therefore
 * has to be followed by the panel's OnRefresh, or the next write-back replaces it with the older
 * count.
 */
#include "game/meta/RewardAdManager.h"

#include <string>

#include "base/Log.h"
#include "engine/core/Time.h"
#include "game/localisation/LanguageMgr.h"
#include "game/meta/BattlePassWindow.h"
#include "game/meta/ProductShops.h"
#include "game/meta/RewardToast.h"
#include "game/meta/TradeGuard.h"
#include "game/shell/ObjSoundPlayer.h"
#include "game/shell/ResourceKind.h"
#include "game/shell/SystemMsgMgr.h"
#include "game/state/PlayDataManager.h"
#include "platform/settings/Settings.h"
#include "platform/text/NumberText.h"

namespace {

constexpr const char* kDayPlacement = "rewardedVideo";
constexpr const char* kBuffPlacement = "BuffRewarded";
constexpr int kBuffAppliedMsg = 1140;
constexpr int kSaveEveryTicks = 6;

// The VIP day slot is claimable while a day tier is earned and not yet claimed.
bool VipDayClaimable() {
  const int claimed = PlayDataManager::GetBattlePass(0, 0);
  // The count of claims is also the index of the next slot. With 2 claimed and 3 tiers earned,
  // slot 2 is open; with 3 claimed, nothing is until another tier is earned. The second test stops
  // at the end of the slot list, however many tiers are earned.
  return claimed < BattlePassObj::Progress(0).tiers && claimed < BattlePassObj::SlotCount(0);
}

}  // namespace

void RewardAdManager::Awake() {
  current.Claim(this, "Not Single RewardAdManager");
  tv::services::RewardedAds().Initialize(tv::CurrentSettings().adsGameId, false);
}

void RewardAdManager::Update() {
  // Only the current instance polls, so a second manager cannot advance the ads service twice in a
  // frame. Unscaled time keeps ads independent of the game's time scale.
  if (current.Get() == this) tv::services::RewardedAds().Poll(tv::Time::unscaledDeltaTime());
}

void RewardAdManager::OnAdsClick() {
  // The callback holds a handle instead of a bare pointer because this component may be destroyed
  // while the ad plays; the result is then dropped.
  tv::services::RewardedAds().Show(kDayPlacement, [handle = this->handle<RewardAdManager>()](tv::services::AdResult r) {
    if (RewardAdManager* self = handle.Get()) self->HandleShowResult(r);
  });
}

void RewardAdManager::HandleShowResult(tv::services::AdResult result) {
  if (result != tv::services::AdResult::Finished) return;
  // The slot may have been claimed or reset by the daily change while the ad played.
  if (!VipDayClaimable()) {
    tv::Log::Warning("RewardAdManager: the VIP day slot is no longer claimable; the ad pays nothing");
    return;
  }
  // The claim (group 0) and the gems (groups 0 and 1) are checked together before either is written.
  if (!trade_guard::GroupsPass(false, {0, 1})) {
    tv::Log::Warning("RewardAdManager: the VIP day claim was refused by the checksum guard; nothing granted");
    return;
  }
  PlayDataManager::AddBattlePass(0, 0);
  PlayDataManager::AddGem(kVipDayGems);
  reward_toast::Show(ResourceKind::kGem, kVipDayGems);
  if (BattlePassWindow* window = BattlePassWindow::current.Get()) window->DayPassRefresh();
}

void RewardAdManager::OnAdsBuffClick(int index) {
  RewardIndex = index;
  tv::services::RewardedAds().Show(kBuffPlacement, [handle = this->handle<RewardAdManager>(), index](tv::services::AdResult r) {
    if (RewardAdManager* self = handle.Get()) self->HandleBuffShowResult(r, index);
  });
}

void RewardAdManager::HandleBuffShowResult(tv::services::AdResult result, int index) {
  if (result != tv::services::AdResult::Finished) return;
  // With 600 seconds left, another ad brings the buff to 1800, not 2400.
  if (index == 0 || index == 1) PlayDataManager::SetBuff(index, kBuffSeconds);  // set, not added
  // This must follow the store write, since the panel reloads its counts from there.
  if (AdsBuffUI* panel = AdsBuffui.Get()) panel->OnRefresh();
  if (PackShopWindow* shop = BuffShopBtn.Get()) shop->OnBtnReftesh();
  if (ObjSoundPlayer* sound = ObjSoundPlayer::current.Get()) sound->SoundPlay(SOUNDNAME::POP, 1.0f);
  if (SystemMsgMgr* toasts = SystemMsgMgr::current.Get())
    toasts->AddMsg(LanguageMgr::current ? LanguageMgr::current->GetMsg(kBuffAppliedMsg) : std::string());
}

void AdsBuffUI::Start() {
  buff1 = PlayDataManager::GetBuff(0);
  buff2 = PlayDataManager::GetBuff(1);
  if (!PlayDataManager::GetBuffInfinit()) StartCoroutine("TimeLoop", TimeLoop());
  OnRefresh();
}

void AdsBuffUI::OnRefresh() {
  if (PlayDataManager::GetBuffInfinit()) {
    for (size_t i = 0; i < BuffText.size(); ++i) {
      if (tv::Text* t = BuffText[i].Get()) t->text = "VIP";
      if (tv::GameObject* image = BuffImage[i].Get()) image->SetActive(true);
    }
    return;
  }
  buff1 = PlayDataManager::GetBuff(0);
  buff2 = PlayDataManager::GetBuff(1);
}

// Runs one pass per wait. The first pass skips the save step, so the loaded values are shown at
// once. Starting from 1800, six passes leave 1794, and the seventh saves that before it counts on.
tv::Routine AdsBuffUI::TimeLoop() {
  int tick = 1;
  bool first = true;
  while (true) {
    if (!first) {
      if (tick < kSaveEveryTicks) {
        ++tick;
      } else {
        PlayDataManager::SetBuff(0, buff1);
        PlayDataManager::SetBuff(1, buff2);
        tick = 1;
        // The permanent buff is looked up only after a save, so the labels turn to VIP and the
        // countdown ends at the next save, not at the moment it is gained.
        if (PlayDataManager::GetBuffInfinit()) {
          OnRefresh();
          co_return;
        }
      }
    }
    first = false;
    int* seconds[2] = {&buff1, &buff2};
    for (size_t i = 0; i < 2; ++i) {
      int& left = *seconds[i];
      if (left > 0) {
        // The text is written before the decrement, so it shows the time left at the start of this
        // second: 90 reads 1:30.
        if (tv::Text* t = BuffText[i].Get()) t->text = tv::text::FormatInt(left / 60) + ":" + tv::text::FormatInt(left % 60);
        --left;
        if (tv::GameObject* image = BuffImage[i].Get()) image->SetActive(true);
      } else {
        // Also lifts a negative stored value to zero, which the next save then writes back.
        left = 0;
        if (tv::GameObject* image = BuffImage[i].Get()) image->SetActive(false);
      }
    }
    co_await tv::WaitForSeconds{1.0f};
  }
}
