#pragma once
// A developer tool: the frame rate, smoothed over about ten frames. The damage-rate fields are
// kept for a damage meter that nothing feeds yet (StopDps stays true).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"
#include "engine/ui/Text.h"

class FPSDisplay : public tv::Component {
 public:
  static inline tv::Current<FPSDisplay> current;

  float deltaTime = 0.0f;
  float totaldamage = 0.0f;
  float timer = 1.0f;
  bool StopDps = true;
  tv::Handle<tv::Text> DpsText;
  tv::Handle<tv::Text> fpsText;

  void Awake() override;
  void Update() override;

  void AddDamage(float damage) { totaldamage += damage; }
  void LoopOneSecond() {}
};
