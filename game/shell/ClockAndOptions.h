#pragma once
// The battle scene's lobby clock, play-time counter, options window, power-save cover and
// developer tools, as the scene lays them out. The scene builder calls this once, after the
// language and player-state managers exist, and hooks the options window into the back key.
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"

class FPSDisplay;
class LobbyTimeSaver;
class PowerSaveMode;
class Screencapture;
class SoundOnOff;
class SoundVolume;
class TimeManager;
class TimeRewardWindow;

struct ClockAndOptions {
  LobbyTimeSaver* lobbyClock = nullptr;
  TimeRewardWindow* timeReward = nullptr;  // on a hidden window
  TimeManager* playTime = nullptr;
  tv::GameObject* optionWindow = nullptr;  // hidden: the back key's options window
  SoundOnOff* switches = nullptr;
  SoundVolume* volumes = nullptr;
  tv::Button* soundButton = nullptr;
  tv::Button* musicButton = nullptr;
  tv::Button* graphicsButton = nullptr;
  tv::Button* powerSaveButton = nullptr;  // in the options window: shows the cover
  tv::GameObject* powerSaveCover = nullptr;  // hidden until shown
  PowerSaveMode* powerSave = nullptr;
  tv::GameObject* unlockHandle = nullptr;  // dragged up to unlock; rests at kHandleRest
  Screencapture* capture = nullptr;
  tv::Button* captureButton = nullptr;  // in the options window
  FPSDisplay* fps = nullptr;
};

// Where the unlock handle rests and how far up it can be dragged (local height).
inline constexpr float kHandleRest = -200.0f;
inline constexpr float kHandleTop = 0.0f;

// Builds the lobby clock, the power-save cover and the developer tools under `uiRoot`, for a
// scene that lays out its own options window: `options.optionWindow` and `options.switches`
// (when set) get the cover, the camera's post-processing and the tools' buttons.
void BuildClockAndTools(tv::GameObject* uiRoot, tv::Camera* mainCamera, ClockAndOptions& options);

// Builds everything under `uiRoot`, with a plain options window of its own. `mainCamera`
// (may be null) gets the post-processing the
// graphics switch drives, and is the camera the screenshots are taken with.
ClockAndOptions BuildClockAndOptions(tv::GameObject* uiRoot, tv::Camera* mainCamera);
