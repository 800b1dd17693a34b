/*
 * Computes, shows and pays out the reward tracks of the mission pass. Progress turns a player
 * counter into a number of earned tiers; RefreshTrack compares it with the stored claim count of
 * each row to set the slots, and Claim repeats that comparison before it pays, so a press on an
 * outdated display gets a redraw instead of a reward. Claims paid here pass the checksum guard
 * first, and the stored count is what moves a row on to its next slot.
 */
#include "game/meta/BattlePassWindow.h"

#include "base/Log.h"
#include "game/meta/RewardAdManager.h"
#include "game/meta/RewardToast.h"
#include "game/meta/TradeGuard.h"
#include "game/shell/ObjSoundPlayer.h"
#include "game/shell/ResourceKind.h"
#include "game/state/PlayDataManager.h"
#include "platform/text/NumberText.h"

namespace {

constexpr int kDayPassBit = 0;
constexpr int kVipRow = 0;
constexpr int kFreeRow = 1;
constexpr int kVipDayGems = 400;
constexpr int kGemSeam = 20000;
// The claims are in group 0 with the tickets and energy; gems write groups 0 and 1.
constexpr int kClaimGroup = 0;
constexpr int kGemBookkeepingGroup = 1;

// Every group a claim writes is checked before the claim is written: a refused claim writes
// nothing and shows no toast, and the reward keeps waiting.
bool ClaimPasses(bool paysGems) {
  const bool pass = paysGems ? trade_guard::GroupsPass(false, {kClaimGroup, kGemBookkeepingGroup})
                             : trade_guard::GroupsPass(false, {kClaimGroup});
  if (!pass) tv::Log::Warning("BattlePassObj: the claim was refused by the checksum guard; nothing granted");
  return pass;
}

void Show(const tv::Handle<tv::GameObject>& object, bool shown) {
  if (tv::GameObject* o = object.Get()) o->SetActive(shown);
}

// The free day row by slot: 0, 2, 6 energy; 1, 5 dungeon passes; 3, 7 devil ticket; 4 duel tickets.
void GrantFreeDay(int slot) {
  switch (slot) {
    case 0: case 2: case 6:
      PlayDataManager::SetEnergy(10);
      reward_toast::Show(8, 10);
      break;
    case 1: case 5:
      PlayDataManager::AddSkipTicketCount(3);
      reward_toast::Show(9, 3);
      break;
    case 3: case 7:
      PlayDataManager::AddDevilTicketCount(1);
      reward_toast::Show(10, 1);
      break;
    case 4:
      PlayDataManager::AddPVPTicketCount(10);
      reward_toast::Show(11, 10);
      break;
    default: break;
  }
}

bool RowOpen(int track, int row) {
  // The day VIP row counts as open even without the day pass: the pass decides how a claim there
  // is paid for, not whether the row can be used.
  if (row == kFreeRow || track == 0) return true;
  return PlayDataManager::GetShophave(track);  // bit 1 level pass, bit 2 gem pass
}

}  // namespace

void BatllePassSlot::BtnSetting(int state) {
  Show(LockObj, state == 0);
  Show(CheckObj, state == 2);
  if (tv::Button* b = Btn.Get()) b->interactable = state == 1;
  // Each call clears the ad mark, so SetAdsObj has to come after BtnSetting, as it does in
  // RefreshTrack.
  Show(AdsObj, false);
}

void BatllePassSlot::SetAdsObj() { Show(AdsObj, true); }

void BatllePassSlot::SetCheck(bool active) {
  Show(CheckObj, active);
  // Clearing the check leaves the button as it is; only setting it blocks presses.
  if (active)
    if (tv::Button* b = Btn.Get()) b->interactable = false;
}

void BatllePassSlot::SetLock(bool active) {
  Show(LockObj, active);
  if (tv::Button* b = Btn.Get()) b->interactable = !active;
}

PassProgress BattlePassObj::Progress(int track) {
  switch (track) {
    case 0: {
      const int kills = PlayDataManager::GetDayMonsterKill();
      // A tier per 500 kills: 1700 kills earn 3. The number is not capped, so 5000 kills give 10
      // although the track has 8 slots, and Claim needs its own limit.
      return {kills, kills / 500, 4000, kills};
    }
    case 1: {
      const int level = PlayDataManager::GetLevel();
      return {level, level / 10, 220, level};
    }
    default: {
      const int spent = PlayDataManager::GetAllSpendGem();
      // The first five tiers cost 4000 gems each, the later ones 20000. Both formulas meet at the
      // seam: 20000 spent gives 20000 / 20000 + 4 = 5 tiers, and the bar stands at 100000 of
      // 440000, the same fill as 20000 of 88000. Changing one step size means changing the added 4
      // and 80000 too.
      if (spent < kGemSeam) return {spent, spent / 4000, 88000, spent};
      return {spent, spent / kGemSeam + 4, 440000, spent + 80000};
    }
  }
}

void BattlePassObj::Refresh() {
  if (TypeIndex < 0 || TypeIndex > 2) {
    tv::Log::Warning("BattlePassObj: no track " + tv::text::FormatInt(TypeIndex));
    return;
  }
  RefreshTrack(TypeIndex);
}

void BattlePassObj::RefreshTrack(int track) {
  const PassProgress p = Progress(track);
  if (tv::Slider* bar = killSlider.Get()) {
    bar->SetMaxValue(static_cast<float>(p.barMax));
    bar->SetValue(static_cast<float>(p.barValue));
  }
  if (tv::Text* t = KillCountText.Get()) t->text = tv::text::FormatInt(p.progress);
  const auto setRow = [&](const std::vector<tv::Handle<BatllePassSlot>>& slots, int row) {
    const bool open = RowOpen(track, row);
    const int claimed = PlayDataManager::GetBattlePass(track, row);
    for (size_t i = 0; i < slots.size(); ++i) {
      BatllePassSlot* slot = slots[i].Get();
      if (!slot) continue;
      const int index = static_cast<int>(i);
      int state = 0;
      // With 2 claimed and 4 earned, slots 0 and 1 are claimed, slot 2 is claimable and slot 3
      // stays locked until slot 2 is taken. In a closed row every slot is locked.
      if (open) state = index < claimed ? 2 : (index == claimed && claimed < p.tiers) ? 1 : 0;
      slot->BtnSetting(state);
      if (state == 1 && track == 0 && row == kVipRow && !PlayDataManager::GetShophave(kDayPassBit)) slot->SetAdsObj();
    }
  };
  setRow(VIPslot, kVipRow);
  setRow(Freeslot, kFreeRow);
}

void BattlePassObj::Claim(int track, bool vip) {
  const int row = vip ? kVipRow : kFreeRow;
  const int tiers = Progress(track).tiers;
  const int claimed = PlayDataManager::GetBattlePass(track, row);
  if (claimed >= tiers) {
    RefreshTrack(track);
    return;
  }
  // Tiers can outnumber slots, so this stops a finished row from paying for slots that do not
  // exist.
  if (claimed >= SlotCount(track)) return;
  if (track == 0 && vip) {
    if (PlayDataManager::GetShophave(kDayPassBit)) {
      if (!ClaimPasses(true)) return;
      PlayDataManager::AddBattlePass(0, kVipRow);
      PlayDataManager::AddGem(kVipDayGems);
      reward_toast::Show(ResourceKind::kGem, kVipDayGems);
      if (BattlePassWindow* window = BattlePassWindow::current.Get()) window->DayPassRefresh();
    } else if (RewardAdManager* ads = RewardAdManager::current.Get()) {
      // Nothing is counted or granted on this path; the claim is only passed to the ads manager.
      ads->OnAdsClick();
    } else {
      tv::Log::Warning("BattlePassObj: no ads manager for the VIP day claim");
    }
  } else if (track == 0) {
    if (!ClaimPasses(false)) return;
    // The claim count read above doubles as the slot number: with 4 claimed, the fifth claim pays
    // the duel tickets.
    GrantFreeDay(claimed);
    PlayDataManager::AddBattlePass(0, kFreeRow);
  } else {
    const int gems = vip ? (track == 1 ? 4000 : 10000) : 700;
    if (!ClaimPasses(true)) return;
    PlayDataManager::AddBattlePass(track, row);
    PlayDataManager::AddGem(gems);
    reward_toast::Show(ResourceKind::kGem, gems);
  }
  RefreshTrack(track);
}

void BattlePassWindow::OnClick(int index) {
  if (ObjSoundPlayer* sound = ObjSoundPlayer::current.Get()) sound->SoundPlay(SOUNDNAME::BUTTON1, 1.0f);
  // Every panel is hidden before one is shown, so an index out of range leaves none visible.
  // Showing a panel again also lets its OnEnable redraw it with current progress.
  for (const tv::Handle<BattlePassObj>& panel : PassObj)
    if (BattlePassObj* p = panel.Get()) p->gameObject().SetActive(false);
  if (index >= 0 && static_cast<size_t>(index) < PassObj.size())
    if (BattlePassObj* p = PassObj[static_cast<size_t>(index)].Get()) p->gameObject().SetActive(true);
}

void BattlePassWindow::DayPassRefresh() {
  // Relies on the day track's panel being first in PassObj, the one OnClick(0) opens.
  if (!PassObj.empty())
    if (BattlePassObj* day = PassObj[0].Get()) day->OnDayRefresh();
}
