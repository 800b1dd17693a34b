// The options window's switches and sliders, the power-save cover across a reload, the
// screenshot tool and the frame-rate counter, in the scene layout the battle scene uses.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Input.h"
#include "game/battle/CamFollow.h"
#include "game/shell/BGMPlayer.h"
#include "game/shell/BtnToggle.h"
#include "game/shell/ClockAndOptions.h"
#include "game/shell/FPSDisplay.h"
#include "game/shell/ObjSoundPlayer.h"
#include "game/shell/PowerSaveMode.h"
#include "game/shell/Screencapture.h"
#include "game/shell/SoundOnOff.h"
#include "game/shell/SoundVolume.h"
#include "game/state/SecurityPrefs.h"
#include "platform/device/Device.h"
#include "platform/prefs/PrefStore.h"
#include "platform/settings/Settings.h"
#include "tests/game/shell/ShellTestWorld.h"

namespace {

constexpr const char* kScene = "OptionsTestScene";

// What one build of the test scene made.
struct Scene {
  ClockAndOptions ui;
  tv::Camera* camera = nullptr;
};
// Refilled by each BuildScene run. A reload leaves pointers taken earlier pointing into the old
// scene, so tests fetch controls again through ui() or g_scene after Load.
Scene g_scene;

void BuildScene() {
  auto* camObject = tv::GameObject::Create("Main Camera");
  camObject->SetTag("MainCamera");
  camObject->transform().SetPosition({0.0f, 12.0f, -8.0f});
  camObject->transform().LookAt({0.0f, 0.0f, 0.0f});
  g_scene.camera = camObject->AddComponent<tv::Camera>();
  camObject->AddComponent<CamFollow>()->MainCam = g_scene.camera->handle<tv::Camera>();
  auto* music = tv::GameObject::Create("BGMPlayer");
  music->AddComponent<tv::AudioSource>();
  music->AddComponent<BGMPlayer>();
  auto* effects = tv::GameObject::Create("ObjSoundPlayer");
  for (int i = 0; i < 2; ++i) tv::GameObject::Create("Source", effects)->AddComponent<tv::AudioSource>();
  effects->AddComponent<ObjSoundPlayer>();
  g_scene.ui = BuildClockAndOptions(tv::GameObject::Create("UI"), g_scene.camera);
}

class OptionsTest : public ::testing::Test {
 protected:
  OptionsTest() {
    // The scene's lobby clock reads the clock at once: no address, so it stays off the network.
    tv::Settings settings = tv::CurrentSettings();
    settings.clockUrl.clear();
    tv::SetCurrentSettings(settings);
    // isOpen and pause are statics that outlive a scene and a test, so they are reset here and
    // again in the destructor. A vSyncCount of 1 is the base from which the cover's 2 is told
    // apart.
    PowerSaveMode::isOpen = false;
    tv::AudioListener::pause = false;
    tv::QualitySettings::vSyncCount = 1;
    tv::SceneManager::Register(kScene, BuildScene);
    Load();
  }
  ~OptionsTest() override {
    PowerSaveMode::isOpen = false;
    tv::AudioListener::pause = false;
  }

  // Loads (or reloads) the scene; its first frame has run afterwards, and the options window
  // is open, as the player opens it to reach its controls.
  void Load() {
    tv::SceneManager::LoadScene(kScene);
    world.Step();
    world.Step();
    ui().optionWindow->SetActive(true);
  }
  ClockAndOptions& ui() { return g_scene.ui; }
  tv::GameObject* Child(const char* path) const { return g_scene.ui.powerSaveCover->Find(path); }
  bool Shown(const char* path) const { return Child(path)->activeSelf(); }
  // Sets the handle's local y and calls the drag handler directly, so exact thresholds can be
  // tried without turning pointer pixels into handle positions.
  void HandleAt(float y) {
    ui().unlockHandle->transform().localPosition.y = y;
    ui().powerSave->OnDrage();
  }
  void OpenCover() {
    tv::Input::Click(*ui().powerSaveButton);
    world.RunSeconds(1.0);
  }

  shelltest::World world;
};

TEST_F(OptionsTest, SwitchesAreStoredAppliedAndReappliedAfterARestart) {
  BtnToggle* sound = ui().soundButton->GetComponent<BtnToggle>();
  tv::Input::Click(*ui().soundButton);
  // A stored 1 means the sound is paused, the reverse of what the key suggests, so the default 0
  // leaves it playing. SoundBGOn works the same way below, while 1 under graop turns
  // post-processing on.
  EXPECT_EQ(SecurityPrefs::GetInt("SoundOn", 0), 1);
  EXPECT_TRUE(tv::AudioListener::pause);
  EXPECT_TRUE(sound->ActiveObj->activeSelf());
  tv::Input::Click(*ui().soundButton);
  EXPECT_EQ(SecurityPrefs::GetInt("SoundOn", 0), 0);
  EXPECT_FALSE(tv::AudioListener::pause);
  EXPECT_FALSE(sound->ActiveObj->activeSelf());

  auto* post = g_scene.camera->gameObject().GetComponent<tv::PostProcessing>();
  ASSERT_NE(post, nullptr);
  EXPECT_FALSE(post->enabled());
  tv::Input::Click(*ui().graphicsButton);
  EXPECT_EQ(SecurityPrefs::GetInt("graop", 0), 1);
  EXPECT_TRUE(post->enabled());

  ASSERT_TRUE(BGMPlayer::current);
  EXPECT_TRUE(BGMPlayer::current->IsplayCheck);
  tv::Input::Click(*ui().musicButton);
  EXPECT_EQ(SecurityPrefs::GetInt("SoundBGOn", 0), 1);
  EXPECT_FALSE(BGMPlayer::current->IsplayCheck);

  tv::Input::Click(*ui().soundButton);  // sound paused again before the restart
  tv::AudioListener::pause = false;     // a new process starts unpaused
  Load();
  EXPECT_TRUE(tv::AudioListener::pause);
  // Looked up again because post and sound belonged to the scene that Load replaced. All three
  // keys hold 1 at this point, so all three switches must come back with ActiveObj shown.
  EXPECT_TRUE(g_scene.camera->gameObject().GetComponent<tv::PostProcessing>()->enabled());
  EXPECT_FALSE(BGMPlayer::current->IsplayCheck);
  for (tv::Button* b : {ui().soundButton, ui().musicButton, ui().graphicsButton})
    EXPECT_TRUE(b->GetComponent<BtnToggle>()->ActiveObj->activeSelf()) << b->gameObject().name;
}

TEST_F(OptionsTest, MissingSwitchIsSkippedAndItsSetterLogs) {
  tv::LogCapture log;
  ui().switches->soundtoggle = {};
  ui().switches->SetOnoffsound();
  EXPECT_TRUE(log.Contains("SoundOnOff: no switch for SoundOn"));
  EXPECT_FALSE(SecurityPrefs::HasKey("SoundOn"));
}

TEST_F(OptionsTest, VolumeSlidersShowStoreAndApply) {
  tv::Prefs().SetFloat("BVolume", 0.3f);
  tv::Prefs().SetFloat("EVolume", 0.6f);
  // Load opened the window before these values were stored; closing and reopening it makes the
  // sliders read them.
  ui().optionWindow->SetActive(false);
  ui().optionWindow->SetActive(true);
  tv::Slider* music = ui().volumes->BSlider.Get();
  tv::Slider* effects = ui().volumes->ESlider.Get();
  EXPECT_FLOAT_EQ(music->value(), 0.3f);
  EXPECT_FLOAT_EQ(effects->value(), 0.6f);

  tv::Input::SetValue(*music, 0.25f);
  EXPECT_FLOAT_EQ(tv::Prefs().GetFloat("BVolume", 1.0f), 0.25f);
  EXPECT_FLOAT_EQ(BGMPlayer::current->GetComponent<tv::AudioSource>()->volume(), 0.25f);
  tv::Input::SetValue(*effects, 0.5f);
  EXPECT_FLOAT_EQ(tv::Prefs().GetFloat("EVolume", 1.0f), 0.5f);
  EXPECT_FLOAT_EQ(ObjSoundPlayer::current->EVolume, 0.5f);

  // Without the services the values are kept for the next ones.
  tv::Destroy(&BGMPlayer::current->gameObject());
  tv::Destroy(&ObjSoundPlayer::current->gameObject());
  ui().volumes->SetBVolume(0.75f);
  ui().volumes->SetEVolume(0.125f);
  EXPECT_FLOAT_EQ(tv::Prefs().GetFloat("BVolume", 1.0f), 0.75f);
  EXPECT_FLOAT_EQ(tv::Prefs().GetFloat("EVolume", 1.0f), 0.125f);
}

TEST_F(OptionsTest, CoverOpensAfterOneSecondAndDragThresholds) {
  tv::Input::Click(*ui().powerSaveButton);
  // The click stores 11 at once, but isOpen turns true only with the opening step a second later.
  // In between, the cover counts as closed and drags are ignored.
  EXPECT_EQ(SecurityPrefs::GetInt("svd", 0), 11);
  EXPECT_FALSE(PowerSaveMode::isOpen);
  // The first second: a drag does nothing at all.
  HandleAt(0.0f);
  EXPECT_FALSE(Shown("OpenFx"));
  world.RunSeconds(1.0);
  EXPECT_TRUE(PowerSaveMode::isOpen);
  EXPECT_TRUE(Shown("MainObject"));
  EXPECT_FALSE(g_scene.camera->enabled());
  EXPECT_EQ(tv::QualitySettings::vSyncCount, 2);
  // The time of day varies from run to run, so only the length is checked: two digits, space,
  // colon, space and two digits make 7.
  EXPECT_EQ(Child("MainObject/TimeText")->GetComponent<tv::Text>()->text.size(), std::string("HH : mm").size());

  struct Drag {
    float y;
    bool hint;
  };
  // Both bounds are exclusive. The hint shows above -115, so -114 shows it and -115 hides it
  // again; the cover unlocks above -70, so -70 itself still holds and -69.5 below releases it. The
  // order matters, since -115 follows a position that had the hint on.
  for (const Drag d : {Drag{-150.0f, false}, Drag{-114.0f, true}, Drag{-115.0f, false}, Drag{-90.0f, true},
                       Drag{-70.0f, true}}) {
    HandleAt(d.y);
    EXPECT_EQ(Shown("Draging"), d.hint) << d.y;
    EXPECT_TRUE(PowerSaveMode::isOpen) << d.y;
    EXPECT_FALSE(Shown("OpenFx")) << d.y;
  }

  // Unlocking clears isOpen and turns the camera on at once, while the rest goes in stages: within
  // 1 s svd and MainObject are gone, and by 1.25 s the cover is inactive and vSyncCount is back at
  // 1.
  HandleAt(-69.5f);
  EXPECT_FALSE(PowerSaveMode::isOpen);
  EXPECT_TRUE(Shown("OpenFx"));
  EXPECT_FALSE(Shown("Draging"));
  EXPECT_TRUE(g_scene.camera->enabled());
  world.RunSeconds(1.0);
  EXPECT_FALSE(SecurityPrefs::HasKey("svd"));
  EXPECT_FALSE(Shown("MainObject"));
  EXPECT_TRUE(ui().powerSaveCover->activeSelf());
  EXPECT_EQ(tv::QualitySettings::vSyncCount, 2);
  world.RunSeconds(0.25);
  EXPECT_FALSE(ui().powerSaveCover->activeSelf());
  EXPECT_EQ(tv::QualitySettings::vSyncCount, 1);
}

// Hidden before its opening second is up, the cover leaves nothing behind: its pending opening
// step must not switch the camera off or pace the frames under a cover that is gone.
TEST_F(OptionsTest, CoverHiddenWithinItsOpeningSecondLeavesTheCameraOn) {
  tv::Input::Click(*ui().powerSaveButton);
  world.RunSeconds(0.5);
  ui().powerSaveCover->SetActive(false);
  world.RunSeconds(1.5);
  EXPECT_FALSE(PowerSaveMode::isOpen);
  EXPECT_TRUE(g_scene.camera->enabled());
  EXPECT_EQ(tv::QualitySettings::vSyncCount, 1);
  EXPECT_EQ(tv::Device::VSyncCount(), 1);
  EXPECT_FALSE(Shown("MainObject"));
}

TEST_F(OptionsTest, DraggingTheHandleAllTheWayUpUnlocks) {
  OpenCover();
  tv::Input::BeginDrag(*ui().unlockHandle, {100.0f, 100.0f});
  // A drag of a whole display height is further than the handle travels, so its position stops at
  // kHandleTop, which lies above the unlocking threshold.
  tv::Input::Drag(*ui().unlockHandle, {100.0f, 100.0f + static_cast<float>(tv::Display::height())});
  EXPECT_FLOAT_EQ(ui().unlockHandle->transform().localPosition.y, kHandleTop);
  EXPECT_FALSE(PowerSaveMode::isOpen);
  tv::Input::EndDrag(*ui().unlockHandle, {100.0f, 100.0f});
  EXPECT_FLOAT_EQ(ui().unlockHandle->transform().localPosition.y, kHandleRest);
}

TEST_F(OptionsTest, CoverComesBackAfterAReloadOnDeath) {
  OpenCover();
  ASSERT_TRUE(PowerSaveMode::isOpen);
  // The death window turns 11 into 10 right after asking for the reload.
  SecurityPrefs::SetInt("svd", 10);
  // The 10 stored above is what makes the new scene reopen the cover, and reopening writes 11
  // again. An ordinary restart finds 11 and leaves the cover closed, as the exit test below
  // checks.
  Load();
  EXPECT_TRUE(ui().powerSaveCover->activeSelf());
  EXPECT_EQ(SecurityPrefs::GetInt("svd", 0), 11);
  EXPECT_TRUE(PowerSaveMode::isOpen);  // the static outlives the reload
  // Open already: the handle unlocks at once, and the pending opening step must not undo it.
  HandleAt(0.0f);
  EXPECT_FALSE(PowerSaveMode::isOpen);
  // Long enough for the opening step at 1 s and the closing at 1.25 s to have come due, so an
  // opening step that ignored the unlock would show here.
  world.RunSeconds(1.5);
  EXPECT_FALSE(PowerSaveMode::isOpen);
  EXPECT_TRUE(g_scene.camera->enabled());
  EXPECT_FALSE(ui().powerSaveCover->activeSelf());
  EXPECT_FALSE(SecurityPrefs::HasKey("svd"));
}

TEST_F(OptionsTest, ReopenedCoverClosesTheCameraAgain) {
  OpenCover();
  SecurityPrefs::SetInt("svd", 10);
  Load();
  // isOpen was already true when the scene came up, but the reload built a new camera. The opening
  // step must run all the same to turn that camera off and show MainObject.
  world.RunSeconds(1.0);
  EXPECT_FALSE(g_scene.camera->enabled());
  EXPECT_TRUE(Shown("MainObject"));
}

TEST_F(OptionsTest, ExitWithTheCoverOpenDoesNotReopenIt) {
  OpenCover();
  EXPECT_EQ(SecurityPrefs::GetInt("svd", 0), 11);
  Load();  // "svd" stays 11: no reopening
  EXPECT_FALSE(ui().powerSaveCover->activeSelf());
  EXPECT_EQ(SecurityPrefs::GetInt("svd", 0), 11);
}

// Points the device's data folder at a new temporary directory for its lifetime, then restores the
// old folder and deletes the directory. It has to exist before a Screencapture runs its first
// frame, because the screenshot path has been taken from the data folder by then.
class TempFolder {
 public:
  TempFolder() {
    // The clock reading in the name keeps two folders of one process apart, which the announcement
    // test needs for its change of folder.
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    path_ = std::filesystem::temp_directory_path() / ("tolvarin-shots-" + std::to_string(stamp));
    std::filesystem::create_directories(path_);
    old_ = tv::Device::DataFolder();
    tv::Device::SetDataFolder(path_);
  }
  ~TempFolder() {
    tv::Device::SetDataFolder(old_);
    std::error_code ec;
    // The error_code overload reports a failed removal instead of throwing, and an exception
    // leaving a destructor would end the program.
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_, old_;
};

std::vector<unsigned char> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// PNG stores integers high byte first: 0, 0, 1, 64 read as 256 + 64 = 320. The high bytes are
// widened before their shifts, since a byte of 128 or more shifted by 24 would not fit a signed
// int. The caller must make sure that four bytes exist from at on.
std::uint32_t BigEndian(const std::vector<unsigned char>& b, size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

TEST(ScreencaptureTest, ThreeObjectsGiveThreePicturesEachWithItsOwnObject) {
  TempFolder folder;
  shelltest::World world;
  tv::Display::SetSize(320, 200);
  auto* camObject = tv::GameObject::Create("Capture Camera");
  camObject->transform().SetPosition({0.0f, 10.0f, -6.0f});
  camObject->transform().LookAt({0.0f, 0.0f, 0.0f});
  auto* camera = camObject->AddComponent<tv::Camera>();
  auto* capture = tv::GameObject::Create("Screencapture")->AddComponent<Screencapture>();
  capture->camera = camera->handle<tv::Camera>();
  const std::array<const char*, 3> tags = {"Player", "Enemy", "Untagged"};
  for (int i = 0; i < 3; ++i) {
    auto* o = tv::GameObject::Create("Model" + std::to_string(i));
    o->SetTag(tags[i]);
    o->transform().SetPosition({-3.0f + 3.0f * i, 0.0f, 0.0f});
    o->AddComponent<tv::MeshRenderer>();
    o->SetActive(false);
    capture->ArrayObject.push_back(o->handle());
  }
  world.Step();
  EXPECT_EQ(capture->path, folder.path().string() + "/ScreenShot/");

  capture->ClickScreenShot();
  const auto shots = folder.path() / "ScreenShot";
  EXPECT_TRUE(std::filesystem::exists(shots / "1.png"));
  // The click writes the first picture before it returns; the second is there after 8 more frames
  // (0.125 s) and the third by 0.375 s.
  EXPECT_FALSE(std::filesystem::exists(shots / "2.png"));
  world.RunSeconds(0.125);
  EXPECT_TRUE(std::filesystem::exists(shots / "2.png"));
  world.RunSeconds(0.25);

  std::vector<std::vector<unsigned char>> files;
  for (const char* name : {"1.png", "2.png", "3.png"}) {
    SCOPED_TRACE(name);
    files.push_back(ReadFile(shots / name));
    const auto& png = files.back();
    // 33 bytes are the 8 of the signature plus the 25 of the IHDR chunk: 4 for length, 4 for type,
    // 13 of data and 4 of checksum. That puts the type at 12, the width at 16 and the height at
    // 20, all read below.
    ASSERT_GT(png.size(), 33u);
    const std::array<unsigned char, 8> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    EXPECT_EQ(BigEndian(png, 16), 320u);
    EXPECT_EQ(BigEndian(png, 20), 200u);
  }
  EXPECT_FALSE(std::filesystem::exists(shots / "4.png"));
  EXPECT_NE(files[0], files[1]);
  EXPECT_NE(files[1], files[2]);
  EXPECT_NE(files[0], files[2]);
  for (const auto& o : capture->ArrayObject) EXPECT_FALSE(o->activeSelf());

  // A second run replaces the pictures.
  capture->ClickScreenShot();
  world.RunSeconds(0.35);
  EXPECT_EQ(ReadFile(shots / "1.png"), files[0]);
  tv::Display::SetSize(1280, 720);
}

TEST(ScreencaptureTest, NoCameraReportsFailure) {
  TempFolder folder;
  shelltest::World world;
  tv::LogCapture log;
  auto* capture = tv::GameObject::Create("Screencapture")->AddComponent<Screencapture>();
  world.Step();
  EXPECT_FALSE(capture->Capture(0));
  EXPECT_TRUE(log.Contains("Screencapture: no camera"));
}

TEST(ScreencaptureTest, TheFolderIsAnnouncedOnceUntilItChanges) {
  shelltest::World world;
  tv::LogCapture log;
  const auto loadScene = [&world] {
    tv::GameObject::Create("Screencapture")->AddComponent<Screencapture>();
    world.Step();
  };
  {
    TempFolder folder;
    loadScene();
    loadScene();
    EXPECT_EQ(log.Count("Screenshots from the options window go to " + folder.path().string()), 1);
  }
  // The log covers the whole test, so the count of 1 for the first folder spans both loads, and
  // the new folder must produce a message of its own.
  TempFolder other;
  loadScene();
  EXPECT_EQ(log.Count("Screenshots from the options window go to " + other.path().string()), 1);
}

TEST(FpsDisplayTest, ShowsTheSmoothedFrameRate) {
  shelltest::World world;
  tv::LogCapture log;
  auto* o = tv::GameObject::Create("FPSDisplay");
  auto* fps = o->AddComponent<FPSDisplay>();
  fps->fpsText = shelltest::MakeText("fps", o)->handle<tv::Text>();
  // Frames last 1/64 s, so the smoothed rate must settle at 64; 4 s give it 256 frames to do so.
  world.RunSeconds(4.0);
  EXPECT_EQ(fps->fpsText->text, "64 FPS");
  EXPECT_FLOAT_EQ(fps->timer, 1.0f);  // the damage meter stays off
  tv::GameObject::Create("Second")->AddComponent<FPSDisplay>();
  EXPECT_TRUE(log.Contains("Not Single FPSDisplay"));
  EXPECT_EQ(FPSDisplay::current.Get(), fps);
  // With the time scale at 0 the game clock stands still, and the shown rate must survive such a
  // frame. The scale is global, so it is set back to 1 afterwards.
  tv::Time::SetTimeScale(0.0f);
  world.Step();
  EXPECT_EQ(fps->fpsText->text, "64 FPS");
  tv::Time::SetTimeScale(1.0f);
}

}  // namespace
