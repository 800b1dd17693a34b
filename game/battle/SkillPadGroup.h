#pragma once
// The skill pad: four slot buttons on the stage screen, each with the skill equipped in its slot
// ("EQSkill" + slot). Auto-skill taps one slot a second in the turn 0, 1, 2, 3, 0, ... and is on
// from the pad's first frame. In change mode (opened from the skill screen with a chosen skill)
// the pad sits over the skill screen and a tap on a slot equips, swaps or takes off that skill.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Singleton.h"
#include "engine/render/ParticleSystem.h"
#include "game/battle/SkillButton.h"

class SkillPadGroup : public tv::Component {
 public:
  static constexpr int kSlotCount = 4;
  static constexpr float kAutoInterval = 1.0f;
  static constexpr std::string_view kAutoRoutine = "AutoSkill";

  static inline tv::Current<SkillPadGroup> current;

  std::vector<tv::Handle<tv::GameObject>> PlayPar;  // 0: on the stage screen, 1: over the skill screen
  tv::Handle<tv::GameObject> MoveSkillSet;
  std::vector<tv::Handle<SkillButton>> SkillSlot;
  int currentSkillIndex = -1;
  bool IsSkillAuto = false;
  tv::Handle<tv::ParticleSystem> autoparticle;

  void Awake() override;
  void Start() override;

  void OnRefresh(bool _IsChanging);
  void OnEquipOpen();
  void OnEquipClose();
  void OnEquipFirstClick(int Skillindex);
  void OnChangeClick(int slotNum);
  void AutoBtnClick();
  void AutoStop();
  void AutoSkillClick(int index);

 private:
  tv::Routine AutoSkill();
  void MovePadUnder(size_t place);
};

// The slot-swap rule of change mode: the four slots after `chosen` is put on slot `tapped`.
// Tapping the slot that holds the skill takes it off; a skill held elsewhere swaps places with
// what the tapped slot held (an empty slot included); otherwise the tapped slot gets it.
std::vector<int> SlotsAfterEquip(std::vector<int> slots, int chosen, int tapped);
