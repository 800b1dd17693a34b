#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/localisation/LanguageMgr.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneBuild.h"
#include "game/shell/BGMPlayer.h"
#include "game/shell/BottomBtn.h"
#include "game/shell/LobbyMsg.h"
#include "game/shell/SystemMsgMgr.h"
#include "game/shell/ObjSoundPlayer.h"
#include "game/shell/OptionManager.h"
#include "game/shell/SceneLoader.h"
#include "game/shell/TopUI.h"
#include "game/state/GameDataManager.h"
#include "game/state/PlayDataManager.h"
#include "game/state/PowerManager.h"
#include "game/state/SecurityPrefs.h"
#include "platform/device/Device.h"
#include "platform/prefs/PrefStore.h"
#include "platform/text/NumberText.h"

namespace {

class GameScenesTest : public ::testing::Test {
 protected:
  explicit GameScenesTest(tv::SystemLanguage language = tv::SystemLanguage::English) {
    tv::Prefs().DeleteAll();
    tv::Device::SetSystemLanguage(language);
    RegisterGameScenes();
    // The game-wide random source runs on from test to test: each test draws its own sequence,
    // or where the first monsters stand (and so what the hero has slain a second later) would
    // depend on the tests run before it.
    tv::Random::SetSource(&seeded);
  }
  ~GameScenesTest() override {
    tv::Random::SetSource(nullptr);
    tv::Device::ClearSystemLanguageOverride();
  }

  // Loads the scene and runs one step, so tests look at the scene after its first frame.
  void Open(const char* scene) {
    tv::SceneManager::LoadScene(scene);
    runtime.Step();
  }
  // Resolves a path below the object named Canvas that has no parent; a nested object of the same
  // name is passed over. Returns null when there is no such canvas or nothing lies at the path, so
  // callers that dereference the result rely on the path existing.
  tv::GameObject* Find(const std::string& path) {
    tv::GameObject* canvas = nullptr;
    for (auto* c : tv::AllComponents())
      if (c->gameObject().name == "Canvas" && !c->gameObject().parent()) canvas = &c->gameObject();
    return canvas ? canvas->Find(path) : nullptr;
  }
  // Answers with a marker text when the object or its text component is missing, so a wrong path
  // fails a comparison with a readable message instead of passing for an empty label.
  std::string TextAt(const std::string& path) {
    tv::GameObject* o = Find(path);
    tv::Text* t = o ? o->GetComponent<tv::Text>() : nullptr;
    return t ? t->text : "<none>";
  }

  tv::SeededRandom seeded{1};
  tv::Runtime runtime;
};

TEST_F(GameScenesTest, BootSceneHoldsTheResolutionCapAndASwitcher) {
  Open(kBootSceneName);
  EXPECT_TRUE(tv::FindObjectOfType<OptionManager>());
  EXPECT_TRUE(SceneLoader::current);
}

TEST_F(GameScenesTest, BattleSceneManagersComeAliveInTheirOrder) {
  Open(kGameSceneName);
  ASSERT_TRUE(LanguageMgr::current && PlayDataManager::current && GameDataManager::current && PowerManager::current);
  // Creation indices stand for the order in which the managers came into being: language, play
  // data, game data, then power.
  const auto order = [](tv::Component* c) { return c->gameObject().creationIndex(); };
  EXPECT_LT(order(LanguageMgr::current.Get()), order(PlayDataManager::current.Get()));
  EXPECT_LT(order(PlayDataManager::current.Get()), order(GameDataManager::current.Get()));
  EXPECT_LT(order(GameDataManager::current.Get()), order(PowerManager::current.Get()));
  ASSERT_TRUE(TopUI::current);
  // The figure on the top bar is the one the power manager computed.
  EXPECT_EQ(TextAt("TopUI/PowerText"), tv::text::FormatDouble(PowerManager::current->CalcPower()));
}

TEST_F(GameScenesTest, BattleSceneShowsTheShellAsAPlayerSeesIt) {
  SecurityPrefs::SetString("UserID", "Ann");
  Open(kGameSceneName);
  EXPECT_EQ(TextAt("TopUI/LevelText"), "Lv.1");
  EXPECT_EQ(TextAt("TopUI/IDText"), "Ann");
  EXPECT_EQ(TextAt("TopUI/RankingText"), "[POLLIK]");
  EXPECT_EQ(TextAt("TopUI/PowerLabel"), "Combat power");
  EXPECT_EQ(TextAt("TopUI/ExpText"), "EXP 6.6667%");
  const char* menu[] = {"Growth", "Weapon", "Skill", "Shop", "Reward", "Dungeon", "Mission Pass", "Artifact", "Friends", "Ranking"};
  // Entries are fetched by index, and the same index picks the expected label from the menu array,
  // so the array must keep the order of the buttons.
  for (int i = 0; i < 10; ++i) {
    tv::GameObject* entry = Find("BottomBtn/MenuBtn" + std::to_string(i));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->activeSelf(), i == 0) << i;  // a new player has only the first entry
  }
  // Hidden labels get their text when first shown.
  for (int i = 0; i < 10; ++i) Find("BottomBtn/MenuBtn" + std::to_string(i))->SetActive(true);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(TextAt("BottomBtn/MenuBtn" + std::to_string(i) + "/Label"), menu[i]);
  EXPECT_EQ(TextAt("BottomBtn/LockMainBtnImage/NameText"), "Weapon");
  EXPECT_EQ(ObjSoundPlayer::current->GamePlaySound.size(), 8u);
  ASSERT_TRUE(BGMPlayer::current);
  // The first stage's start restarts the music, which comes back a second later.
  runtime.RunFor(1.1);
  EXPECT_TRUE(BGMPlayer::current->GetComponent<tv::AudioSource>()->isPlaying());
  // rfind with position 0 can only match at the start, so this is a prefix test: the hit points
  // after "HP " are left open.
  EXPECT_EQ(StatusLine().rfind("Gold 0  Gems 0  Clover 0  Lv.1  Stage 0  (normal)  Kills 0  HP ", 0), 0u) << StatusLine();
  EXPECT_EQ(TextAt("SubMsgPar/InfoMsg"), "You have connected to the server.");
}

// Every component of type T in the open scene, shown or hidden, with its object's path.
template <class T>
std::vector<std::pair<const T*, std::string>> EveryInScene() {
  std::set<const tv::GameObject*> roots;  // the roots of what is shown; hidden windows are under them
  for (tv::Component* c : tv::AllComponents()) {
    const tv::GameObject* root = &c->gameObject();
    while (root->parent()) root = root->parent();
    roots.insert(root);
  }
  std::vector<std::pair<const T*, std::string>> found;
  for (const tv::GameObject* root : roots) {
    for (const T* component : root->template GetComponentsInChildren<T>(true)) {
      std::string path = component->gameObject().name;
      for (const tv::GameObject* up = component->gameObject().parent(); up; up = up->parent()) path = up->name + "/" + path;
      found.emplace_back(component, std::move(path));
    }
  }
  return found;
}

// A text laid out at size 0 shows nothing: every text of the battle scene, shown now or later,
// is drawn at a readable size.
TEST_F(GameScenesTest, EveryTextOfTheBattleSceneHasAReadableSize) {
  Open(kGameSceneName);
  const auto texts = EveryInScene<tv::Text>();
  for (const auto& [text, path] : texts) EXPECT_GE(text->fontSize, 10.0f) << path;
  EXPECT_GT(texts.size(), 500u);
}

// A piece laid out at no place cannot be seen or pressed, nor one of no size: every piece of the
// battle scene's screens has a place on the canvas, and every picture, text and button a size
// (the parents that stack toasts and lines grow with what they hold).
TEST_F(GameScenesTest, EveryPieceOfTheBattleScenesScreensHasAPlaceAndASize) {
  Open(kGameSceneName);
  const auto pieces = EveryInScene<tv::RectTransform>();
  for (const auto& [rect, path] : pieces) {
    const tv::Vector2 at = rect->anchoredPosition();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y)) << path;
    const tv::GameObject& o = rect->gameObject();
    if (!o.GetComponent<tv::Image>() && !o.GetComponent<tv::Text>() && !o.GetComponent<tv::Button>()) continue;
    EXPECT_TRUE(std::isfinite(rect->width()) && rect->width() > 0.0f) << path;
    EXPECT_TRUE(std::isfinite(rect->height()) && rect->height() > 0.0f) << path;
  }
  EXPECT_GT(pieces.size(), 1000u);
}

// A laid-out rectangle: around its object's place on the canvas (`onCanvas`) or in its parent.
struct Box {
  float left, right, bottom, top;
};
Box BoxOf(const tv::GameObject& o, const tv::RectTransform& rect, bool onCanvas) {
  const tv::Vector3 at = onCanvas ? o.transform().position() : o.transform().localPosition;
  const tv::Vector3 scale = onCanvas ? o.transform().lossyScale() : o.transform().localScale;
  const float halfWidth = std::fabs(rect.width() * scale.x) * 0.5f;
  const float halfHeight = std::fabs(rect.height() * scale.y) * 0.5f;
  return {at.x - halfWidth, at.x + halfWidth, at.y - halfHeight, at.y + halfHeight};
}

// A button laid out off the screen cannot be pressed: every button of the battle scene, shown
// now or later, lies on the canvas.
TEST_F(GameScenesTest, EveryButtonOfTheBattleSceneLiesOnTheScreen) {
  Open(kGameSceneName);
  const auto buttons = EveryInScene<tv::Button>();
  const float halfWidth = scene_build::kCanvasWidth * 0.5f, halfHeight = scene_build::kCanvasHeight * 0.5f;
  for (const auto& [button, path] : buttons) {
    const tv::GameObject& o = button->gameObject();
    const tv::RectTransform* rect = o.GetComponent<tv::RectTransform>();
    if (!rect || !o.parent()) continue;  // not laid out on the canvas
    const Box box = BoxOf(o, *rect, true);
    EXPECT_TRUE(box.left >= -halfWidth && box.right <= halfWidth && box.bottom >= -halfHeight && box.top <= halfHeight)
        << path << " spans " << box.left << ".." << box.right << " x " << box.bottom << ".." << box.top;
  }
  EXPECT_GT(buttons.size(), 200u);
}

// A window's title heads the window: it lies inside the window's rectangle, not above it.
TEST_F(GameScenesTest, EveryTitleLiesInsideItsWindow) {
  Open(kGameSceneName);
  int titles = 0;
  for (const auto& [text, path] : EveryInScene<tv::Text>()) {
    const tv::GameObject& o = text->gameObject();
    const tv::RectTransform* rect = o.GetComponent<tv::RectTransform>();
    const tv::RectTransform* window = o.parent() ? o.parent()->GetComponent<tv::RectTransform>() : nullptr;
    if (o.name != "Title" || !rect || !window) continue;
    ++titles;
    const Box box = BoxOf(o, *rect, false);
    const float halfWidth = window->width() * 0.5f, halfHeight = window->height() * 0.5f;
    EXPECT_TRUE(box.left >= -halfWidth && box.right <= halfWidth && box.bottom >= -halfHeight && box.top <= halfHeight)
        << path << " spans " << box.left << ".." << box.right << " x " << box.bottom << ".." << box.top;
  }
  EXPECT_GT(titles, 10);
}

// Numbered buttons of one parent (a row of tabs, a grid of products or slots) stand side by side:
// two that overlap would hide one under the other, and a press would land on one for both.
TEST_F(GameScenesTest, NumberedButtonsOfOneParentDoNotOverlap) {
  Open(kGameSceneName);
  std::map<std::pair<const tv::GameObject*, std::string>, std::vector<std::pair<Box, std::string>>> families;
  for (const auto& [button, path] : EveryInScene<tv::Button>()) {
    const tv::GameObject& o = button->gameObject();
    const size_t digits = o.name.find_last_not_of("0123456789") + 1;
    const tv::RectTransform* rect = o.GetComponent<tv::RectTransform>();
    if (digits == o.name.size() || digits == 0 || !rect || !o.parent()) continue;
    families[{o.parent(), o.name.substr(0, digits)}].emplace_back(BoxOf(o, *rect, false), path);
  }
  int pairs = 0;
  for (const auto& [family, boxes] : families) {
    for (size_t i = 0; i < boxes.size(); ++i) {
      for (size_t j = i + 1; j < boxes.size(); ++j, ++pairs) {
        const Box& a = boxes[i].first;
        const Box& b = boxes[j].first;
        const bool overlap = a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
        EXPECT_FALSE(overlap) << boxes[i].second << " and " << boxes[j].second;
      }
    }
  }
  EXPECT_GT(pairs, 100);
}

// A picture, sound or template the scene names but the content lacks shows as nothing: the
// battle scene and its first seconds of play find every resource they ask for.
TEST_F(GameScenesTest, TheBattleSceneFindsEveryResourceItUses) {
  tv::Resources::ResetMissingReports();
  tv::LogCapture log;
  Open(kGameSceneName);
  runtime.RunFor(3.0);
  for (const tv::LogRecord& record : log.Records())
    EXPECT_EQ(record.text.find("Resource not found"), std::string::npos) << record.text;
}

TEST_F(GameScenesTest, RewardToastsStackUnderTheToastParent) {
  Open(kGameSceneName);
  ASSERT_TRUE(SystemMsgMgr::current);
  // The amount 123456 is expected as its first four digits and a letter, both in the message and
  // on the item slot.
  SystemMsgMgr::current->MsgActive(SystemMsgMgr::current->ResourceGetMsg(1, 123456.0));
  SystemMsgMgr::current->AddMsg("Complete!");
  tv::GameObject* rows = Find("MsgPar");
  ASSERT_EQ(rows->children().size(), 2u);
  EXPECT_EQ(TextAt("MsgPar/SystemMsg/MsgText"), "gold x1234b Get");
  EXPECT_EQ(TextAt("MsgPar/SystemMsg/ItemSlot/PriceText"), "x1234b");
  EXPECT_EQ(Find("MsgPar/SystemMsg/ItemSlot/Icon")->GetComponent<tv::Image>()->spritePath(), "UI/Resource/1");
  runtime.Step();  // the stack lays its rows out from the top down
  // The earlier toast is child 0 and must have the greater y, which puts it above the later one.
  EXPECT_GT(rows->children()[0]->transform().localPosition.y, rows->children()[1]->transform().localPosition.y);
  // 256 steps are enough for both toasts to run out and remove themselves from the parent.
  for (int i = 0; i < 4 * 64; ++i) runtime.Step();
  EXPECT_TRUE(rows->children().empty());
}

TEST_F(GameScenesTest, FailureBoxShowsItsTextUntilTapped) {
  Open(kGameSceneName);
  LobbyMsg::current->OnTextMsg("Failed to connect server");
  tv::GameObject* box = Find("Msgbtn");
  ASSERT_TRUE(box->activeSelf());
  EXPECT_EQ(TextAt("Msgbtn/msgtex"), "Failed to connect server");
  // The click takes effect at once, so the box can be checked without another step.
  tv::Input::Click(*box->GetComponent<tv::Button>());
  EXPECT_FALSE(box->activeSelf());
}

TEST_F(GameScenesTest, MenuOpensItsWindowAndTheBackKeyClosesIt) {
  SecurityPrefs::SetDouble("RedGem", 1500.0);
  Open(kGameSceneName);
  tv::Input::Click(*Find("BottomBtn/MenuBtn0")->GetComponent<tv::Button>());
  tv::GameObject* growth = Find("Window0");
  ASSERT_TRUE(growth->activeSelf());
  EXPECT_EQ(TextAt("Window0/Title"), "Growth");
  EXPECT_EQ(TextAt("Window0/RedGemText"), "1500");
  // Unlike a click, a key press is followed by a step before its effect is checked. The first
  // press closes the open window; the second finds none open and brings up the settings instead.
  tv::Input::PressBack();
  runtime.Step();
  EXPECT_FALSE(growth->activeSelf());
  tv::Input::PressBack();
  runtime.Step();
  EXPECT_TRUE(Find("OptionWindow")->activeSelf());
  EXPECT_EQ(TextAt("OptionWindow/Title"), "Settings");
}

TEST_F(GameScenesTest, GrowthPurchaseRaisesTheCombatPowerOnTheTopBar) {
  SecurityPrefs::SetDouble("Gold", 100.0);
  Open(kGameSceneName);
  tv::Input::Click(*Find("BottomBtn/MenuBtn0")->GetComponent<tv::Button>());
  const std::string row = "Window0/StateUpgrade/GoldStateButton0";
  ASSERT_TRUE(Find(row)->activeInHierarchy());
  EXPECT_EQ(TextAt(row + "/TitleText"), "Basic Damage");
  // A figure that does not parse counts as -1, so an unreadable text after the purchase cannot
  // pass as a rise.
  const double before = tv::text::ParseDouble(TextAt("TopUI/PowerText")).value_or(-1);
  tv::Input::Click(*Find(row + "/BuyBtn")->GetComponent<tv::Button>());
  EXPECT_EQ(TextAt(row + "/LevelText"), "Lv.2");
  // The first upgrade, from level 1 to 2, costs 1 gold: 100 - 1 = 99.
  EXPECT_EQ(TextAt("TopUI/GoldText"), "99");
  EXPECT_GT(tv::text::ParseDouble(TextAt("TopUI/PowerText")).value_or(-1), before);
  // The other progression pages sit in the reward and artifact windows.
  EXPECT_TRUE(Find("Window4/AchievementsWindow"));
  // Both pages are found although their windows were not opened here: the lookup also reaches
  // inactive objects, and only their presence is checked.
  EXPECT_TRUE(Find("Window7/RelicsWindow/RelicsB/BtsPar2/RelicsStateButton25"));
}

TEST_F(GameScenesTest, FoldButtonShowsTheOptionButtons) {
  Open(kGameSceneName);
  tv::Input::Click(*Find("BottomBtn/FoldBtn")->GetComponent<tv::Button>());
  EXPECT_FALSE(Find("BottomBtn/MenuBtn0")->activeSelf());
  EXPECT_TRUE(Find("BottomBtn/SettingsBtn")->activeSelf());
  EXPECT_EQ(TextAt("BottomBtn/QuitBtn/Label"), "Quit Game");
  tv::Input::Click(*Find("BottomBtn/QuitBtn")->GetComponent<tv::Button>());
  EXPECT_EQ(TextAt("QuitWindow/Question"), "Quit Game?");
  // The quit request is a flag on the device, not on the scene. Clearing it first proves that the
  // Yes button raised it, and clearing it again at the end keeps it from reaching later tests.
  tv::Device::ClearQuitRequest();
  tv::Input::Click(*Find("QuitWindow/YesBtn")->GetComponent<tv::Button>());
  EXPECT_TRUE(tv::Device::QuitRequested());
  tv::Device::ClearQuitRequest();
}

TEST_F(GameScenesTest, OptionsWindowSwitchesMusicAndSetsItsVolume) {
  Open(kGameSceneName);
  runtime.RunFor(1.1);  // the first stage's start restarts the music a second later
  tv::AudioSource* music = BGMPlayer::current->GetComponent<tv::AudioSource>();
  ASSERT_TRUE(music->isPlaying());
  Find("OptionWindow")->SetActive(true);
  EXPECT_EQ(TextAt("OptionWindow/MusicLabel"), "BGM");
  tv::Input::Click(*Find("OptionWindow/MusicToggle")->GetComponent<tv::Button>());
  // The stored value is 1 when the music is switched off; a missing value reads as 0, with which
  // the music played above. The toggle's ActiveObj likewise shows in the off state.
  EXPECT_EQ(SecurityPrefs::GetInt("SoundBGOn", 0), 1);
  EXPECT_TRUE(music->isPaused());
  EXPECT_TRUE(Find("OptionWindow/MusicToggle/ActiveObj")->activeSelf());

  tv::Input::SetValue(*Find("OptionWindow/SoundVolume/BSlider")->GetComponent<tv::Slider>(), 0.3f);
  // The volume is kept in the plain preferences, while the on/off switch is read through
  // SecurityPrefs.
  EXPECT_FLOAT_EQ(tv::Prefs().GetFloat("BVolume", -1.0f), 0.3f);
  EXPECT_FLOAT_EQ(music->volume(), 0.3f);
  tv::Input::SetValue(*Find("OptionWindow/SoundVolume/ESlider")->GetComponent<tv::Slider>(), 0.5f);
  EXPECT_FLOAT_EQ(ObjSoundPlayer::current->GetEvolume(), 0.5f);

  // The stored switch holds in the next battle scene.
  Open(kGameSceneName);
  // The source is looked up afresh through BGMPlayer::current, since the music pointer was taken
  // from the scene opened before.
  EXPECT_FALSE(BGMPlayer::current->GetComponent<tv::AudioSource>()->isPlaying());
  EXPECT_FLOAT_EQ(BGMPlayer::current->GetComponent<tv::AudioSource>()->volume(), 0.3f);
}

// The same setup with a Korean device language, handed to the base constructor so that it holds
// before a scene opens.
class KoreanGameScenesTest : public GameScenesTest {
 protected:
  KoreanGameScenesTest() : GameScenesTest(tv::SystemLanguage::Korean) {}
};

TEST_F(KoreanGameScenesTest, LabelsFollowTheDeviceLanguage) {
  // The stored rank 2 must appear in the ranking label with its Korean suffix.
  SecurityPrefs::SetInt("STRANK", 2);
  Open(kGameSceneName);
  EXPECT_EQ(TextAt("TopUI/RankingText"), "[2위]");
  EXPECT_EQ(TextAt("BottomBtn/MenuBtn0/Label"), "성장");
  EXPECT_EQ(TextAt("BottomBtn/LockMainBtnImage/NameText"), "무기");
}

// Uses a bare runtime without the fixture: no scene is opened, and the status line must come back
// empty instead of failing on absent managers.
TEST(StatusLineTest, EmptyWithoutABattleScene) {
  tv::Runtime runtime;
  EXPECT_EQ(StatusLine(), "");
}

}  // namespace
