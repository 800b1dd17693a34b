/*
 * Shows loading progress and a pulsing text. LoadingActive sets the waiting message and shows the
 * overlay, SetLoadingSlider takes progress as a fraction from 0 to 1 for bar and percentage, and
 * Update animates the main line while the overlay is active.
 */
#include "game/shell/LoadingImage.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/shell/SceneLoader.h"
#include "game/shell/ShellMsg.h"
#include "platform/text/NumberText.h"

namespace {
constexpr int kPleaseWaitMsg = 133;
constexpr float kPulseSpeed = 0.8f;
}  // namespace

void LoadingImage::LoadingActive(int /*index*/) {
  SetMainText(ShellMsg(kPleaseWaitMsg));
  gameObject().SetActive(true);
}

void LoadingImage::SetLoadingSlider(float val) {
  if (tv::Image* bar = LoadingImageAmount.Get()) bar->SetFillAmount(val);
  // Truncated toward zero, so the bar never claims 100 before the load is done.
  const float percent = val * 100.0f;
  if (tv::Text* label = LoadText.Get()) label->text = tv::text::FormatInt(tv::text::SaturatingToInt(percent)) + "%";
}

void LoadingImage::SetMainText(const std::string& txt) {
  if (tv::Text* label = MainText.Get()) label->text = txt;
}

void LoadingImage::OnRestartClick() {
  // Without a scene loader the click does nothing.
  if (SceneLoader::current) SceneLoader::current->OnLoadLobbyScene();
}

void LoadingImage::Update() {
  // Only the alpha changes, so the line keeps its colour. At speed 0.8 it takes 1.25 seconds to go
  // from 0 to 1 and as long to go back.
  if (tv::Text* label = MainText.Get()) label->color.a = tv::Mathf::PingPong(tv::Time::time() * kPulseSpeed, 1.0f);
}

void LoadingImage::OnDisable() { CancelInvoke("RestartBtnActive"); }

void LoadingImage::RestartBtnActive() {
  if (tv::Text* label = MainText.Get()) {
    label->color = tv::Color::red();
    label->text.clear();
  }
}
