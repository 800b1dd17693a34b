/*
 * Control operations call the widget's own methods at once, behind a hit test where they begin a
 * press, while keys and the pointer wait in a pending slot until a BeginFrame system moves them to
 * the slot that queries read. Both slots and the table of running drags sit in one static state
 * bound to the current Runtime, and PressKey, PressPointer and BeginDrag bind it before they
 * write. Drag and EndDrag work from the entry BeginDrag stored and do nothing without one.
 */
#include "engine/ui/Input.h"

#include <map>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Drag.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchHit.h"

namespace tv {

namespace {

struct ActiveDrag {
  Handle<GameObject> receiverObject;  // where the events go
  Vector2 pressPosition, lastPosition;
};

struct InputState {
  Runtime* owner = nullptr;
  std::set<KeyCode> pendingKeys, frameKeys;
  bool pendingPointer = false, framePointer = false;
  Vector2 pointerPosition;
  // The key is only compared, never dereferenced.
  std::map<const GameObject*, ActiveDrag> drags;  // by dragged target
};

InputState& State() {
  static InputState state;
  return state;
}

// Frame state belongs to one runtime: the first use in a runtime hooks its frames and its end.
void AttachToRuntime() {
  InputState& s = State();
  Runtime& runtime = Runtime::Current();
  if (s.owner == &runtime) return;
  // Drops keys and drags left by another runtime before this one takes ownership.
  s = InputState{};
  s.owner = &runtime;
  // Ownership is judged by address, so it is cleared at shutdown; otherwise a later runtime at the
  // same address would pass for this one and never get its system.
  runtime.OnShutdown([] { State() = InputState{}; });
  runtime.AddSystem(FramePhase::BeginFrame, "input", [] {
    InputState& st = State();
    st.frameKeys = std::move(st.pendingKeys);
    // A moved-from set has unspecified contents, so it is emptied explicitly.
    st.pendingKeys.clear();
    st.framePointer = st.pendingPointer;
    st.pendingPointer = false;
  });
}

// The receivers on `o`, or on its nearest parent that has any.
std::vector<DragReceiver*> ReceiversFor(GameObject& target, GameObject** found) {
  for (GameObject* o = &target; o; o = o->parent()) {
    std::vector<DragReceiver*> out;
    for (const auto& c : o->components())
      if (!c->IsDestroyed() && c->isActiveAndEnabled())
        if (auto* r = dynamic_cast<DragReceiver*>(c.get())) out.push_back(r);
    if (!out.empty()) {
      *found = o;
      return out;
    }
  }
  *found = nullptr;
  return {};
}

template <class Call>
void SendTo(GameObject* object, Call&& call) {
  if (!object || object->IsDestroyed()) return;
  // Iterates over a copy, since a receiver may add or remove components; each one's state is
  // tested just before its call.
  for (const auto& c : std::vector<std::shared_ptr<Component>>(object->components()))
    if (!c->IsDestroyed() && c->isActiveAndEnabled())
      if (auto* r = dynamic_cast<DragReceiver*>(c.get())) call(*r);
}

}  // namespace

bool Input::PressLands(const GameObject& target) { return TouchHit::PressTakenBy(target) == nullptr; }
bool Input::PressLands(const Component& control) { return PressLands(control.gameObject()); }

void Input::Click(Button& button) {
  if (!PressLands(button)) return;
  button.PressDown();
  button.PressUp(true);
}
void Input::PressDown(Button& button) {
  if (PressLands(button)) button.PressDown();
}
void Input::PressUp(Button& button) { button.PressUp(true); }
void Input::Click(Toggle& toggle) {
  if (PressLands(toggle)) toggle.Click();
}
void Input::SetValue(Slider& slider, float value) {
  if (slider.IsInteractable() && PressLands(slider)) slider.SetValue(value);
}
// Typing and its end need the field, which a tap on it brings up.
void Input::Type(InputField& field, std::string_view text) {
  if (PressLands(field)) field.Type(text);
}
void Input::Submit(InputField& field) {
  if (PressLands(field)) field.EndEdit();
}

void Input::BeginDrag(GameObject& target, Vector2 position) {
  AttachToRuntime();
  InputState& s = State();
  // Runs before the checks below, so the old drag ends even when the new one is refused.
  if (s.drags.count(&target)) EndDrag(target, position);
  if (!target.activeInHierarchy() || !PressLands(target)) return;
  GameObject* receiver = nullptr;
  if (ReceiversFor(target, &receiver).empty()) return;
  // Stored before the event goes out, so a receiver can already move or end this drag. Begun at x
  // 100 and moved to 110, then 130, it reports deltas 10 and 20.
  s.drags[&target] = ActiveDrag{receiver->handle(), position, position};
  const PointerEventData data{position, Vector2::zero(), position};
  SendTo(receiver, [&](DragReceiver& r) { r.OnBeginDrag(data); });
}

void Input::Drag(GameObject& target, Vector2 position) {
  InputState& s = State();
  auto it = s.drags.find(&target);
  if (it == s.drags.end()) return;
  const PointerEventData data{position, position - it->second.lastPosition, it->second.pressPosition};
  // Updated before sending: a receiver may end the drag, which invalidates the iterator.
  it->second.lastPosition = position;
  GameObject* receiver = it->second.receiverObject.Get();
  SendTo(receiver, [&](DragReceiver& r) { r.OnDrag(data); });
}

void Input::EndDrag(GameObject& target, Vector2 position) {
  InputState& s = State();
  auto it = s.drags.find(&target);
  if (it == s.drags.end()) return;
  const ActiveDrag drag = it->second;
  // Erased before sending, so a nested EndDrag finds nothing and a drag begun by the receiver
  // survives.
  s.drags.erase(it);
  const PointerEventData data{position, position - drag.lastPosition, drag.pressPosition};
  SendTo(drag.receiverObject.Get(), [&](DragReceiver& r) { r.OnEndDrag(data); });
}

void Input::PressKey(KeyCode key) {
  AttachToRuntime();
  State().pendingKeys.insert(key);
}

bool Input::GetKeyDown(KeyCode key) {
  InputState& s = State();
  return s.owner == Runtime::TryCurrent() && s.frameKeys.count(key) > 0;
}

void Input::PressPointer(Vector2 position) {
  AttachToRuntime();
  InputState& s = State();
  s.pendingPointer = true;
  // The position changes at once, not at the next frame; of several presses before a frame, the
  // last position stays.
  s.pointerPosition = position;
}

bool Input::GetMouseButtonDown(int button) {
  InputState& s = State();
  return button == 0 && s.owner == Runtime::TryCurrent() && s.framePointer;
}

Vector2 Input::mousePosition() { return State().pointerPosition; }

}  // namespace tv
