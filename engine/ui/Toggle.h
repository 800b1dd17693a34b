#pragma once
// An on/off switch, optionally one of a group in which at most one is on (exactly one unless
// the group allows switching all off). onValueChanged is sent for every actual change,
// including a toggle that the group switches off because another one came on.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace tv {

class ToggleGroup;

class Toggle : public Selectable {
 public:
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  // What a tap does: flips the switch (a grouped toggle that is on stays on unless the group
  // allows switching off). Nothing while not interactable.
  void Click();

  ToggleGroup* group() const { return group_.Get(); }
  // Joins `group` (or leaves any group with nullptr). A toggle that joins while on switches
  // the group's other toggles off.
  void SetGroup(ToggleGroup* group);

  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  void Apply(bool on, bool notify);
  bool isOn_ = false;
  Handle<ToggleGroup> group_;
};

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;  // the toggles that are on
  std::vector<Toggle*> Toggles() const;        // every live member, in joining order
  void SetAllTogglesOff(bool notify = true);

 private:
  friend class Toggle;
  void Join(Toggle& t);
  void Leave(const Toggle& t);
  void TurnOthersOff(const Toggle& keep, bool notify);
  std::vector<Handle<Toggle>> members_;
};

}  // namespace tv
