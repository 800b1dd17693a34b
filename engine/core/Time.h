#pragma once
// Frame time of the current runtime. Scaled time follows the global time scale; unscaled time
// is the runtime's own clock (simulated in headless runs).
namespace tv::Time {
float deltaTime();
float unscaledDeltaTime();
float time();
float unscaledTime();
double timeAsDouble();
double unscaledTimeAsDouble();
// Unscaled seconds since the runtime started (simulated in headless runs).
double realtimeSinceStartup();
float timeScale();
void SetTimeScale(float scale);  // negative values are taken as 0
long long frameCount();
}  // namespace tv::Time
