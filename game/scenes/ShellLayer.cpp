/*
 * Builds the parts of the shell's interface and its services: overlays, top bar, message areas,
 * windows, bottom menu, back key, speech bubble, images and sound. Each builder creates the
 * objects, stores handles to them in the component that drives them and returns what later steps
 * need. Several keep their root inactive until the fields are filled and switch it on last, so the
 * component comes alive fully wired. BuildLobbyWindows has to run before BuildBottomMenu and
 * BuildBackKey, which take handles to its windows. Tap listeners hold handles and test them at the
 * tap, so a destroyed target is skipped.
 */
#include "game/scenes/ShellLayer.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/net/GoogleLogin.h"
#include "game/net/NameWindow.h"
#include "game/scenes/SceneBuild.h"
#include "game/scenes/ShellContent.h"
#include "game/scenes/ShellTemplates.h"
#include "game/shell/BGMPlayer.h"
#include "game/shell/BottomBtn.h"
#include "game/shell/BtnToggle.h"
#include "game/shell/HeroWindow.h"
#include "game/shell/InfoMsgManager.h"
#include "game/shell/KeyOptionActive.h"
#include "game/battle/SceneEffects.h"
#include "game/shell/LoadingImage.h"
#include "game/shell/LobbyMsg.h"
#include "game/shell/LockMainBtnImage.h"
#include "game/shell/ObjSoundPlayer.h"
#include "game/shell/SoundOnOff.h"
#include "game/shell/SoundVolume.h"
#include "game/shell/SceneLoader.h"
#include "game/shell/StoryTalkWindow.h"
#include "game/shell/SystemMsgMgr.h"
#include "game/shell/TopUI.h"
#include "game/state/ImageManager.h"
#include "platform/text/NumberText.h"

namespace shell_layer {

using scene_build::ButtonWidget;
using scene_build::ImageWidget;
using scene_build::Label;
using scene_build::PlayButtonSound;
using scene_build::TextWidget;
using scene_build::UiObject;

namespace {

constexpr int kRestartMsg = 684;  // "Retry"
constexpr int kRedGemMsg = 831;
constexpr int kCombatPowerMsg = 1256;
constexpr int kSettingsMsg = 1107;
constexpr int kQuitGameMsg = 3;
constexpr int kQuitQuestionMsg = 28;
constexpr int kSoundMsg = 29;
constexpr int kMusicMsg = 31;
constexpr int kEffectsMsg = 32;
constexpr int kGraphicsMsg = 1258;
constexpr int kYesMsg = 13;
constexpr int kNoMsg = 14;
constexpr int kConfirmMsg = 30;
constexpr int kEnterNameMsg = 596;
// Applied as the nickname input's characterLimit.
constexpr int kNameLimit = 12;

// A control that shows or hides `target` when tapped.
std::function<void()> ShowOnTap(tv::GameObject* target, bool shown) {
  // Captures a handle instead of the raw pointer, because the tap may come long after the target
  // was destroyed. The click sound plays in either case.
  return [handle = target->handle(), shown] {
    PlayButtonSound();
    if (handle) handle->SetActive(shown);
  };
}

// A hidden window: a panel with its title and a close button.
tv::GameObject* Window(const std::string& name, tv::GameObject* canvas, int titleMsg, tv::Vector2 size = {680.0f, 880.0f}) {
  // Starts inactive, so whatever callers add afterwards is added to a hidden window and can be
  // wired in any order before the first opening.
  tv::GameObject* window = UiObject(name, canvas, {0.0f, 40.0f}, size, false);
  scene_build::TouchBacking(window, tv::Color(0.1f, 0.1f, 0.15f, 0.95f));
  // Title and close button are placed from the window's size. At the default 680 by 880 both sit
  // at y 400; the title is 520 wide and ends at x 260, while the close button, centred at x 300,
  // starts at 270, so they do not overlap.
  Label("Title", window, {0.0f, size.y * 0.5f - 40.0f}, {size.x - 160.0f, 50.0f}, titleMsg, 32);
  ButtonWidget("CloseBtn", window, {size.x * 0.5f - 40.0f, size.y * 0.5f - 40.0f}, {60.0f, 60.0f}, -1,
               ShowOnTap(window, false));
  return window;
}

// An on/off switch: a button whose marker shows the state; `onTap` stores and applies it.
BtnToggle* Switch(const std::string& name, tv::GameObject* parent, tv::Vector2 position, std::function<void()> onTap) {
  // The tap only runs onTap; nothing here moves the marker. The caller must store the returned
  // toggle where the code behind onTap can reach it, as BuildOptionsWindow does with the
  // SoundOnOff fields.
  tv::Button* button = ButtonWidget(name, parent, position, {120.0f, 50.0f}, -1, std::move(onTap));
  tv::GameObject& marker =
      ImageWidget("ActiveObj", &button->gameObject(), {30.0f, 0.0f}, {40.0f, 40.0f}, shell_content::kBar)->gameObject();
  auto* toggle = button->gameObject().AddComponent<BtnToggle>();
  toggle->ActiveObj = marker.handle();
  return toggle;
}

// Comes without a listener or a starting value; the caller connects both the slider and the
// component that handles its changes.
tv::Slider* VolumeSlider(const std::string& name, tv::GameObject* parent, tv::Vector2 position) {
  return UiObject(name, parent, position, {240.0f, 30.0f})->AddComponent<tv::Slider>();
}

// The options window: the three switches (all sound paused, music off, post-processing on),
// the two volume sliders and the sign-out of the games-services account. The switches' first
// application runs from an object outside the hidden window, so it happens when the scene
// starts.
tv::GameObject* BuildOptionsWindow(tv::GameObject* canvas, SoundOnOff*& switchesOut) {
  tv::GameObject* window = Window("OptionWindow", canvas, kSettingsMsg, {600.0f, 640.0f});
  // Has no parent, so hiding the options window does not switch it off. It is active from the
  // start, and its three toggle fields are filled in below, within this same call.
  auto* switches = tv::GameObject::Create("SoundOnOff")->AddComponent<SoundOnOff>();
  switchesOut = switches;
  // All three switch listeners share this handle, so each tap goes to the one SoundOnOff and does
  // nothing beyond the click sound once that is gone.
  const tv::Handle<SoundOnOff> handle = switches->handle<SoundOnOff>();

  Label("SoundLabel", window, {-120.0f, 160.0f}, {240.0f, 40.0f}, kSoundMsg, 24);
  // The wiring runs both ways: the button calls SetOnoffsound, and SoundOnOff gets the toggle that
  // carries the marker. The two switches below follow the same pattern.
  switches->soundtoggle = Switch("SoundToggle", window, {140.0f, 160.0f}, [handle] {
                            PlayButtonSound();
                            if (handle) handle->SetOnoffsound();
                          })->handle<BtnToggle>();
  Label("MusicLabel", window, {-120.0f, 80.0f}, {240.0f, 40.0f}, kMusicMsg, 24);
  switches->soundBGtoggle = Switch("MusicToggle", window, {140.0f, 80.0f}, [handle] {
                              PlayButtonSound();
                              if (handle) handle->SetOnoffBGsound();
                            })->handle<BtnToggle>();
  Label("GraphicLabel", window, {-120.0f, 0.0f}, {240.0f, 40.0f}, kGraphicsMsg, 24);
  switches->Grapictoggle = Switch("GraphicToggle", window, {140.0f, 0.0f}, [handle] {
                             PlayButtonSound();
                             if (handle) handle->SetOnoffGrapic();
                           })->handle<BtnToggle>();

  // Lies under the hidden window, so SoundVolume is added while its parent is off, and its slider
  // fields are set further down before the window can be opened.
  tv::GameObject* volumes = UiObject("SoundVolume", window, {0.0f, -160.0f}, {560.0f, 200.0f});
  auto* sliders = volumes->AddComponent<SoundVolume>();
  const tv::Handle<SoundVolume> volumeHandle = sliders->handle<SoundVolume>();
  Label("MusicVolumeLabel", volumes, {-150.0f, 40.0f}, {240.0f, 40.0f}, kMusicMsg, 22);
  tv::Slider* music = VolumeSlider("BSlider", volumes, {130.0f, 40.0f});
  // The slider's new value goes straight to SoundVolume, with no click sound, since a drag can
  // report many values in a row.
  music->onValueChanged.AddListener([volumeHandle](float v) {
    if (volumeHandle) volumeHandle->SetBVolume(v);
  });
  Label("EffectLabel", volumes, {-150.0f, -40.0f}, {240.0f, 40.0f}, kEffectsMsg, 22);
  tv::Slider* effects = VolumeSlider("ESlider", volumes, {130.0f, -40.0f});
  effects->onValueChanged.AddListener([volumeHandle](float v) {
    if (volumeHandle) volumeHandle->SetEVolume(v);
  });
  // Needed as well as the listeners: they carry changes from the sliders to SoundVolume, while
  // these handles let SoundVolume reach the sliders.
  sliders->BSlider = music->handle<tv::Slider>();
  sliders->ESlider = effects->handle<tv::Slider>();

  // The store is kept: the next sign-in decides whose progress it is.
  tv::Button* signOut = ButtonWidget("LogOutBtn", window, {-220.0f, 220.0f}, {64.0f, 64.0f}, -1, [] {
    PlayButtonSound();
    GoogleLogin::LogOut();
  });
  // Relies on ButtonWidget having put an Image on the button's own object; without it GetComponent
  // would have nothing to return.
  signOut->GetComponent<tv::Image>()->LoadSprite(shell_content::kSignOutIcon);
  return window;
}

}  // namespace

// The overlay is returned still inactive, with its fields filled, so whoever starts a load has to
// show it. The root spans the whole canvas and its backing takes touches, which keeps the controls
// it covers from being pressed during a load.
LoadingImage* BuildLoadingOverlay(tv::GameObject* canvas) {
  tv::GameObject* root = UiObject("Loading", canvas, {0.0f, 0.0f}, {scene_build::kCanvasWidth, scene_build::kCanvasHeight}, false);
  scene_build::TouchBacking(root, tv::Color(0.0f, 0.0f, 0.0f, 0.8f));
  auto* overlay = root->AddComponent<LoadingImage>();
  // A band of light drifting across the screen while the load goes on.
  tv::Image* band = ImageWidget("LoadingBand", root, {0.0f, -240.0f}, {scene_build::kCanvasWidth, 120.0f});
  band->color = tv::Color(1.0f, 1.0f, 1.0f, 0.15f);
  // The band gets a material created for it, so scrolling it does not involve a material that
  // other images draw with.
  band->material = tv::Material::Create("LoadingBand", "UI/Scroll");
  band->gameObject().AddComponent<MaterialAutoScroll>()->ScrollSpeed = 0.25f;
  overlay->MainText = TextWidget("MainText", root, {0.0f, 80.0f}, {600.0f, 60.0f}, {}, 32)->handle<tv::Text>();
  tv::Image* bar = ImageWidget("LoadingBar", root, {0.0f, 0.0f}, {560.0f, 24.0f}, shell_content::kBar);
  // Starts empty, so the first showing does not flash a full bar before progress is reported.
  bar->SetFillAmount(0.0f);
  overlay->LoadingImageAmount = bar->handle<tv::Image>();
  overlay->LoadText = TextWidget("LoadText", root, {0.0f, -40.0f}, {200.0f, 40.0f}, {}, 24)->handle<tv::Text>();
  tv::Button* restart = ButtonWidget("ReStartBtn", root, {0.0f, -160.0f}, {240.0f, 64.0f}, kRestartMsg,
                                     [handle = overlay->handle<LoadingImage>()] {
                                       if (handle) handle->OnRestartClick();
                                     });
  // Shown with the overlay: a load that stalls is left to the player, who starts over from the
  // sign-in scene.
  overlay->ReStartBtn = restart->gameObject().handle();
  return overlay;
}

// The component and the visible box are separate objects under the canvas. Only the box is hidden
// and shown, so LobbyMsg stays active and can receive the next message while nothing is on screen.
LobbyMsg* BuildLobbyMsg(tv::GameObject* canvas) {
  tv::GameObject* root = tv::GameObject::Create("LobbyMsg", canvas);
  root->SetActive(false);
  auto* box = root->AddComponent<LobbyMsg>();
  // The box itself: hidden until a message comes; a tap on it puts it away.
  tv::Button* panel = ButtonWidget("Msgbtn", canvas, {0.0f, 0.0f}, {600.0f, 300.0f}, -1, nullptr);
  panel->gameObject().SetActive(false);
  panel->onClick.AddListener([handle = panel->gameObject().handle()] {
    if (handle) handle->SetActive(false);
  });
  box->msgtex = TextWidget("msgtex", &panel->gameObject(), {0.0f, 0.0f}, {560.0f, 260.0f}, {}, 28)->handle<tv::Text>();
  box->Msgbtn = panel->gameObject().handle();
  // Last on purpose: LobbyMsg comes alive with its text and box already set.
  root->SetActive(true);
  return box;
}

// The bar is returned inactive, and the caller switches it on. TopUI receives the level, name,
// ranking, currency, experience and health widgets; the power text and the pop-up's pieces go out
// only through TopBarParts, so the caller has to hand them to the code that updates them.
TopBarParts BuildTopBar(tv::GameObject* canvas) {
  TopBarParts parts{};
  parts.root = UiObject("TopUI", canvas, {0.0f, 580.0f}, {720.0f, 120.0f}, false);
  tv::GameObject* bar = parts.root;
  parts.topUI = bar->AddComponent<TopUI>();
  TopUI& ui = *parts.topUI;

  ui.LevelText = TextWidget("LevelText", bar, {-300.0f, 35.0f}, {100.0f, 36.0f}, {}, 24)->handle<tv::Text>();
  ui.IDText = TextWidget("IDText", bar, {-170.0f, 35.0f}, {160.0f, 36.0f}, {}, 24)->handle<tv::Text>();
  ui.RankingText = TextWidget("RankingText", bar, {-40.0f, 35.0f}, {100.0f, 36.0f}, {}, 22)->handle<tv::Text>();
  Label("PowerLabel", bar, {110.0f, 35.0f}, {140.0f, 36.0f}, kCombatPowerMsg, 20);
  parts.power = TextWidget("PowerText", bar, {250.0f, 35.0f}, {140.0f, 36.0f}, {}, 24);

  // Gold, clover and gems, each after its icon.
  const struct {
    const char* icon;
    const char* text;
    int kind;
    float x;
  } counters[] = {{"GoldIcon", "GoldText", 1, -300.0f}, {"CloverIcon", "CloverText", 2, -80.0f}, {"GemIcon", "GemText", 0, 140.0f}};
  // Runs parallel to counters: entry i here receives the text built from entry i there, so reorder
  // both together. For i = 1 the clover icon of kind 2 sits at x -80 and its text, centred at x
  // 20, goes to CloverText.
  tv::Handle<tv::Text>* targets[] = {&ui.GoldText, &ui.CloverText, &ui.GemText};
  for (int i = 0; i < 3; ++i) {
    ImageWidget(counters[i].icon, bar, {counters[i].x, -10.0f}, {36.0f, 36.0f}, shell_content::ResourceIconPath(counters[i].kind));
    *targets[i] = TextWidget(counters[i].text, bar, {counters[i].x + 100.0f, -10.0f}, {160.0f, 36.0f}, {}, 24)->handle<tv::Text>();
  }

  // A plain image despite its name; the experience field is a handle to tv::Image, unlike the
  // health bar below, which is a real slider.
  tv::Image* exp = ImageWidget("ExpSlider", bar, {0.0f, -42.0f}, {720.0f, 10.0f}, shell_content::kBar);
  exp->color = tv::Color::cyan();
  ui.ExpSlider = exp->handle<tv::Image>();
  ui.ExpText = TextWidget("ExpText", bar, {0.0f, -42.0f}, {300.0f, 20.0f}, {}, 16)->handle<tv::Text>();
  tv::Slider* hp = UiObject("HpSlider", bar, {0.0f, -56.0f}, {720.0f, 10.0f})->AddComponent<tv::Slider>();
  // Display only: the player must not be able to drag the health value.
  hp->interactable = false;
  ui.HpSlider = hp->handle<tv::Slider>();
  ui.HpText = TextWidget("HpText", bar, {0.0f, -56.0f}, {300.0f, 20.0f}, {}, 16)->handle<tv::Text>();

  // The combat-power pop-up: hidden until the power changes.
  parts.powerPopup = UiObject("NewPowerPrint", bar, {250.0f, -10.0f}, {160.0f, 40.0f}, false);
  parts.powerPopup->AddComponent<tv::Animator>();
  parts.subPower = TextWidget("SubPower", parts.powerPopup, {20.0f, 0.0f}, {120.0f, 40.0f}, {}, 22);
  // No sprite is loaded here, so the arrow's picture has to be set by whoever shows the pop-up.
  parts.arrow = ImageWidget("ArrowImage", parts.powerPopup, {-60.0f, 0.0f}, {28.0f, 28.0f});
  return parts;
}

// Sets up two separate message areas: stacked toast rows in the upper half of the canvas and a
// single info line in the lower half. SystemMsgMgr gets both parents and the names of the
// templates for their entries before it is switched on.
SystemMsgMgr* BuildToasts(tv::GameObject* canvas) {
  tv::GameObject* root = tv::GameObject::Create("SystemMsgMgr", canvas);
  root->SetActive(false);
  auto* toasts = root->AddComponent<SystemMsgMgr>();
  // The rows' parent has no height of its own; the layout group stacks whatever is put under it, 6
  // units apart.
  tv::GameObject* rows = UiObject("MsgPar", canvas, {0.0f, 260.0f}, {600.0f, 0.0f});
  rows->AddComponent<tv::VerticalLayoutGroup>()->spacing = 6.0f;
  tv::GameObject* info = UiObject("SubMsgPar", canvas, {0.0f, -380.0f}, {400.0f, 30.0f});
  toasts->MsgPar = rows->handle();
  toasts->subMsgPar = info->handle();
  toasts->toastTemplate = shell_templates::kToastRow;
  toasts->infoTemplate = shell_templates::kInfoLine;
  root->SetActive(true);
  return toasts;
}

// Follows the same steps as BuildToasts with one stacked list: the component stays off until it
// has its parent object and its line template.
InfoMsgManager* BuildInfoFeed(tv::GameObject* canvas) {
  tv::GameObject* root = tv::GameObject::Create("InfoMsgManager", canvas);
  root->SetActive(false);
  auto* feed = root->AddComponent<InfoMsgManager>();
  tv::GameObject* lines = UiObject("Infotrans", canvas, {-150.0f, 20.0f}, {400.0f, 0.0f});
  lines->AddComponent<tv::VerticalLayoutGroup>()->spacing = 2.0f;
  feed->Infotrans = lines->handle();
  feed->lineTemplate = shell_templates::kFeedLine;
  root->SetActive(true);
  return feed;
}

// The nickname window: the typed name, the register button, and the panel that asks to
// confirm it before the name is stored.
tv::GameObject* BuildNameWindow(tv::GameObject* canvas) {
  tv::GameObject* window = Window("UserNameWindow", canvas, kEnterNameMsg, {560.0f, 360.0f});
  // Sits on the window itself, so it stays inactive until the window is first opened, by which
  // time every field below is set.
  auto* names = window->AddComponent<NameWindow>();
  const tv::Handle<NameWindow> owner = names->handle<NameWindow>();
  auto* input = UiObject("nameinput", window, {0.0f, 40.0f}, {420.0f, 60.0f})->AddComponent<tv::InputField>();
  input->characterLimit = kNameLimit;
  names->nameinput = input->handle<tv::InputField>();
  // First of two steps. This button calls OnOpenClick, the confirm panel's yes button calls
  // OnClick, and its no button just hides the panel, leaving the input as typed for another try.
  ButtonWidget("RegisterBtn", window, {0.0f, -80.0f}, {200.0f, 60.0f}, kConfirmMsg, [owner] {
    PlayButtonSound();
    if (NameWindow* name = owner.Get()) name->OnOpenClick();
  });

  // Covers the controls of the window beneath. At 540 by 340 it reaches x 270 and y 170, exactly
  // the outer edges of the 60-unit close button centred at (240, 140), so a smaller panel would
  // leave part of that button open to presses.
  tv::GameObject* panel = UiObject("CompObj", window, {0.0f, 0.0f}, {540.0f, 340.0f}, false);
  scene_build::TouchBacking(panel, tv::Color(0.05f, 0.05f, 0.1f, 0.98f));
  names->CompMsg = TextWidget("CompMsg", panel, {0.0f, 50.0f}, {480.0f, 120.0f}, {}, 24)->handle<tv::Text>();
  ButtonWidget("YesBtn", panel, {-100.0f, -100.0f}, {160.0f, 60.0f}, kYesMsg, [owner] {
    PlayButtonSound();
    if (NameWindow* name = owner.Get()) name->OnClick();
  });
  ButtonWidget("NoBtn", panel, {100.0f, -100.0f}, {160.0f, 60.0f}, kNoMsg, ShowOnTap(panel, false));
  names->CompObj = panel->handle();
  return window;
}

// Creates the ten menu windows, then the options, quit and name windows, all hidden. A menu
// window's position in menuWindows is its meaning: the same index picks its title from
// kMenuMessages here and its button in BuildBottomMenu.
LobbyWindows BuildLobbyWindows(tv::GameObject* canvas) {
  LobbyWindows w{};
  for (int i = 0; i < 10; ++i) {
    const std::string name = "Window" + tv::text::FormatInt(i);
    w.menuWindows.push_back(Window(name, canvas, kMenuMessages[i]));
  }
  // The growth window shows the red gems its upgrades cost.
  tv::GameObject* growth = w.menuWindows[0];
  auto* hero = growth->AddComponent<HeroWindow>();
  Label("RedGemLabel", growth, {-200.0f, 360.0f}, {200.0f, 36.0f}, kRedGemMsg, 22);
  ImageWidget("RedGemIcon", growth, {-60.0f, 360.0f}, {36.0f, 36.0f}, shell_content::ResourceIconPath(3));
  hero->RedGemText = TextWidget("RedGemText", growth, {60.0f, 360.0f}, {160.0f, 36.0f}, {}, 22)->handle<tv::Text>();

  // Also fills w.switches through the reference parameter.
  w.options = BuildOptionsWindow(canvas, w.switches);

  w.quit = Window("QuitWindow", canvas, kQuitGameMsg, {520.0f, 320.0f});
  Label("Question", w.quit, {0.0f, 20.0f}, {440.0f, 60.0f}, kQuitQuestionMsg, 26);
  // The loader is looked up at the tap, not when the window is built, so it may be created later;
  // with none present the tap does nothing.
  ButtonWidget("YesBtn", w.quit, {-100.0f, -90.0f}, {160.0f, 60.0f}, kYesMsg, [] {
    if (SceneLoader::current) SceneLoader::current->Quit();
  });
  ButtonWidget("NoBtn", w.quit, {100.0f, -90.0f}, {160.0f, 60.0f}, kNoMsg, ShowOnTap(w.quit, false));

  w.nameWindow = BuildNameWindow(canvas);
  return w;
}

// Needs the windows from BuildLobbyWindows: each entry's listener takes the handle of the menu
// window with its index, so menuWindows must hold at least ten. The root is off while the lists
// are filled and comes on at the end.
BottomBtn* BuildBottomMenu(tv::GameObject* canvas, const LobbyWindows& windows) {
  tv::GameObject* root = UiObject("BottomBtn", canvas, {0.0f, -590.0f}, {720.0f, 100.0f}, false);
  auto* menu = root->AddComponent<BottomBtn>();
  for (int i = 0; i < 10; ++i) {
    // Spreads ten entries evenly around the centre: entry 0 lands at -324 and entry 9 at -324 +
    // 648 = 324. Buttons 70 wide leave a gap of 2, and the outer edges at 359 stay inside the
    // canvas half-width of 360.
    const float x = -324.0f + 72.0f * static_cast<float>(i);
    tv::Button* entry = ButtonWidget("MenuBtn" + tv::text::FormatInt(i), root, {x, 0.0f}, {70.0f, 90.0f},
                                     kMenuMessages[i], ShowOnTap(windows.menuWindows[static_cast<size_t>(i)], true));
    // Holds the menu's entry buttons, not the windows they open.
    menu->OpenWindowList.push_back(entry->gameObject().handle());
  }
  ButtonWidget("FoldBtn", root, {324.0f, 80.0f}, {60.0f, 50.0f}, -1, [handle = menu->handle<BottomBtn>()] {
    PlayButtonSound();
    if (handle) handle->OnClick();
  });
  tv::Button* settings = ButtonWidget("SettingsBtn", root, {-100.0f, 0.0f}, {180.0f, 80.0f}, kSettingsMsg,
                                      ShowOnTap(windows.options, true));
  tv::Button* quit = ButtonWidget("QuitBtn", root, {100.0f, 0.0f}, {180.0f, 80.0f}, kQuitGameMsg, ShowOnTap(windows.quit, true));
  for (tv::Button* option : {settings, quit}) {
    // These two lie over the middle of the entry row, so they start hidden; BottomBtn gets their
    // handles in OptionBtn, settings first.
    option->gameObject().SetActive(false);
    menu->OptionBtn.push_back(option->gameObject().handle());
  }

  // The next unlock, above the menu.
  tv::GameObject* lock = UiObject("LockMainBtnImage", root, {-200.0f, 80.0f}, {260.0f, 50.0f});
  auto* indicator = lock->AddComponent<LockMainBtnImage>();
  tv::Image* icon = ImageWidget("IconImage", lock, {-100.0f, 0.0f}, {44.0f, 44.0f});
  indicator->IconImage = icon->handle<tv::Image>();
  indicator->NameText = TextWidget("NameText", lock, {30.0f, 0.0f}, {180.0f, 40.0f}, {}, 22)->handle<tv::Text>();
  indicator->lvText = TextWidget("lvText", lock, {30.0f, -22.0f}, {180.0f, 20.0f}, {}, 16)->handle<tv::Text>();
  // Pushed in step order, so the position in IconArray is the unlock step.
  for (int step = 0; step < 10; ++step) indicator->IconArray.push_back(tv::Resources::Load<tv::Sprite>(shell_content::UnlockIconPath(step)));
  menu->lockbtn = indicator->handle<LockMainBtnImage>();
  menu->UserNameWindow = windows.nameWindow->handle();
  // Only now, with the entries, options, unlock indicator and name window all set.
  root->SetActive(true);
  return menu;
}

// Sorts the windows into three fields: options on its own, the ten menu windows in menu order, and
// the quit and name windows in WindowArrayUp. A window added to the lobby has to be listed here
// too before the back key can know of it.
KeyOptionActive* BuildBackKey(const LobbyWindows& windows) {
  auto* keys = tv::GameObject::Create("KeyOptionActive")->AddComponent<KeyOptionActive>();
  keys->OptionWindo = windows.options->handle();
  for (tv::GameObject* window : windows.menuWindows) keys->WindowArray.push_back(window->handle());
  keys->WindowArrayUp = {windows.quit->handle(), windows.nameWindow->handle()};
  return keys;
}

StoryTalkWindow* BuildSpeechBubble(tv::GameObject* canvas) {
  tv::GameObject* root = UiObject("StoryTalkWindow", canvas, {120.0f, 240.0f}, {320.0f, 120.0f}, false);
  auto* bubble = root->AddComponent<StoryTalkWindow>();
  bubble->StoryImage = ImageWidget("StoryImage", root, {0.0f, 0.0f}, {320.0f, 120.0f}, shell_content::kBubble)->handle<tv::Image>();
  // The text area is 300 by 100 inside a bubble of 320 by 120, which leaves a margin of 10 on each
  // side.
  bubble->StoryText = TextWidget("StoryText", root, {0.0f, 0.0f}, {300.0f, 100.0f}, {}, 22)->handle<tv::Text>();
  root->SetActive(true);
  return bubble;
}

// Loads the icons by the paths RegisterShellContent registers. They are pushed from kind 0 to 11,
// so the kind itself is the index into GoldImage, which holds all twelve kinds and not just gold.
ImageManager* BuildImageManager() {
  tv::GameObject* root = tv::GameObject::Create("ImageManager");
  root->SetActive(false);
  auto* images = root->AddComponent<ImageManager>();
  for (int kind = 0; kind < 12; ++kind)
    images->GoldImage.push_back(tv::Resources::Load<tv::Sprite>(shell_content::ResourceIconPath(kind)));
  images->NullImage = tv::Resources::Load<tv::Sprite>(shell_content::kNullIcon);
  root->SetActive(true);
  return images;
}

ObjSoundPlayer* BuildSoundService(int sources) {
  tv::GameObject* root = tv::GameObject::Create("ObjSoundPlayer");
  root->SetActive(false);
  auto* sound = root->AddComponent<ObjSoundPlayer>();
  // The sources are tied to the player only by being its children, as no list is passed. They are
  // created before the root is switched on, so they are in place when ObjSoundPlayer comes alive.
  // A count of zero gives a player without sources.
  for (int i = 0; i < sources; ++i) tv::GameObject::Create("Source" + tv::text::FormatInt(i), root)->AddComponent<tv::AudioSource>();
  root->SetActive(true);
  return sound;
}

// The object is active from the start, so order matters: the looping source is added and set up
// first, and BGMPlayer joins an object that already has it.
BGMPlayer* BuildMusicService() {
  tv::GameObject* root = tv::GameObject::Create("BGMPlayer");
  auto* music = root->AddComponent<tv::AudioSource>();
  music->loop = true;
  return root->AddComponent<BGMPlayer>();
}

}  // namespace shell_layer
