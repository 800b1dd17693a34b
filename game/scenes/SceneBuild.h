#pragma once
// Small helpers the scene builders lay their UI out with: an object with a screen rectangle at
// a position in its parent, labels (fixed texts go through a message index), images, buttons.
// Canvas units: a 720 x 1280 portrait screen, origin at its centre, y up.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace scene_build {

inline constexpr float kCanvasWidth = 720.0f;
inline constexpr float kCanvasHeight = 1280.0f;

tv::GameObject* UiObject(const std::string& name, tv::GameObject* parent, tv::Vector2 position, tv::Vector2 size,
                         bool active = true);
// A text widget with a fixed text.
tv::Text* TextWidget(const std::string& name, tv::GameObject* parent, tv::Vector2 position, tv::Vector2 size,
                     const std::string& text = {}, int fontSize = 24);
// A fixed label whose text is message `messageIndex`, set when it comes alive.
tv::Text* Label(const std::string& name, tv::GameObject* parent, tv::Vector2 position, tv::Vector2 size,
                int messageIndex, int fontSize = 24);
tv::Image* ImageWidget(const std::string& name, tv::GameObject* parent, tv::Vector2 position, tv::Vector2 size,
                       const std::string& spritePath = {});
// The backing of a window, panel or lock laid over other controls: an image on `object` that
// takes touches, so that what it covers cannot be pressed through it. Other images let presses
// through.
tv::Image* TouchBacking(tv::GameObject* object, tv::Color color);
// A button with a label of message `messageIndex` (none for -1) that calls `onClick`.
tv::Button* ButtonWidget(const std::string& name, tv::GameObject* parent, tv::Vector2 position, tv::Vector2 size,
                         int messageIndex, std::function<void()> onClick);
// The click of a menu control.
void PlayButtonSound();

}  // namespace scene_build
