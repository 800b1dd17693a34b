/*
 * Switches toggles while keeping the group's rule. The setters and Click go through Apply, which
 * may refuse a switch-off, then turns the other members off and sends its own event last. Toggle
 * and group refer to each other by handle, and SetGroup and OnDestroy update the member list.
 * TurnOthersOff and SetAllTogglesOff write isOn_ directly and so bypass the strict-group check.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace tv {

void Toggle::Apply(bool on, bool notify) {
  ToggleGroup* g = group();
  if (!on && isOn_ && g && !g->allowSwitchOff) {
    // The last toggle that is on in a strict group stays on.
    bool anotherOn = false;
    // This toggle is still on here and appears in the list itself, hence the comparison.
    for (Toggle* t : g->ActiveToggles()) anotherOn |= (t != this);
    if (!anotherOn) return;
  }
  if (on == isOn_) return;
  // Set before the others go off, so their handlers already see this toggle as on.
  isOn_ = on;
  if (on && g) g->TurnOthersOff(*this, notify);
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOn(bool on) { Apply(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Apply(on, false); }

void Toggle::Click() {
  if (!IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
  // Leaving first also covers joining the same group again: no duplicate entry arises, but the
  // toggle moves to the end of the order.
  if (ToggleGroup* old = group()) old->Leave(*this);
  group_ = newGroup ? newGroup->handle<ToggleGroup>() : Handle<ToggleGroup>();
  if (newGroup) newGroup->Join(*this);
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group()) g->Leave(*this);
}

void ToggleGroup::Join(Toggle& t) {
  members_.push_back(t.handle<Toggle>());
  if (t.isOn()) TurnOthersOff(t, true);
}

void ToggleGroup::Leave(const Toggle& t) {
  // Members whose handle no longer resolves are dropped along the way.
  std::erase_if(members_, [&](const Handle<Toggle>& h) { return !h || h.Get() == &t; });
}

void ToggleGroup::TurnOthersOff(const Toggle& keep, bool notify) {
  // Toggles() returns a list of its own, so a handler that joins or leaves the group does not
  // disturb this loop.
  for (Toggle* t : Toggles()) {
    if (t == &keep || !t->isOn_) continue;
    t->isOn_ = false;
    if (notify) t->onValueChanged.Invoke(false);
  }
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
  std::vector<Toggle*> out;
  for (const auto& h : members_)
    if (Toggle* t = h.Get(); t && t->group() == this) out.push_back(t);
  return out;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : Toggles())
    if (t->isOn()) out.push_back(t);
  return out;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

void ToggleGroup::SetAllTogglesOff(bool notify) {
  for (Toggle* t : Toggles()) {
    if (!t->isOn_) continue;
    t->isOn_ = false;
    if (notify) t->onValueChanged.Invoke(false);
  }
}

}  // namespace tv
