/*
 * Averages the frame times and shows the inverse as frames per second.
 */
#include "game/shell/FPSDisplay.h"

#include "engine/core/Time.h"
#include "platform/text/NumberText.h"

namespace {
constexpr float kSmoothing = 0.1f;
constexpr float kDpsWindow = 30.0f;
}  // namespace

void FPSDisplay::Awake() {
  current.Claim(this, "Not Single FPSDisplay");
  InvokeRepeating("LoopOneSecond", 1.0f, 1.0f, [this] { LoopOneSecond(); });
}

void FPSDisplay::Update() {
  const float dt = tv::Time::deltaTime();
  // A frame without elapsed time would pull the average toward zero, or divide by zero if it came
  // first.
  if (dt == 0.0f) return;
  // An average of 0.020 and a frame of 0.030 give 0.021, shown as 48 FPS.
  deltaTime += (dt - deltaTime) * kSmoothing;
  if (tv::Text* t = fpsText.Get()) {
    t->text = tv::text::FormatFixed(static_cast<double>(1.0f / deltaTime), 0) + " FPS";
  }
  if (StopDps) return;
  timer += dt;
  if (timer >= kDpsWindow) {
    totaldamage = totaldamage / timer;
    timer = 1.0f;
  }
}
