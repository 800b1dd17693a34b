/*
 * Turns quest progress into a set of visible menu entries. CalcLevel reads the quest index from
 * PlayDataManager, passes it through UnlocksFor and shows or hides the entries; Awake runs it once
 * and OnClick runs it again on unfolding, so progress made while the menu was folded shows up
 * then. IsActive records which of the two button sets is up.
 */
#include "game/shell/BottomBtn.h"

#include "engine/core/GameObject.h"
#include "game/shell/LockMainBtnImage.h"
#include "game/state/PlayDataManager.h"

namespace {
constexpr int kEntryNine = 9;
constexpr int kQuestIndicatorPvp = 67;
constexpr int kQuestIndicatorGone = 73;

void Show(const tv::Handle<tv::GameObject>& object, bool shown) {
  if (tv::GameObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

BottomBtn::Unlocks BottomBtn::UnlocksFor(int q) {
  struct Band {
    int firstQuest;
    int count;
    int step;
  };
  // The last band whose first quest is reached applies; quests below 0 count as the first band.
  static constexpr Band kBands[] = {{0, 0, 0},  {6, 1, 1},  {12, 2, 2}, {18, 3, 3}, {20, 4, 4}, {30, 5, 5},
                                    {40, 6, 6}, {54, 7, 7}, {62, 8, 8}, {67, 8, 9}, {73, 8, -1}};
  Band band = kBands[0];
  // The bands ascend, so the last match wins: quest 19 passes 0, 6, 12 and 18 and gets count 3,
  // which shows entries 0 to 3.
  for (const Band& b : kBands)
    if (q >= b.firstQuest) band = b;
  return {band.count, band.step, q >= 20, q >= 18};
}

void BottomBtn::Awake() {
  current.Claim(this, "Not Single BottomBtn");
  CalcLevel();
}

void BottomBtn::CalcLevel() {
  IsActive = true;
  PlayDataManager* data = PlayDataManager::current.Get();
  if (!data) return;
  const int q = data->GetQuestId();
  const Unlocks unlocks = UnlocksFor(q);

  if (LockMainBtnImage* indicator = lockbtn.Get()) {
    indicator->OnRefresh(unlocks.count);
    if (q >= kQuestIndicatorGone)
      tv::Destroy(&indicator->gameObject());
    else if (q >= kQuestIndicatorPvp)
      indicator->OnRefresh(9);
  }

  for (size_t i = 0; i < OpenWindowList.size(); ++i) Show(OpenWindowList[i], static_cast<int>(i) <= unlocks.count);
  // The largest count is 8, so the loop above always hides this entry; showing it has to come
  // afterwards.
  if (unlocks.entryNine && OpenWindowList.size() > kEntryNine) Show(OpenWindowList[kEntryNine], true);

  if (unlocks.nicknameCheck) {
    if (data->GetUserName() == "?")
      Show(UserNameWindow, true);
    else if (tv::GameObject* window = UserNameWindow.Get())
      tv::Destroy(window);
  }
}

void BottomBtn::OnClick() {
  // Taken before the flip, because CalcLevel sets IsActive itself.
  const bool wasShown = IsActive;
  IsActive = !IsActive;
  if (wasShown) {
    for (const auto& entry : OpenWindowList) Show(entry, false);
    for (const auto& option : OptionBtn) Show(option, true);
  } else {
    CalcLevel();
    for (const auto& option : OptionBtn) Show(option, false);
  }
}
