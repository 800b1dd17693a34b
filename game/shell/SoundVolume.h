#pragma once
// The two volume sliders of the options window, both 0 to 1: the music volume (the plain
// preference "BVolume", stored and applied to the music) and the effect volume ("EVolume").
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Slider.h"

class SoundVolume : public tv::Component {
 public:
  tv::Handle<tv::Slider> BSlider;
  tv::Handle<tv::Slider> ESlider;

  void OnEnable() override;

  void SetEVolume(float data);
  void SetBVolume(float data);
};
