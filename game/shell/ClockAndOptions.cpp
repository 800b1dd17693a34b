/*
 * Lays out the lobby clock with its offline reward, the power-save cover, the options window with
 * its tools, and the frame-rate display, and records what it makes in a ClockAndOptions.
 * BuildClockAndOptions makes a plain options window first; a layout with its own window fills the
 * struct itself and calls BuildClockAndTools. The cover is built before the tools, which need it.
 * Button, slider and drag callbacks capture handles rather than pointers, so one that outlives its
 * target does nothing.
 */
#include "game/shell/ClockAndOptions.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Drag.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/meta/QuestComplateWindow.h"
#include "game/meta/RewardSlotTemplate.h"
#include "game/meta/TimeRewardWindow.h"
#include "game/shell/BtnToggle.h"
#include "game/shell/FPSDisplay.h"
#include "game/shell/LobbyTimeSaver.h"
#include "game/shell/PowerSaveMode.h"
#include "game/shell/Screencapture.h"
#include "game/shell/SoundOnOff.h"
#include "game/shell/SoundVolume.h"
#include "game/shell/TimeManager.h"

namespace {

// Canvas units: a 720 x 1280 portrait screen, origin at its centre, y up.
constexpr float kCanvasHeight = 1280.0f;

// The common base of the widgets here: an object with a RectTransform of the given size, placed
// relative to its parent. Passing false for `active` lets a caller add components and fill their
// handles before anything wakes.
tv::GameObject* Ui(const std::string& name, tv::GameObject* parent, tv::Vector2 position, tv::Vector2 size,
                   bool active = true) {
  tv::GameObject* o = tv::GameObject::Create(name, parent);
  // Hidden before any component is added, so none of them comes alive before the scene shows it.
  if (!active) o->SetActive(false);
  o->AddComponent<tv::RectTransform>(size)->SetAnchoredPosition(position);
  return o;
}

// Leaves the text itself unset; the component that receives the handle is expected to write it.
tv::Text* TextAt(const std::string& name, tv::GameObject* parent, tv::Vector2 position, tv::Vector2 size,
                 int fontSize = 24) {
  tv::Text* t = Ui(name, parent, position, size)->AddComponent<tv::Text>();
  t->fontSize = fontSize;
  return t;
}

// Turns a component pointer into a typed handle, with null giving an empty handle. AttachTools
// relies on that when there is no main camera.
template <class T>
tv::Handle<T> H(T* component) {
  return component ? component->template handle<T>() : tv::Handle<T>();
}

// A switch of the options window: a button whose marker child shows the switch's state.
struct Switch {
  tv::Button* button;
  BtnToggle* toggle;
};
// The parent should still be hidden: BtnToggle acts in OnEnable, and ActiveObj is filled only
// after the component has been added. The button gets no listener here, since the caller routes
// its click through SoundOnOff instead of straight to the toggle.
Switch MakeSwitch(const std::string& name, tv::GameObject* parent, tv::Vector2 position) {
  tv::GameObject* o = Ui(name, parent, position, {120.0f, 60.0f});
  o->AddComponent<tv::Image>();
  tv::GameObject* marker = Ui("On", o, {0.0f, 0.0f}, {100.0f, 40.0f});
  marker->AddComponent<tv::Image>()->color = tv::Color::green();
  auto* toggle = o->AddComponent<BtnToggle>();
  toggle->ActiveObj = marker->handle();
  return {o->AddComponent<tv::Button>(), toggle};
}

tv::Slider* MakeSlider(const std::string& name, tv::GameObject* parent, tv::Vector2 position) {
  tv::Slider* s = Ui(name, parent, position, {400.0f, 40.0f})->AddComponent<tv::Slider>();
  // Starts full without raising onValueChanged, so laying out the slider never counts as the
  // player changing the volume.
  s->SetValueWithoutNotify(1.0f);
  return s;
}

// Makes an image button without a label. The callback is kept as long as the button, so it should
// capture handles, not pointers to objects that may go first.
tv::Button* MakeButton(const std::string& name, tv::GameObject* parent, tv::Vector2 position, std::function<void()> onClick) {
  tv::GameObject* o = Ui(name, parent, position, {240.0f, 70.0f});
  o->AddComponent<tv::Image>();
  tv::Button* b = o->AddComponent<tv::Button>();
  b->onClick.AddListener(std::move(onClick));
  return b;
}

void BuildLobbyClock(tv::GameObject* uiRoot, ClockAndOptions& out) {
  // The offline reward: its component on an object of its own, its completion window hidden
  // until there is something to show; the window's button takes the reward away.
  EnsureRewardSlotTemplate();
  tv::GameObject* rewardRoot = Ui("TimeRewardWindow", uiRoot, {0.0f, 0.0f}, {600.0f, 500.0f});
  out.timeReward = rewardRoot->AddComponent<TimeRewardWindow>();
  // Hidden from the start, so the window's components stay asleep while the texts, the slot parent
  // and the template path below are filled in.
  tv::GameObject* window = Ui("QuestComplateWindow", rewardRoot, {0.0f, 0.0f}, {600.0f, 500.0f}, false);
  window->AddComponent<tv::Image>();
  auto* completion = window->AddComponent<QuestComplateWindow>();
  window->AddComponent<RewardClicker>();
  completion->TitleText = H(TextAt("Title", window, {0.0f, 200.0f}, {560.0f, 60.0f}, 32));
  completion->TimeText = H(TextAt("Time", window, {0.0f, 120.0f}, {560.0f, 50.0f}));
  completion->ResultSlotItem = Ui("ResultSlotItem", window, {0.0f, -20.0f}, {560.0f, 160.0f})->handle();
  // This is a template path, not an object; the EnsureRewardSlotTemplate call above makes sure
  // that it can be resolved when reward slots are created.
  completion->ResultSlotItemPrefab = meta_templates::kRewardSlot;
  tv::Handle<TimeRewardWindow> rewardRef = H(out.timeReward);
  MakeButton("GetReward", window, {0.0f, -190.0f}, [rewardRef] {
    if (TimeRewardWindow* reward = rewardRef.Get()) reward->GetRewardClick();
  });
  out.timeReward->questWindow = H(completion);

  // The panel is hidden until its six widgets and the reward window are linked, then shown at the
  // end, so LobbyTimeSaver wakes with every handle set. The reward window is built first because
  // the clock refers to it.
  tv::GameObject* panel = Ui("LobbyTimeSaver", uiRoot, {-180.0f, 560.0f}, {320.0f, 120.0f}, false);
  auto* clock = panel->AddComponent<LobbyTimeSaver>();
  clock->EnergySlider = H(Ui("EnergySlider", panel, {0.0f, 30.0f}, {300.0f, 24.0f})->AddComponent<tv::Slider>());
  // Same place and size as the slider, so the energy count lies over the bar.
  clock->EnergyText = H(TextAt("EnergyText", panel, {0.0f, 30.0f}, {300.0f, 24.0f}, 20));
  clock->EnergyTimerText = H(TextAt("EnergyTimerText", panel, {110.0f, 0.0f}, {90.0f, 24.0f}, 18));
  clock->DevilTicText = H(TextAt("DevilTicText", panel, {-100.0f, -35.0f}, {90.0f, 24.0f}, 18));
  clock->SkipTicText = H(TextAt("SkipTicText", panel, {0.0f, -35.0f}, {90.0f, 24.0f}, 18));
  clock->BattleTicText = H(TextAt("BattleTicText", panel, {100.0f, -35.0f}, {90.0f, 24.0f}, 18));
  clock->TimeRewardwindow = H(out.timeReward);
  panel->SetActive(true);
  out.lobbyClock = clock;

  // Has no widgets, hence a plain object without a RectTransform; it is active at once.
  out.playTime = tv::GameObject::Create("TimeManager", uiRoot)->AddComponent<TimeManager>();
}

// Builds the cover hidden. Its content, drag hint and opening effect are hidden separately, so
// showing the cover brings up just the black image and the handle, and the other three must be
// switched on by themselves.
void BuildPowerSaveCover(tv::GameObject* uiRoot, ClockAndOptions& out) {
  tv::GameObject* cover = Ui("PowerSaveMode", uiRoot, {0.0f, 0.0f}, {720.0f, kCanvasHeight}, false);
  tv::Image* blackout = cover->AddComponent<tv::Image>();
  blackout->color = tv::Color::black();
  blackout->raycastTarget = true;  // nothing under the cover can be pressed; only its handle is dragged
  auto* fade = cover->AddComponent<tv::Animator>();
  fade->LoadController("anim/fade");
  tv::GameObject* content = Ui("MainObject", cover, {0.0f, 0.0f}, {720.0f, kCanvasHeight}, false);
  tv::Text* clockText = TextAt("TimeText", content, {0.0f, 300.0f}, {500.0f, 120.0f}, 96);
  tv::GameObject* hint = Ui("Draging", cover, {0.0f, -20.0f}, {300.0f, 60.0f}, false);
  hint->AddComponent<tv::Image>();
  tv::GameObject* fx = Ui("OpenFx", cover, {0.0f, 0.0f}, {720.0f, 720.0f}, false);
  fx->AddComponent<tv::Image>();
  tv::GameObject* handle = Ui("SwordPos", cover, {0.0f, kHandleRest}, {120.0f, 120.0f});
  handle->AddComponent<tv::Image>();

  // Added last, when the children it points to exist; the cover is still hidden, so the handles
  // are in place before the mode wakes.
  auto* mode = cover->AddComponent<PowerSaveMode>();
  mode->MainObject = content->handle();
  mode->FadeObj = H(fade);
  mode->Draging = hint->handle();
  mode->OpenFx = fx->handle();
  mode->SwordPos = handle->handle();
  mode->TimeText = H(clockText);

  // The handle follows the finger upward within its track and springs back when let go short
  // of the unlock height.
  auto* drag = handle->AddComponent<tv::DragTrigger>();
  tv::Handle<tv::GameObject> handleRef = handle->handle();
  tv::Handle<PowerSaveMode> modeRef = H(mode);
  drag->onDrag.AddListener([handleRef, modeRef](const tv::PointerEventData& data) {
    tv::GameObject* h = handleRef.Get();
    PowerSaveMode* m = modeRef.Get();
    if (!h || !m) return;
    // Drag deltas come in screen pixels, the handle moves in canvas units. On a display 2560
    // pixels high the factor is 1280 / 2560 = 0.5, so a drag of 100 pixels moves the handle 50
    // units. The max keeps a reported height of 0 from causing a division by zero.
    const float pixelsToCanvas = kCanvasHeight / static_cast<float>(std::max(tv::Display::height(), 1));
    float& y = h->transform().localPosition.y;
    // Only the vertical part of the drag counts. The clamp needs kHandleRest to be no greater than
    // kHandleTop, and a downward drag from rest leaves the handle where it is.
    y = std::clamp(y + data.delta.y * pixelsToCanvas, kHandleRest, kHandleTop);
    // Called after the move, so the mode can read the handle's new height through SwordPos. It
    // also runs for drags that the clamp has fully absorbed.
    m->OnDrage();
  });
  // Puts the handle back at rest from whatever height it was released. The mode is not told of the
  // release, so any reaction to the height has to happen during the drag, in OnDrage.
  drag->onEndDrag.AddListener([handleRef](const tv::PointerEventData&) {
    if (tv::GameObject* h = handleRef.Get()) h->transform().localPosition.y = kHandleRest;
  });
  out.powerSaveCover = cover;
  out.powerSave = mode;
  out.unlockHandle = handle;
}

// A plain options window with the three switches and two sliders, for a layout that has none
// of its own.
void BuildOptionWindow(tv::GameObject* uiRoot, ClockAndOptions& out) {
  // Hidden until opened, which also keeps the switches' toggles and SoundVolume asleep while they
  // are being wired. The rows run down from y = 300 to -100, leaving the lower part free for the
  // two buttons AttachTools puts at -220 and -320.
  tv::GameObject* window = Ui("OptionWindow", uiRoot, {0.0f, 0.0f}, {640.0f, 900.0f}, false);
  window->AddComponent<tv::Image>();
  const Switch sound = MakeSwitch("SoundToggle", window, {150.0f, 300.0f});
  const Switch music = MakeSwitch("MusicToggle", window, {150.0f, 200.0f});
  const Switch graphics = MakeSwitch("GraphicToggle", window, {150.0f, 100.0f});
  tv::Slider* musicVolume = MakeSlider("BSlider", window, {0.0f, 0.0f});
  tv::Slider* effectVolume = MakeSlider("ESlider", window, {0.0f, -100.0f});
  auto* volumes = window->AddComponent<SoundVolume>();
  volumes->BSlider = H(musicVolume);
  volumes->ESlider = H(effectVolume);

  // On a shown object of its own, so that it applies the stored switches when the scene starts
  // although the options window is still closed.
  auto* switches = tv::GameObject::Create("SoundOnOff", uiRoot)->AddComponent<SoundOnOff>();
  switches->soundtoggle = H(sound.toggle);
  switches->soundBGtoggle = H(music.toggle);
  switches->Grapictoggle = H(graphics.toggle);

  // Each switch's click goes to SoundOnOff, which holds all three toggles, so the setting and its
  // marker are handled in one place.
  tv::Handle<SoundOnOff> switchesRef = H(switches);
  sound.button->onClick.AddListener([switchesRef] {
    if (SoundOnOff* s = switchesRef.Get()) s->SetOnoffsound();
  });
  music.button->onClick.AddListener([switchesRef] {
    if (SoundOnOff* s = switchesRef.Get()) s->SetOnoffBGsound();
  });
  graphics.button->onClick.AddListener([switchesRef] {
    if (SoundOnOff* s = switchesRef.Get()) s->SetOnoffGrapic();
  });
  tv::Handle<SoundVolume> volumesRef = H(volumes);
  // Attached after the starting value was set, so just later changes reach SoundVolume.
  musicVolume->onValueChanged.AddListener([volumesRef](float v) {
    if (SoundVolume* s = volumesRef.Get()) s->SetBVolume(v);
  });
  effectVolume->onValueChanged.AddListener([volumesRef](float v) {
    if (SoundVolume* s = volumesRef.Get()) s->SetEVolume(v);
  });

  // AttachTools depends on optionWindow and switches; a layout that brings its own window has to
  // fill at least these two to get the tools.
  out.optionWindow = window;
  out.switches = switches;
  out.volumes = volumes;
  out.soundButton = sound.button;
  out.musicButton = music.button;
  out.graphicsButton = graphics.button;
}

// What the options window reaches beyond the switches: the power-save cover that the switches
// reopen after a reload, the camera's post-processing, and the developer tools' buttons.
void AttachTools(tv::GameObject* uiRoot, tv::Camera* mainCamera, ClockAndOptions& out) {
  // Dereferences the cover, the switches and the options window without checks:
  // BuildPowerSaveCover must have run, and the caller tests the other two.
  out.switches->BatScreen = out.powerSaveCover->handle();
  if (mainCamera) {
    // An existing PostProcessing is reused, so the graphics switch works on the camera's own
    // settings and no second component is added. Without a camera the post handle is left as it
    // was.
    tv::PostProcessing* post = mainCamera->gameObject().GetComponent<tv::PostProcessing>();
    if (!post) post = mainCamera->gameObject().AddComponent<tv::PostProcessing>();
    out.switches->post = H(post);
  }
  tv::Handle<tv::GameObject> coverRef = out.powerSaveCover->handle();
  out.powerSaveButton = MakeButton("PowerSaveButton", out.optionWindow, {0.0f, -220.0f}, [coverRef] {
    // Showing the cover is all the button does; PowerSaveMode takes over once its object is
    // active.
    if (tv::GameObject* c = coverRef.Get()) c->SetActive(true);
  });

  auto* capture = tv::GameObject::Create("Screencapture", uiRoot)->AddComponent<Screencapture>();
  // With no main camera this is an empty handle, and the capture button is still built.
  capture->camera = H(mainCamera);
  tv::Handle<Screencapture> captureRef = H(capture);
  out.captureButton = MakeButton("ScreenShotButton", out.optionWindow, {0.0f, -320.0f}, [captureRef] {
    if (Screencapture* c = captureRef.Get()) c->ClickScreenShot();
  });
  out.capture = capture;
}

void BuildFpsDisplay(tv::GameObject* uiRoot, ClockAndOptions& out) {
  // Centred at x = 300 and 120 wide, it ends at 360, the right edge of the 720-wide canvas. The
  // second text's box reaches down to -639, just above the bottom edge at -640.
  tv::GameObject* o = Ui("FPSDisplay", uiRoot, {300.0f, -600.0f}, {120.0f, 40.0f});
  auto* fps = o->AddComponent<FPSDisplay>();
  fps->fpsText = H(TextAt("fpsText", o, {0.0f, 0.0f}, {120.0f, 30.0f}, 16));
  fps->DpsText = H(TextAt("DpsText", o, {0.0f, -24.0f}, {120.0f, 30.0f}, 16));
  out.fps = fps;
}

}  // namespace

// The options window goes first, because BuildClockAndTools adds the tools only if it finds one in
// the struct.
ClockAndOptions BuildClockAndOptions(tv::GameObject* uiRoot, tv::Camera* mainCamera) {
  ClockAndOptions out;
  BuildOptionWindow(uiRoot, out);
  BuildClockAndTools(uiRoot, mainCamera, out);
  return out;
}

// For callers whose `options` may already describe a window. The clock, cover and frame-rate
// display are built in any case; without a window or switches the tools are left out, and
// powerSaveButton, captureButton and capture keep the values they came with.
void BuildClockAndTools(tv::GameObject* uiRoot, tv::Camera* mainCamera, ClockAndOptions& options) {
  BuildLobbyClock(uiRoot, options);
  BuildPowerSaveCover(uiRoot, options);
  if (options.optionWindow && options.switches) AttachTools(uiRoot, mainCamera, options);
  BuildFpsDisplay(uiRoot, options);
}
