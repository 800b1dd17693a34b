#pragma once
// The boot scene's component: caps the render resolution of dense screens, then opens the
// login scene one second later.
#include "engine/core/Component.h"

class OptionManager : public tv::Component {
 public:
  // Dots per inch above which the resolution is scaled down.
  static constexpr float kMaxDpi = 320.0f;

  void Start() override;
  void GotoLogo();

  // The scale applied to the resolution for a screen of `dpi` dots per inch: 320 / dpi, at
  // most 1; an unknown reading (0, negative or not finite) keeps the resolution.
  static float ResolutionFactor(float dpi);
};
