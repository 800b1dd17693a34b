#pragma once
// The three switches of the options window, stored in the encrypted store and applied: all
// sound paused ("SoundOn" 1), music off ("SoundBGOn" 1), post-processing on ("graop" 1). When
// the battle scene starts it applies the stored switches and reopens the power-save cover if it
// was open when the scene was reloaded ("svd" 10).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/render/RenderSettings.h"
#include "game/shell/BtnToggle.h"

class SoundOnOff : public tv::Component {
 public:
  tv::Handle<tv::GameObject> BatScreen;
  tv::Handle<tv::PostProcessing> post;
  tv::Handle<BtnToggle> Grapictoggle;
  tv::Handle<BtnToggle> soundtoggle;
  tv::Handle<BtnToggle> soundBGtoggle;

  void Start() override;

  void SetOnoffsound();
  void SetOnoffBGsound();
  void SetOnoffGrapic();

 private:
  void ApplyPost();
};
