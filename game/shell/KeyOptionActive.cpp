#include "game/shell/KeyOptionActive.h"

#include "engine/ui/Input.h"

namespace {
// Hides the first shown window of the list; false when none is shown.
bool CloseFirstShown(const std::vector<tv::Handle<tv::GameObject>>& windows) {
  for (const auto& window : windows) {
    tv::GameObject* w = window.Get();
    if (w && w->activeSelf()) {
      w->SetActive(false);
      return true;
    }
  }
  return false;
}
}  // namespace

void KeyOptionActive::Update() {
  if (tv::Input::GetKeyDown(tv::KeyCode::Escape)) OnBackKey();
}

void KeyOptionActive::OnBackKey() {
  if (CloseFirstShown(WindowArrayUp)) return;
  if (CloseFirstShown(WindowArray)) return;
  if (tv::GameObject* options = OptionWindo.Get()) options->SetActive(!options->activeSelf());
}
