/*
 * Each call looks up the current runtime afresh and passes its clock on. With no runtime, times
 * and the frame count read 0, the scale reads 1 and setting the scale does nothing.
 */
#include "engine/core/Time.h"

#include "engine/core/Runtime.h"

namespace tv::Time {
namespace {
Runtime* R() { return Runtime::TryCurrent(); }
}  // namespace

float deltaTime() { return R() ? static_cast<float>(R()->deltaTime()) : 0.0f; }
float unscaledDeltaTime() { return R() ? static_cast<float>(R()->unscaledDeltaTime()) : 0.0f; }
float time() { return R() ? static_cast<float>(R()->time()) : 0.0f; }
float unscaledTime() { return R() ? static_cast<float>(R()->unscaledTime()) : 0.0f; }
// Avoids the narrowing in time(), where a float past 65536 seconds moves in steps of about 0.008.
double timeAsDouble() { return R() ? R()->time() : 0.0; }
double unscaledTimeAsDouble() { return R() ? R()->unscaledTime() : 0.0; }
double realtimeSinceStartup() { return unscaledTimeAsDouble(); }
float timeScale() { return R() ? R()->timeScale() : 1.0f; }
void SetTimeScale(float scale) {
  if (R()) R()->SetTimeScale(scale);
}
long long frameCount() { return R() ? R()->frameCount() : 0; }

}  // namespace tv::Time
