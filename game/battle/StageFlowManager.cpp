/*
 * Runs the field-dungeon menu: choosing a dungeon, showing its rewards, and paying to play or
 * sweep it. The stored stage flow drives everything, since it is the index of the next dungeon to
 * clear: lower ones are cleared, that one can be played, and higher ones are locked. A slot's tap
 * reaches StageClick, which sets CurrentSelectIndex and refreshes rewards and buttons;
 * EnergyStartClick then acts on that selection. Enter and Sweep check the stored values again
 * before paying, so they do not depend on the button states being current.
 */
#include "game/battle/StageFlowManager.h"

#include <string>

#include "base/Log.h"
#include "game/battle/ObjectSpawner.h"
#include "game/battle/ResultWindow.h"
#include "game/battle/StageUIInfo.h"
#include "game/shell/ClearRewardSlot.h"
#include "game/shell/LobbyTimeSaver.h"
#include "game/shell/ObjSoundPlayer.h"
#include "game/state/ImageManager.h"
#include "game/state/PlayDataManager.h"
#include "platform/text/NumberText.h"

namespace {

void PlaySound(SOUNDNAME sound) {
  if (ObjSoundPlayer::current) ObjSoundPlayer::current->SoundPlay(sound, 1.0f);
}

void Show(const tv::Handle<tv::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void SetInteractable(const tv::Handle<tv::Button>& button, bool on) {
  if (button) button->interactable = on;
}

bool Interactable(const tv::Handle<tv::Button>& button) { return button && button->interactable; }

// The window and the window it sits in (the dungeon menu) close when play starts.
void HideWithParent(tv::GameObject& window) {
  window.SetActive(false);
  if (tv::GameObject* parent = window.parent()) parent->SetActive(false);
}

}  // namespace

// ---- StageFlowSlot ----

void StageFlowSlot::StageSetting(int index) {
  stageIndex = index;
  // The index is split at its last digit: 23 reads "2-3" and 7 reads "0-7".
  if (StageText) StageText->text = tv::text::FormatInt(index / 10) + "-" + tv::text::FormatInt(index % 10);
}

void StageFlowSlot::StageLock(bool Close) {
  Show(LockImage, Close);
  Show(ActiveImage, !Close);
  if (!RewardImage) return;
  RewardImage->gameObject().SetActive(!Close);
  // The icon number uses the same formula as the third reward in RewardInfo, so the two agree:
  // index 6 gives 5 in both. A locked slot hides the icon, so its sprite is left alone.
  if (!Close && ImageManager::current) RewardImage->sprite = ImageManager::current->GetGoldImage(stageIndex % 4 + 3);
}

void StageFlowSlot::OnClick() {
  if (StageFlowManager::current) StageFlowManager::current->StageClick(stageIndex);
}

void StageFlowSlot::FocuseClose(bool active) { Show(FocuseImage, active); }

// ---- StageFlowManager ----

void StageFlowManager::Awake() {
  current.Claim(this, "Not Single StageFlowManager");
  SettingRefresh();
}

void StageFlowManager::OnEnable() {
  // Locks are worked out again each time the menu is enabled, since a clear in the meantime may
  // have raised the flow.
  LockSetting();
  if (CurrentSelectIndex != 0) StageClick(CurrentSelectIndex);
}

void StageFlowManager::SettingRefresh() {
  const int flow = PlayDataManager::GetStageFlow();
  // When every dungeon is cleared the flow lies past the last slot; StageClick then ignores it and
  // keeps the earlier selection, and the page is clamped to the last one.
  StageClick(flow);
  CurrentStageIndex = ClampedPage(flow / kSlotsPerPage);
  SetStageList(CurrentStageIndex);
}

// Returns amounts indexed by reward kind, with zero for kinds not given. Index 0 gives 1000 of
// kinds 1 and 2 and 100 of kind 3; index 6 gives 7000 of kinds 1 and 2 and 200 of kind 5. A
// negative index gives nothing.
std::array<double, StageFlowManager::kRewardKinds> StageFlowManager::RewardInfo(int StageIndex) {
  std::array<double, kRewardKinds> amounts{};
  if (StageIndex < 0) return amounts;
  const double s = StageIndex;
  amounts[1] = 1000.0 * s + 1000.0;
  amounts[2] = 1000.0 * s + 1000.0;
  // The integer division is intended: the third reward cycles through kinds 3 to 6 and its amount
  // rises by 100 only after each full cycle of four, so indexes 4 to 7 all give 200.
  const double q = StageIndex / 4;
  amounts[static_cast<size_t>(StageIndex % 4 + 3)] = 100.0 * q + 100.0;
  return amounts;
}

// An index outside slotlist changes nothing. A locked dungeon can be selected to view its rewards;
// RefreshBtnInfo then keeps its buttons off.
void StageFlowManager::StageClick(int index) {
  if (index < 0 || index >= static_cast<int>(slotlist.size())) return;
  CurrentSelectIndex = index;
  for (const tv::Handle<StageFlowSlot>& slot : slotlist)
    if (slot) slot->FocuseClose(false);
  if (StageFlowSlot* selected = slotlist[static_cast<size_t>(index)].Get()) selected->FocuseClose(true);
  RewardSetting(index);
  RefreshBtnInfo(index);
  PlaySound(SOUNDNAME::BUTTON1);
}

void StageFlowManager::RewardSetting(int StageIndex) {
  const std::array<double, kRewardKinds> amounts = RewardInfo(StageIndex);
  size_t next = 0;
  for (int kind = 0; kind < kRewardKinds && next < RewardSlotArray.size(); ++kind) {
    const double amount = amounts[static_cast<size_t>(kind)];
    // Kinds without an amount take no slot, so rewards sit side by side: index 6 puts kinds 1, 2
    // and 5 in slots 0, 1 and 2. Every valid index yields three amounts, so a new selection
    // overwrites the same slots.
    if (!(amount > 0.0)) continue;
    if (ClearRewardSlot* slot = RewardSlotArray[next].Get()) slot->OnMoneySetting(kind, amount);
    ++next;
  }
}

void StageFlowManager::RefreshBtnInfo(int curindex) {
  const int energy = PlayDataManager::GetEnergy();
  const int passes = PlayDataManager::GetSkipTicketCount();
  const int flow = PlayDataManager::GetStageFlow();
  // A dungeon past the next one to clear is not open yet.
  const bool enter = energy >= kEnterEnergy && curindex <= flow;
  SetInteractable(Buybtnlist[0], enter);
  // With a flow of 5, dungeon 5 can be entered but not swept, dungeon 4 allows both, and dungeon 6
  // neither.
  const bool cleared = curindex < flow;
  SetInteractable(Buybtnlist[1], enter && cleared && passes >= 1);
  SetInteractable(Buybtnlist[2], enter && cleared && energy >= kFiveSweepEnergy && passes >= kFiveSweepPasses);
  // The colour is read back from the button just set, so a missing button shows red.
  for (size_t i = 0; i < Starttext.size(); ++i)
    if (tv::Text* text = Starttext[i].Get()) text->color = Interactable(Buybtnlist[i]) ? tv::Color::green() : tv::Color::red();
}

bool StageFlowManager::Enter() {
  if (CurrentSelectIndex > PlayDataManager::GetStageFlow()) {
    tv::Log::Warning("StageFlowManager: field dungeon " + tv::text::FormatInt(CurrentSelectIndex) + " is not open yet");
    return false;
  }
  if (PlayDataManager::GetEnergy() < kEnterEnergy) return false;
  // Checked before the payment, so no energy is spent when nothing could start the dungeon.
  if (!ObjectSpawner::current) {
    tv::Log::Error("StageFlowManager: no ObjectSpawner; the dungeon is not entered");
    return false;
  }
  // SetEnergy takes a change, not a new total, hence the minus sign; false means the payment was
  // refused.
  if (!PlayDataManager::SetEnergy(-kEnterEnergy)) {
    tv::Log::Error("StageFlowManager: the energy payment was refused; the dungeon is not entered");
    return false;
  }
  if (LobbyTimeSaver::current) LobbyTimeSaver::current->OnRefresh();
  OnStartClick();
  return true;
}

bool StageFlowManager::Sweep(int passes, int energy, bool xfive) {
  // Only a cleared dungeon can be swept: its reward is paid without playing it.
  if (CurrentSelectIndex >= PlayDataManager::GetStageFlow()) {
    tv::Log::Warning("StageFlowManager: field dungeon " + tv::text::FormatInt(CurrentSelectIndex) + " is not cleared; no sweep");
    return false;
  }
  // Both balances are checked before either is spent, so a shortage of energy does not cost
  // passes.
  if (PlayDataManager::GetSkipTicketCount() < passes || PlayDataManager::GetEnergy() < energy) return false;
  // The result window receives the sweep's outcome, so its absence has to stop the sweep before
  // anything is paid.
  if (!ResultWindow::current) {
    tv::Log::Error("StageFlowManager: no ResultWindow; no sweep");
    return false;
  }
  if (!PlayDataManager::AddSkipTicketCount(-passes)) {
    tv::Log::Error("StageFlowManager: the dungeon pass payment was refused; no sweep");
    return false;
  }
  if (!PlayDataManager::SetEnergy(-energy)) {
    tv::Log::Error("StageFlowManager: the energy payment was refused; no sweep");
    return false;
  }
  if (LobbyTimeSaver::current) LobbyTimeSaver::current->OnRefresh();
  ResultWindow::current->ClearResult();
  ResultWindow::current->FlowResult(CurrentSelectIndex, xfive);
  return true;
}

// The index follows the order of Buybtnlist: 0 plays, 1 sweeps once, 2 sweeps five times. Other
// values only refresh the display.
void StageFlowManager::EnergyStartClick(int index) {
  switch (index) {
    case 0:
      Enter();
      break;
    case 1:
      Sweep(1, kSweepEnergy, false);
      break;
    case 2:
      Sweep(kFiveSweepPasses, kFiveSweepEnergy, true);
      break;
    default:
      break;
  }
  // Runs after refusals too, so buttons and colours match the energy and passes now left.
  RefreshBtnInfo(CurrentSelectIndex);
  if (LobbyTimeSaver::current) LobbyTimeSaver::current->EnergeCountStart();
}

// Starts the selected dungeon without checking or charging anything; Enter does both before
// calling it.
void StageFlowManager::OnStartClick() {
  if (ObjectSpawner::current) ObjectSpawner::current->StageStart(STAGETYPE::FLOW, CurrentSelectIndex);
  if (StageUIInfo::current) StageUIInfo::current->LimitTimer(kLimitSeconds);
  HideWithParent(gameObject());
  PlaySound(SOUNDNAME::BOSSTART);
}

// With three pages, 5 becomes 2 and -1 becomes 0. With no pages the result is still 0, which is
// why SetStageList tests PageCount before using it as an index.
int StageFlowManager::ClampedPage(int page) const {
  if (page >= PageCount()) page = PageCount() - 1;
  return page < 0 ? 0 : page;
}

void StageFlowManager::StageMove(bool Next) {
  // Kept within the pages that exist, so a tap past the last page never leaves the index beyond
  // it (the arrows would then need as many taps back before a page changed).
  CurrentStageIndex = ClampedPage(CurrentStageIndex + (Next ? 1 : -1));
  SetStageList(CurrentStageIndex);
}

void StageFlowManager::SetStageList(int index) {
  for (const tv::Handle<tv::GameObject>& page : StageList) Show(page, false);
  if (PageCount() > 0) Show(StageList[static_cast<size_t>(ClampedPage(index))], true);
  // Both arrows are shown first and then hidden at the ends: of three pages, the first keeps only
  // arrow 0, the last only arrow 1, and a single page has neither.
  Show(ArrowBtn[0], true);
  Show(ArrowBtn[1], true);
  if (index >= PageCount() - 1) Show(ArrowBtn[0], false);
  if (index <= 0) Show(ArrowBtn[1], false);
}

void StageFlowManager::LockSetting() {
  const int flow = PlayDataManager::GetStageFlow();
  for (size_t i = 0; i < slotlist.size(); ++i) {
    StageFlowSlot* slot = slotlist[i].Get();
    if (!slot) continue;
    // A slot's position in slotlist becomes its dungeon index, which StageClick relies on. This
    // must precede StageLock, which picks the reward icon from that index.
    slot->StageSetting(static_cast<int>(i));
    slot->StageLock(static_cast<int>(i) > flow);
  }
}
