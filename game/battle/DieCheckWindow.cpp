/*
 * Runs the countdown as a coroutine started each time the window is enabled, and ends it by
 * reloading the battle scene.
 */
#include "game/battle/DieCheckWindow.h"

#include "engine/core/Scene.h"
#include "game/state/SecurityPrefs.h"
#include "platform/text/NumberText.h"

namespace {
constexpr const char* kGameScene = "1.Game";
constexpr const char* kPowerSaveKey = "svd";
constexpr int kPowerSaveOpen = 11;
constexpr int kPowerSaveReopen = 10;
}  // namespace

void DieCheckWindow::OnEnable() { StartCoroutine("CountDown", CountDown()); }

void DieCheckWindow::ShowCount(int count) {
  if (CountText) CountText->text = tv::text::FormatInt(count);
}

tv::Routine DieCheckWindow::CountDown() {
  int count = kCountFrom;
  ShowCount(count);
  // The start value is shown before the first wait, so each number, 10 to 0, stays up for one
  // second.
  while (count > 0) {
    co_await tv::WaitForSeconds{1.0f};
    --count;
    ShowCount(count);
  }
  // Without this wait the 0 would be replaced by the scene load at once.
  co_await tv::WaitForSeconds{1.0f};
  // The power-save screen was open: have it open again after the reload.
  if (SecurityPrefs::GetInt(kPowerSaveKey, 0) == kPowerSaveOpen) SecurityPrefs::SetInt(kPowerSaveKey, kPowerSaveReopen);
  tv::SceneManager::LoadScene(kGameScene);
}
