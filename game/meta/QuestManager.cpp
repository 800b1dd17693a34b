#include "game/meta/QuestManager.h"

#include <array>

#include "base/Log.h"
#include "engine/core/Templates.h"
#include "game/meta/QuestButton.h"
#include "game/shell/BottomBtn.h"

namespace {

// Which item screen's first slot a step also points at.
enum class ItemSlot { None, Equip, Skill, Pet };

struct PointerStep {
  int step;
  bool menuRefresh;
  std::array<int, 3> targets;  // ClickBtnArray entries, placed in this order; -1 ends the list
};

// The steps and what they place; steps 2, 3 and 13 also point at an item screen's first slot
// (see QuestClickBtnSetting and the watch). Several entries serve more than one step.
constexpr std::array<PointerStep, 16> kSteps{{
    {0, true, {0, 1, -1}},
    {1, false, {2, -1, -1}},
    {2, true, {3, 4, -1}},
    {3, true, {5, 6, -1}},
    {4, true, {10, 11, 12}},
    {5, true, {8, 9, -1}},
    {6, true, {13, 14, 15}},
    {7, true, {0, 16, 17}},
    {8, true, {18, 19, 20}},
    {9, true, {21, 22, -1}},
    {10, true, {13, 23, 24}},
    {11, true, {13, 25, 26}},
    {12, true, {10, 27, 28}},
    {13, true, {29, 30, 31}},
    {15, true, {13, 33, 34}},
    {99, true, {-1, -1, -1}},
}};

const PointerStep* StepOf(int step) {
  for (const PointerStep& s : kSteps)
    if (s.step == step) return &s;
  return nullptr;
}

// The entry the skill step points at once the skill screen's slot has its pointer.
constexpr int kSkillPadTarget = 7;

}  // namespace

void QuestClicker::ClickNDestroy() { tv::Destroy(&gameObject()); }

void QuestManager::Awake() {
  current.Claim(this, "Not Single QuestManager");
  if (QuestButton* bar = Questbtn.Get()) {
    bar->QuestInfoSetting();
  } else {
    tv::Log::Error("QuestManager: no quest bar to draw");
  }
}

void QuestManager::OnDestroy() { current.Release(this); }

tv::GameObject* QuestManager::Target(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= ClickBtnArray.size()) return nullptr;
  return ClickBtnArray[static_cast<size_t>(index)].Get();
}

tv::GameObject* QuestManager::Find(const std::function<tv::GameObject*()>& finder) { return finder ? finder() : nullptr; }

tv::GameObject* QuestManager::MakePointer(tv::GameObject* target) {
  if (!target) return nullptr;
  return tv::Templates::Instantiate(QuestClikerPrefab, target->transform().position(), tv::Quaternion::identity(), target);
}

void QuestManager::PlacePointer(tv::GameObject* target) {
  // A control the scene lacks still takes its place in the list, as a pointer already gone, so
  // that the step is counted as the game counts it and ends once the real pointers are gone.
  tv::GameObject* pointer = MakePointer(target);
  TutobtnList.push_back(pointer ? pointer->handle() : tv::Handle<tv::GameObject>());
}

void QuestManager::QuestClickSetting(int index) { PlacePointer(Target(index)); }

void QuestManager::QuestClickBtnSetting(int questindex) {
  // Forgotten, not destroyed: pointers of an earlier step that were not clicked stay on screen.
  TutobtnList.clear();
  QuestIndex = questindex;

  if (questindex == kRewardStep) {
    if (!Btnclicker)
      if (tv::GameObject* pointer = MakePointer(Target(kRewardTarget))) Btnclicker = pointer->handle();
    return;
  }
  const PointerStep* step = StepOf(questindex);
  if (!step) return;
  if (step->menuRefresh)
    if (BottomBtn* menu = BottomBtn::current.Get()) menu->CalcLevel();
  for (const int target : step->targets)
    if (target >= 0) QuestClickSetting(target);
  if (questindex == 2)
    if (tv::GameObject* slot = Find(EquipSlotTarget)) PlacePointer(slot);
  if (questindex == 13)
    if (tv::GameObject* slot = Find(PetSlotTarget)) PlacePointer(slot);
}

void QuestManager::Update() {
  if (QuestIndex == kNoStep) return;
  const size_t n = TutobtnList.size();
  size_t gone = 0;
  for (const tv::Handle<tv::GameObject>& pointer : TutobtnList)
    if (!pointer) ++gone;

  // The item screens' slots are pointed at as soon as their screen exists; until then the step
  // waits for them, even once its first pointers are gone.
  if (QuestIndex == 13 && n == 3) {
    if (tv::GameObject* slot = Find(PetSlotTarget)) PlacePointer(slot);
    return;
  }
  if (QuestIndex == 3 && n == 2) {
    if (tv::GameObject* slot = Find(SkillSlotTarget)) {
      PlacePointer(slot);
      QuestClickSetting(kSkillPadTarget);
    }
    return;
  }
  if (QuestIndex == 2 && n == 2) {
    if (tv::GameObject* slot = Find(EquipSlotTarget)) PlacePointer(slot);
    return;
  }
  if (gone == n) {
    TutobtnList.clear();
    QuestIndex = kNoStep;
  }
}
