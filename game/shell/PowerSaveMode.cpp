#include "game/shell/PowerSaveMode.h"

#include "base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "game/battle/CamFollow.h"
#include "game/shell/ObjSoundPlayer.h"
#include "game/shell/WebClock.h"
#include "game/state/SecurityPrefs.h"
#include "platform/device/Device.h"

namespace {
constexpr const char* kPowerSaveKey = "svd";
constexpr int kCoverOpen = 11;
constexpr float kOpenDelay = 1.0f;
constexpr float kClockPeriod = 4.0f;
constexpr float kHideContentDelay = 1.0f;
constexpr float kHideCoverDelay = 1.25f;

void SetShown(const tv::Handle<tv::GameObject>& object, bool shown) {
  if (tv::GameObject* o = object.Get()) o->SetActive(shown);
}

// Frames paced to every n-th display refresh.
void SetFramePacing(int refreshes) {
  tv::QualitySettings::vSyncCount = refreshes;
  tv::Device::SetVSyncCount(refreshes);
}

// Closing the cover while the scene is torn down finds the camera gone already: not worth a line.
void SetMainCameraOn(bool on, bool reportMissing = true) {
  CamFollow* follow = CamFollow::current.Get();
  tv::Camera* camera = follow ? follow->MainCam.Get() : nullptr;
  if (!camera) {
    if (reportMissing) tv::Log::Warning("PowerSaveMode: no follow camera to switch");
    return;
  }
  camera->SetEnabled(on);
}

void Fade(const tv::Handle<tv::Animator>& fade) {
  if (tv::Animator* a = fade.Get()) a->SetTrigger("Fade");
}
}  // namespace

void PowerSaveMode::OnEnable() {
  SecurityPrefs::SetInt(kPowerSaveKey, kCoverOpen);
  Invoke("opening", kOpenDelay, [this] { opening(); });
  SetShown(Draging, false);
  Fade(FadeObj);
  InvokeRepeating("TimerLoop", 0.0f, kClockPeriod, [this] { TimerLoop(); });
}

void PowerSaveMode::OnDisable() {
  SetFramePacing(1);
  SetMainCameraOn(true, false);
  SetShown(MainObject, false);
  CancelInvoke("TimerLoop");
  // Timed calls outlive a hidden object: an opening still pending must not switch the camera
  // off under a cover that is already gone.
  CancelInvoke("opening");
}

void PowerSaveMode::opening() {
  SetFramePacing(2);
  SetMainCameraOn(false);
  isOpen = true;
  SetShown(MainObject, true);
}

void PowerSaveMode::OnDrage() {
  if (!isOpen) return;
  const tv::GameObject* handle = SwordPos.Get();
  if (!handle) return;
  const float y = handle->transform().localPosition.y;
  if (y > kUnlockHeight) {
    SetShown(Draging, false);
    SetShown(OpenFx, true);
    isOpen = false;
    // A cover reopened after a reload is already open before its own opening step: an unlock
    // within that second must not be undone by it.
    CancelInvoke("opening");
    Fade(FadeObj);
    SetMainCameraOn(true);
    Invoke("DisableWindow", kHideContentDelay, [this] { DisableWindow(); });
    Invoke("DisableAllWindow", kHideCoverDelay, [this] { DisableAllWindow(); });
    if (ObjSoundPlayer* effects = ObjSoundPlayer::current.Get()) effects->SoundPlay(SOUNDNAME::POP, 1.0f);
    return;
  }
  SetShown(Draging, y > kHintHeight);
}

void PowerSaveMode::TimerLoop() {
  if (tv::Text* t = TimeText.Get()) t->text = LocalClockText(DeviceUtcSeconds());
}

void PowerSaveMode::DisableWindow() {
  SetShown(OpenFx, false);
  SetShown(Draging, false);
  SetShown(MainObject, false);
  SecurityPrefs::DeleteKey(kPowerSaveKey);
}

void PowerSaveMode::DisableAllWindow() { gameObject().SetActive(false); }
