#include "game/shell/OptionManager.h"

#include <cmath>

#include "base/Log.h"
#include "game/shell/SceneLoader.h"
#include "platform/device/Device.h"
#include "platform/text/NumberText.h"

namespace {
constexpr float kLogoDelay = 1.0f;

// Nearest integer in single precision, halves to the even neighbour.
int RoundToInt(float v) { return tv::text::SaturatingToInt(tv::text::RoundHalfEven(static_cast<double>(v))); }
}  // namespace

float OptionManager::ResolutionFactor(float dpi) {
  // A platform reports 0 when it does not know; a negative or infinite reading is just as
  // meaningless and would shrink the screen to nothing.
  if (!(dpi > 0.0f) || !std::isfinite(dpi)) return 1.0f;
  const float quotient = kMaxDpi / dpi;
  return quotient < 1.0f ? quotient : 1.0f;
}

void OptionManager::Start() {
  const float factor = ResolutionFactor(tv::Device::Dpi());
  const tv::Resolution current = tv::Device::CurrentResolution();
  const int width = RoundToInt(static_cast<float>(current.width) * factor);
  const int height = RoundToInt(static_cast<float>(current.height) * factor);
  tv::Device::SetResolution(width, height, tv::Device::FullScreen());
  Invoke("GotoLogo", kLogoDelay, [this] { GotoLogo(); });
}

void OptionManager::GotoLogo() {
  if (!SceneLoader::current) {
    tv::Log::Error("OptionManager: no SceneLoader to open the login scene");
    return;
  }
  SceneLoader::current->OnLoadLobbyScene();
}
