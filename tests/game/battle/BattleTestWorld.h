#pragma once
// A small world for battle tests: a runtime at the fixed step, the built-in settings with an
// empty preference store, and a scripted random source for the draws a test pins.
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "platform/prefs/PrefStore.h"
#include "platform/settings/Settings.h"

namespace battletest {

class World {
 public:
  World() {
    tv::SetCurrentSettings(tv::Settings::Defaults());
    tv::Prefs().DeleteAll();
    tv::Random::SetSource(&random);
  }
  ~World() {
    tv::Random::SetSource(nullptr);
    tv::Prefs().DeleteAll();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.Step(tv::Runtime::kDefaultStep);
  }
  // Whole frames covering `seconds` of unscaled time.
  void RunSeconds(double seconds) { Step(static_cast<int>(seconds * 64.0 + 0.5)); }

  tv::ScriptedRandom random;
  tv::Runtime runtime;
};

}  // namespace battletest
