#pragma once
// The tutorial pointers of the quest chain. A claim sets the pointer step of the next quest: the
// step places pointers on chosen controls, and the manager watches them every frame, forgetting
// the step once every pointer of it has been clicked away. The reward pointer marks a waiting
// reward; it is kept apart and goes only when clicked. The manager also brings the quest bar up
// when the game scene loads.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"

class QuestButton;

// Carried by every pointer: a click on the pointer removes it.
class QuestClicker : public tv::Component {
 public:
  void ClickNDestroy();
};

class QuestManager : public tv::Component {
 public:
  static inline tv::Current<QuestManager> current;

  static constexpr int kNoStep = -1;
  static constexpr int kRewardStep = 14;
  static constexpr int kMenuOnlyStep = 99;
  static constexpr int kTargetCount = 35;
  static constexpr int kRewardTarget = 32;

  // Set in the scene.
  tv::Handle<QuestButton> Questbtn;
  std::string QuestClikerPrefab;  // template path of a pointer (carries QuestClicker)
  // The controls pointers are placed on, by index (at least kTargetCount entries); an entry whose
  // control the scene does not have is left empty and gets no pointer.
  std::vector<tv::Handle<tv::GameObject>> ClickBtnArray;
  // The first list slot of the equipment, skill and pet screens: nullptr (or unset) while the
  // screen or its slot does not exist, and the steps that point at it wait.
  std::function<tv::GameObject*()> EquipSlotTarget;
  std::function<tv::GameObject*()> SkillSlotTarget;
  std::function<tv::GameObject*()> PetSlotTarget;

  int QuestIndex = kNoStep;
  tv::Handle<tv::GameObject> Btnclicker;                // the reward pointer
  std::vector<tv::Handle<tv::GameObject>> TutobtnList;  // the pointers of the watched step

  // Claims `current`, then draws the quest bar (which starts the current quest's routine).
  void Awake() override;
  void OnDestroy() override;
  // The watch.
  void Update() override;

  void QuestClickBtnSetting(int questindex);
  // One pointer on entry index of ClickBtnArray.
  void QuestClickSetting(int index);

 private:
  // A pointer on `target`, added to the step's list; nothing when the target is absent.
  void PlacePointer(tv::GameObject* target);
  tv::GameObject* MakePointer(tv::GameObject* target);
  tv::GameObject* Target(int index) const;
  static tv::GameObject* Find(const std::function<tv::GameObject*()>& finder);
};
