/*
 * Checks which scenes get built, and in which frame, when SceneLoader, LoadingImage and
 * OptionManager are driven through their button and start paths. The scenes registered here do
 * little but count their builds, and 1.Game also gets a loader of its own, so the counts in Builds
 * show how often a load went through. A loader with an overlay waits 2 s and then loads over
 * several frames, while one without loads at once. The later tests use no fixture and make their
 * own World.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/shell/LoadingImage.h"
#include "game/shell/OptionManager.h"
#include "game/shell/SceneLoader.h"
#include "tests/game/shell/ShellTestWorld.h"

namespace {

using shelltest::World;

// How often each test scene was built in this process.
std::map<std::string, int>& Builds() {
  // One map for the process, so it carries counts from test to test until cleared. Indexing it
  // with a scene that was not built adds a 0, which is what the checks for no load compare with.
  static std::map<std::string, int> builds;
  return builds;
}

void RegisterCountingScene(const std::string& name, bool withLoader = false) {
  tv::SceneManager::Register(name, [name, withLoader] {
    ++Builds()[name];
    if (withLoader) tv::GameObject::Create("SceneLoader")->AddComponent<SceneLoader>();
  });
}

struct Overlay {
  LoadingImage* image;
  tv::Text* mainText;
  tv::Text* loadText;
  tv::Image* bar;
};

// A loader with an overlay that starts hidden, as the login scene has it.
Overlay MakeLoaderWithOverlay() {
  auto* root = tv::GameObject::Create("Loading");
  root->SetActive(false);
  Overlay o{};
  o.image = root->AddComponent<LoadingImage>();
  o.mainText = shelltest::MakeText("MainText", root);
  o.loadText = shelltest::MakeText("LoadText", root);
  o.bar = shelltest::MakeImage("Bar", root);
  o.image->MainText = o.mainText->handle<tv::Text>();
  o.image->LoadText = o.loadText->handle<tv::Text>();
  o.image->LoadingImageAmount = o.bar->handle<tv::Image>();
  auto* loader = tv::GameObject::Create("SceneLoader")->AddComponent<SceneLoader>();
  // This link decides the loader's path: with an overlay it waits and shows progress, without one
  // OnPlayInGame loads at once and OnPlay refuses.
  loader->loaing = o.image->handle<LoadingImage>();
  return o;
}

class SceneLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Builds().clear();
    RegisterCountingScene("0.Logo");
    RegisterCountingScene("1.Game", true);
    RegisterCountingScene("Other");
  }
  World world;
};

TEST_F(SceneLoaderTest, OverlayLoadWaitsTwoSecondsThenShowsProgressUntilTheSwitch) {
  Overlay o = MakeLoaderWithOverlay();
  world.Step();
  // A slowed clock would stretch the wait: at 0.3 the 128 frames below add up to only 0.6 s of
  // game time. The call therefore has to put the scale back to 1.
  tv::Time::SetTimeScale(0.3f);
  SceneLoader::current->OnPlayInGame();
  EXPECT_EQ(tv::Time::timeScale(), 1.0f);
  EXPECT_TRUE(o.image->gameObject().activeSelf());
  EXPECT_EQ(o.mainText->text, "Please Wait..");
  EXPECT_EQ(o.loadText->text, "0%");
  EXPECT_EQ(o.bar->fillAmount(), 0.0f);

  // Nothing loads during the wait: 2 s are 128 frames; the load begins in the 128th.
  world.Step(127);
  EXPECT_EQ(Builds()["1.Game"], 0);
  world.Step();  // the load begins and reports 0 before its first frame of work
  EXPECT_EQ(o.loadText->text, "0%");
  world.Step(3);
  EXPECT_EQ(o.loadText->text, "33%");  // 0.9 x 3 / 8 = 0.3375
  EXPECT_FLOAT_EQ(o.bar->fillAmount(), 0.3375f);
  // With the 3 frames before, these 5 complete the 8 frames of loading, and the scene switches.
  // The overlay belonged to the old scene, so o is not read after this.
  world.Step(5);
  EXPECT_EQ(Builds()["1.Game"], 1);
  EXPECT_EQ(tv::SceneManager::ActiveSceneName(), "1.Game");
}

TEST_F(SceneLoaderTest, SecondCallInTheSameFrameOnlyResetsTheTimeScale) {
  MakeLoaderWithOverlay();
  world.Step();
  SceneLoader::current->OnPlayInGame();
  tv::Time::SetTimeScale(0.02f);
  SceneLoader::current->OnPlayInGame();
  EXPECT_EQ(tv::Time::timeScale(), 1.0f);
  // Enough for the wait and the 8 loading frames (2.125 s) to pass, with time left for a second
  // load to show itself as a count of 2.
  world.RunSeconds(4.0);
  EXPECT_EQ(Builds()["1.Game"], 1);
}

TEST_F(SceneLoaderTest, TargetNamedDuringTheWaitIsTheOneLoaded) {
  MakeLoaderWithOverlay();
  world.Step();
  SceneLoader::current->OnPlayInGame();
  world.Step(10);
  // The scene name is read when the wait ends, so a call 10 frames in replaces the target without
  // starting another load.
  SceneLoader::current->OnPlay("Other");
  world.RunSeconds(3.0);
  EXPECT_EQ(Builds()["Other"], 1);
  EXPECT_EQ(Builds()["1.Game"], 0);
}

TEST_F(SceneLoaderTest, WithoutOverlayTheGameSceneLoadsAtOnceAndOnPlayRefuses) {
  auto* loader = tv::GameObject::Create("SceneLoader")->AddComponent<SceneLoader>();
  world.Step();
  tv::LogCapture log;
  loader->OnPlay("Other");
  world.RunSeconds(3.0);
  EXPECT_EQ(Builds()["Other"], 0);
  EXPECT_TRUE(log.Contains("no loading overlay"));

  auto* second = tv::GameObject::Create("Fresh")->AddComponent<SceneLoader>();
  second->OnPlayInGame();
  world.Step();
  EXPECT_EQ(Builds()["1.Game"], 1);
}

TEST_F(SceneLoaderTest, FreshLoaderInTheNewSceneAcceptsTheCallAgain) {
  MakeLoaderWithOverlay();
  world.Step();
  SceneLoader::current->OnPlayInGame();
  world.RunSeconds(3.0);
  ASSERT_EQ(Builds()["1.Game"], 1);
  // The new scene's loader has no overlay: it loads "1.Game" again at once.
  ASSERT_TRUE(SceneLoader::current);
  // The flag that blocks repeated calls lives in the component, so the loader built with the new
  // scene starts with it clear.
  EXPECT_FALSE(SceneLoader::current->loadScene);
  SceneLoader::current->OnPlayInGame();
  world.Step();
  EXPECT_EQ(Builds()["1.Game"], 2);
}

TEST_F(SceneLoaderTest, ReconnectButtonLoadsOnceAndEmptiesTheMainText) {
  Overlay o = MakeLoaderWithOverlay();
  world.Step();
  SceneLoader::current->OnReconnectBtn();
  EXPECT_EQ(o.mainText->text, "");
  EXPECT_TRUE(SceneLoader::current->Endreconnect);
  // Endreconnect is already set, so neither the button nor OnReconnect starts another load; the
  // count stays at 1.
  SceneLoader::current->OnReconnectBtn();
  SceneLoader::current->OnReconnect();
  world.RunSeconds(3.0);
  EXPECT_EQ(Builds()["1.Game"], 1);
}

TEST_F(SceneLoaderTest, LobbySceneLoadsAtOnceAndSecondLoaderIsRefused) {
  auto* first = tv::GameObject::Create("A")->AddComponent<SceneLoader>();
  tv::LogCapture log;
  tv::GameObject::Create("B")->AddComponent<SceneLoader>();
  EXPECT_TRUE(log.Contains("SceneLoader NotSingle"));
  EXPECT_EQ(SceneLoader::current.Get(), first);
  first->OnLoadLobbyScene();
  world.Step();
  EXPECT_EQ(Builds()["0.Logo"], 1);
}

TEST_F(SceneLoaderTest, QuitButtonEndsTheApplication) {
  auto* loader = tv::GameObject::Create("A")->AddComponent<SceneLoader>();
  loader->Quit();
  EXPECT_TRUE(tv::Device::QuitRequested());
}

TEST(LoadingImageTest, PercentageIsTruncated) {
  World world;
  auto* root = tv::GameObject::Create("Loading");
  auto* image = root->AddComponent<LoadingImage>();
  auto* text = shelltest::MakeText("LoadText", root);
  image->LoadText = text->handle<tv::Text>();
  const struct {
    float progress;
    const char* shown;
  } cases[] = {{0.0f, "0%"}, {0.5f, "50%"}, {0.899f, "89%"}, {0.999f, "99%"}, {1.0f, "100%"}};
  for (const auto& c : cases) {
    // 0.899 gives 89.9 and shows 89%, so 100% appears only once the progress is 1.
    image->SetLoadingSlider(c.progress);
    EXPECT_EQ(text->text, c.shown) << c.progress;
  }
}

TEST(LoadingImageTest, MainTextAlphaPulsesWithPeriodTwoAndAHalfSeconds) {
  World world;
  auto* root = tv::GameObject::Create("Loading");
  auto* image = root->AddComponent<LoadingImage>();
  auto* text = shelltest::MakeText("MainText", root);
  text->color = tv::Color(0.2f, 0.4f, 0.6f, 1.0f);
  image->MainText = text->handle<tv::Text>();
  // Frames of 1/64 s: fully shown at 1.25 s, fully faded at 2.5 s, half-way in between.
  const struct {
    int frame;
    float alpha;
  } cases[] = {{40, 0.5f}, {80, 1.0f}, {120, 0.5f}, {160, 0.0f}, {200, 0.5f}, {240, 1.0f}, {320, 0.0f}};
  int frame = 0;
  for (const auto& c : cases) {
    // frame carries on from case to case, so the table has to be in rising order. Alpha climbs and
    // falls evenly over 80 frames each: frame 40 is 0.625 s, half of the 1.25 s rise, and gives
    // 0.5.
    while (frame < c.frame) {
      world.Step();
      ++frame;
    }
    EXPECT_NEAR(text->color.a, c.alpha, 1e-5f) << "frame " << c.frame;
    EXPECT_FLOAT_EQ(text->color.r, 0.2f);
    EXPECT_FLOAT_EQ(text->color.g, 0.4f);
    EXPECT_FLOAT_EQ(text->color.b, 0.6f);
  }
}

TEST(LoadingImageTest, RestartButtonReturnsToTheLoginScene) {
  World world;
  Builds().clear();
  RegisterCountingScene("0.Logo");
  tv::GameObject::Create("SceneLoader")->AddComponent<SceneLoader>();
  auto* image = tv::GameObject::Create("Loading")->AddComponent<LoadingImage>();
  image->OnRestartClick();
  world.Step();
  EXPECT_EQ(Builds()["0.Logo"], 1);
}

struct ResolutionCase {
  float dpi;
  int width, height;
  int expectedWidth, expectedHeight;
};

TEST(OptionManagerTest, CapsTheResolutionAt320DotsPerInch) {
  const ResolutionCase cases[] = {
      {480.0f, 1080, 1920, 720, 1280},   // two thirds
      {640.0f, 1440, 2560, 720, 1280},   // half
      {320.0f, 1080, 1920, 1080, 1920},  // the limit itself
      {240.0f, 1080, 1920, 1080, 1920},  // below the limit
      {0.0f, 1080, 1920, 1080, 1920},    // unknown
      {-5.0f, 1080, 1920, 1080, 1920},   // nonsense reading
      {400.0f, 1001, 1003, 801, 802},    // 800.8 -> 801, 802.4 -> 802
      {384.0f, 3, 9, 2, 8},              // 2.5 -> 2 and 7.5 -> 8: halves to even
  };
  // Above 320 dpi both sides are scaled by 320 / dpi and rounded: 480 dpi turns 1080 x 1920 into
  // 720 x 1280. A reading of 320 or less, zero and negative ones included, leaves the size alone.
  // The reading and the size are set before the component exists, and each case gets a new World.
  for (const auto& c : cases) {
    World world;
    tv::Device::SetDpi(c.dpi);
    tv::Device::SetResolution(c.width, c.height, true);
    tv::GameObject::Create("Boot")->AddComponent<OptionManager>();
    world.Step();
    const tv::Resolution r = tv::Device::CurrentResolution();
    EXPECT_EQ(r.width, c.expectedWidth) << c.dpi << " " << c.width;
    EXPECT_EQ(r.height, c.expectedHeight) << c.dpi << " " << c.height;
    EXPECT_TRUE(tv::Device::FullScreen());
  }
}

TEST(OptionManagerTest, OpensTheLoginSceneOneSecondAfterItsFirstFrame) {
  World world;
  Builds().clear();
  RegisterCountingScene("0.Logo");
  tv::Device::SetDpi(160.0f);
  tv::GameObject::Create("Boot")->AddComponent<OptionManager>();
  tv::GameObject::Create("SceneLoader")->AddComponent<SceneLoader>();
  world.Step();  // first frame at 1/64 s: "GotoLogo" is due at 65/64 s
  // Together with the first step these make 64 frames, exactly 1 s and one short of the due time;
  // the next step brings the 65th.
  world.Step(63);
  EXPECT_EQ(Builds()["0.Logo"], 0);
  world.Step();
  EXPECT_EQ(Builds()["0.Logo"], 1);
}

}  // namespace
