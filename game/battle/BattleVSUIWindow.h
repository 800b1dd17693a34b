#pragma once
// The arena's versus intro: both fighters' lines and portraits for three seconds, with the
// opponent hidden until it ends.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class BattleVSUIWindow : public tv::Component {
 public:
  static constexpr float kIntroSeconds = 3.0f;

  // Set in the scene.
  tv::Handle<tv::Text> PvpMeinfo;
  tv::Handle<tv::Text> PvpOtherinfo;
  tv::Handle<tv::Image> PvpMeimage;
  tv::Handle<tv::Image> PvpOtherimage;
  tv::Handle<tv::GameObject> Enemyplayerobj;

  // `name` is plain text, the opponent's nameplate as it is to be read.
  void OnStartWindow(const std::string& name, std::uint8_t skinindex, tv::GameObject* obj);
  void WindowEnd();
};
