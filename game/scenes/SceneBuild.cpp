/*
 * Builds the plain UI pieces the scene builders share, all resting on UiObject, which makes the
 * object, sets its active state and gives it a rectangle. The text, image and button helpers add
 * their component on top and return it, so a caller reaches the object through gameObject().
 * TouchBacking instead works on an object the caller already has.
 */
#include "game/scenes/SceneBuild.h"

#include "engine/ui/RectTransform.h"
#include "game/localisation/LanguaageSettext.h"
#include "game/shell/ObjSoundPlayer.h"

namespace scene_build {

tv::GameObject* UiObject(const std::string& name, tv::GameObject* parent, tv::Vector2 position, tv::Vector2 size,
                         bool active) {
  tv::GameObject* object = tv::GameObject::Create(name, parent);
  // Comes before the components, so an object asked for inactive is already off when they are
  // added.
  object->SetActive(active);
  object->AddComponent<tv::RectTransform>(size)->SetAnchoredPosition(position);
  return object;
}

tv::Text* TextWidget(const std::string& name, tv::GameObject* parent, tv::Vector2 position, tv::Vector2 size,
                     const std::string& text, int fontSize) {
  tv::Text* widget = UiObject(name, parent, position, size)->AddComponent<tv::Text>(text);
  widget->fontSize = fontSize;
  return widget;
}

tv::Text* Label(const std::string& name, tv::GameObject* parent, tv::Vector2 position, tv::Vector2 size,
                int messageIndex, int fontSize) {
  tv::Text* widget = TextWidget(name, parent, position, size, {}, fontSize);
  widget->gameObject().AddComponent<LanguaageSettext>(messageIndex);
  return widget;
}

tv::Image* ImageWidget(const std::string& name, tv::GameObject* parent, tv::Vector2 position, tv::Vector2 size,
                       const std::string& spritePath) {
  tv::Image* image = UiObject(name, parent, position, size)->AddComponent<tv::Image>();
  // With an empty path no sprite is loaded, and the caller can give the image one later.
  if (!spritePath.empty()) image->LoadSprite(spritePath);
  return image;
}

tv::Image* TouchBacking(tv::GameObject* object, tv::Color color) {
  tv::Image* image = object->AddComponent<tv::Image>();
  image->color = color;
  image->raycastTarget = true;
  return image;
}

tv::Button* ButtonWidget(const std::string& name, tv::GameObject* parent, tv::Vector2 position, tv::Vector2 size,
                         int messageIndex, std::function<void()> onClick) {
  tv::GameObject* object = UiObject(name, parent, position, size);
  object->AddComponent<tv::Image>();
  tv::Button* button = object->AddComponent<tv::Button>();
  // An empty onClick adds no listener; BuildLobbyMsg uses this to attach one that needs the
  // finished button's handle.
  if (onClick) button->onClick.AddListener(std::move(onClick));
  // Index 0 still gets a label; only a negative one leaves it out.
  if (messageIndex >= 0) Label("Label", object, {0.0f, 0.0f}, size, messageIndex, 20);
  return button;
}

void PlayButtonSound() {
  if (ObjSoundPlayer* sound = ObjSoundPlayer::current.Get()) sound->SoundPlay(SOUNDNAME::BUTTON1, 1.0f);
}

}  // namespace scene_build
