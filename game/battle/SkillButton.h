#pragma once
// One slot of the skill pad: shows the slot's skill, starts it on a tap when it is ready, and
// shows the cooldown as the remaining whole seconds and as overlays that empty toward 0.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class SkillButton : public tv::Component {
 public:
  std::vector<tv::Handle<tv::Image>> DelaySlider;  // entry 0's object is shown while cooling
  tv::Handle<tv::Text> TimeText;
  tv::Handle<tv::Image> SkillIcon;
  tv::Handle<tv::Button> btn;
  bool IsChanging = false;
  int slotNum = -1;
  int SkillIndex = -1;
  float timerMax = 0.0f;
  float timer = 0.0f;
  bool IsCoolTimePlaying = false;

  void Update() override;

  void InitSkill(int _SkillIndex, bool _IsChanging);
  void OnClick();
  void AutoSkillClick();
  void SlotNumSetting(int _indexSlotNum) { slotNum = _indexSlotNum; }

 private:
  bool Interactable() const;
  void SetInteractable(bool on);
  void ShowCoolOverlay(bool on);
};
