#pragma once
// The scripted input source. Tests and the headless runner operate the controls through it the
// way a player's touches would. Control operations (clicks, presses, drags, typing) reach the
// control at once, where a touch on it would land: an image that takes touches drawn over the
// control's place takes the press instead, and the control gets nothing (see TouchHit.h). What
// only goes on with a press already made (a release, a drag's moves and end) always arrives.
// Keys and the primary pointer are frame state: a key pressed now reads as down (GetKeyDown)
// during the whole of the next frame, from its first Update to its last LateUpdate, and not
// after it.
#include <string_view>

#include "engine/math/Vector2.h"

namespace tv {

class Button;
class Toggle;
class Slider;
class InputField;
class GameObject;
class Component;

enum class KeyCode { None, Escape, Return, Space, Backspace };

namespace Input {

// Whether a press on `control` (or on `target`) now would reach it: what a person sees before
// pressing. A control that is not interactable ignores a press that reaches it.
bool PressLands(const Component& control);
bool PressLands(const GameObject& target);

// Buttons: a click is a press down and up on the button.
void Click(Button& button);
void PressDown(Button& button);
void PressUp(Button& button);
// Toggles: a tap flips it (within its group's rule).
void Click(Toggle& toggle);
// Sliders: the player drags the handle to `value` (clamped by the slider).
void SetValue(Slider& slider, float value);
// Input fields: typing appends, Submit ends the edit.
void Type(InputField& field, std::string_view text);
void Submit(InputField& field);

// Drags on an object: begin, move and end, with screen positions in pixels. One drag per
// target at a time; a new begin on a dragged target ends the old drag first. A drag begins with
// a press on its target, so it begins only where that press lands.
void BeginDrag(GameObject& target, Vector2 position);
void Drag(GameObject& target, Vector2 position);
void EndDrag(GameObject& target, Vector2 position);

// Frame state.
void PressKey(KeyCode key);
bool GetKeyDown(KeyCode key);
// The back key of the device (Escape on a keyboard).
inline void PressBack() { PressKey(KeyCode::Escape); }
// The primary pointer goes down at `position` in the next frame. It reaches no control (controls
// are pressed through the operations above); what reads it (a touch effect) sees every touch.
void PressPointer(Vector2 position);
bool GetMouseButtonDown(int button);
Vector2 mousePosition();

}  // namespace Input

}  // namespace tv
