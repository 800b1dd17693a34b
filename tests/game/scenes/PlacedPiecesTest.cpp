// The small pieces the battle scene places where a player meets them: the quest locks over the
// later dungeon tabs, the ranking window's camera switch and its lock while the ranking server
// cannot answer, the costume panel's camera swap, and the effects of a cast skill.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "game/battle/CamFollow.h"
#include "game/battle/ObjectSpawner.h"
#include "game/battle/StageUIInfo.h"
#include "game/meta/SkinShop.h"
#include "game/scenes/GameScenes.h"
#include "game/state/SecurityPrefs.h"
#include "platform/device/Device.h"
#include "platform/prefs/PrefStore.h"

namespace {

// Starts each test with empty preferences, English labels and registered scene builders. Tests
// that depend on saved progress write it before calling OpenGame.
class PlacedPiecesTest : public ::testing::Test {
 protected:
  PlacedPiecesTest() {
    tv::Prefs().DeleteAll();
    tv::Device::SetSystemLanguage(tv::SystemLanguage::English);
    RegisterGameScenes();
  }
  ~PlacedPiecesTest() override { tv::Device::ClearSystemLanguageOverride(); }

  void OpenGame() {
    tv::SceneManager::LoadScene(kGameSceneName);
    runtime.Step();
  }
  // Returns the first parentless object named Canvas, or null before a scene is open.
  static tv::GameObject* Canvas() {
    for (auto* c : tv::AllComponents())
      if (c->gameObject().name == "Canvas" && !c->gameObject().parent()) return &c->gameObject();
    return nullptr;
  }
  static tv::GameObject* Find(const std::string& path) {
    tv::GameObject* canvas = Canvas();
    return canvas ? canvas->Find(path) : nullptr;
  }
  // True only if the object exists and it and its parents are active. A piece inside a closed
  // window therefore counts as not shown, which is why the tests open the window first.
  static bool Shown(const std::string& path) {
    tv::GameObject* o = Find(path);
    return o && o->activeInHierarchy();
  }

  tv::Runtime runtime;
};

TEST_F(PlacedPiecesTest, LaterDungeonTabsLieUnderALockUntilTheirQuest) {
  struct Case {
    int quest;
    bool soulLocked;
    bool demonLocked;
  };
  // The pairs sit on both sides of each threshold: quest 37 still locks the soul tab and 38 frees
  // it; 67 still locks the demon tab and 68 frees it.
  const Case cases[] = {{30, true, true}, {37, true, true}, {38, false, true}, {67, false, true}, {68, false, false}};
  for (const Case& c : cases) {
    // Each round begins from empty preferences, so nothing saved by the previous scene mixes with
    // the quest set here.
    tv::Prefs().DeleteAll();
    SecurityPrefs::SetInt("QuestId", c.quest);
    OpenGame();
    Find("Window5")->SetActive(true);
    EXPECT_EQ(Shown("Window5/SoulTabBtn/QuestLock"), c.soulLocked) << c.quest;
    EXPECT_EQ(Shown("Window5/DemonTabBtn/QuestLock"), c.demonLocked) << c.quest;
    // The other two tabs have no lock object at all, as opposed to a hidden one.
    EXPECT_EQ(Find("Window5/FlowTabBtn/QuestLock"), nullptr);
    EXPECT_EQ(Find("Window5/PVPTabBtn/QuestLock"), nullptr);
    if (c.soulLocked) {
      EXPECT_EQ(Find("Window5/SoulTabBtn/QuestLock/LockText")->GetComponent<tv::Text>()->text,
                "20. Challenge the tower of the soul.");
    }
  }
}

TEST_F(PlacedPiecesTest, TheRankingWindowHidesTheStageAndLocksWhileItsServerCannotAnswer) {
  OpenGame();
  ASSERT_TRUE(CamFollow::current);
  tv::Camera* camera = CamFollow::current->MainCam.Get();
  ASSERT_NE(camera, nullptr);
  ASSERT_TRUE(camera->enabled());

  tv::GameObject* window = Find("Window9");
  window->SetActive(true);
  runtime.Step();
  EXPECT_FALSE(camera->enabled());
  // No ranking server here: the lock covers the lists, its button comes after its delay.
  EXPECT_TRUE(Shown("Window9/ConnectLock"));
  EXPECT_FALSE(Shown("Window9/ConnectLock/ReConnectBtn"));
  // Runs just past the button's delay; the lock itself must still be there, now with the reconnect
  // button on it.
  runtime.RunFor(10.1);
  EXPECT_TRUE(Shown("Window9/ConnectLock"));
  EXPECT_TRUE(Shown("Window9/ConnectLock/ReConnectBtn"));
  EXPECT_EQ(Find("Window9/ConnectLock/LockText")->GetComponent<tv::Text>()->text.rfind("Failed to connect server", 0), 0u);

  window->SetActive(false);
  // Closing the window gives the camera back at once, with no step in between.
  EXPECT_TRUE(camera->enabled());
}

TEST_F(PlacedPiecesTest, TheCostumePanelSwapsTheCameraTargetsWhileItShows) {
  OpenGame();
  auto shops = tv::FindObjectsOfType<SkinShop>();
  ASSERT_TRUE(shops.empty()) << "the panel starts hidden";
  tv::GameObject* preview = nullptr;
  tv::GameObject* stage = nullptr;
  // The type search above yields nothing while the panel is hidden, so the component is taken from
  // the list that includes hidden ones. Its first target is the preview, its second the stage.
  for (tv::Component* c : tv::Runtime::Current().LiveComponentsIncludingHidden())
    if (auto* swap = dynamic_cast<SkinShop*>(c)) {
      preview = swap->CamTarget[0].Get();
      stage = swap->CamTarget[1].Get();
    }
  ASSERT_TRUE(preview && stage);
  tv::GameObject* panel = Find("Window1/EquipScreen/CostumePanel");
  // The parents are opened from the outside in, so that the panel becomes active in the hierarchy
  // when its own flag is set. The targets must then swap without a step.
  Find("Window1")->SetActive(true);
  Find("Window1/EquipScreen")->SetActive(true);
  panel->SetActive(true);
  EXPECT_TRUE(preview->activeSelf());
  EXPECT_FALSE(stage->activeSelf());
  panel->SetActive(false);
  EXPECT_FALSE(preview->activeSelf());
  EXPECT_TRUE(stage->activeSelf());
}

TEST_F(PlacedPiecesTest, ACastSkillsEffectsGoBeforeTheSkillAndTheStreakFliesAhead) {
  OpenGame();
  tv::GameObject* skill = tv::Templates::Instantiate("Skill/Obj/0");
  ASSERT_NE(skill, nullptr);
  tv::GameObject* streak = skill->Find("Streak");
  ASSERT_TRUE(skill->Find("CastFlash") && streak);
  // Handles are kept because these objects are destroyed while the skill lives on: a handle then
  // tests false, whereas a raw pointer would dangle.
  const tv::Handle<tv::GameObject> flash = skill->Find("CastFlash")->handle();
  const tv::Handle<tv::GameObject> streakRef = streak->handle();
  runtime.RunFor(0.25);
  ASSERT_TRUE(streakRef);
  // After 0.25 seconds the streak should have gone about 6 × 0.25 = 1.5 units, so 1.0 leaves room
  // for the step length.
  EXPECT_GT(streak->transform().position().z, 1.0f);  // 6 units a second along the skill's forward
  runtime.RunFor(0.3);
  // 0.55 seconds after the cast both effects are gone, while the skill object itself is still
  // active.
  EXPECT_FALSE(flash);
  EXPECT_FALSE(streakRef);
  EXPECT_TRUE(skill->activeInHierarchy());

  tv::GameObject* blastSkill = tv::Templates::Instantiate("Skill/Obj/2");
  ASSERT_NE(blastSkill, nullptr);
  EXPECT_FLOAT_EQ(blastSkill->Find("HitPoint/Blast")->transform().localScale.x, 1.5f);
}

TEST(SmallOperations, MonsterSizeAndDungeonHitPointsByLevel) {
  tv::Runtime runtime;
  struct Case {
    int level;
    float size;
  };
  // The expected sizes fit 0.8 plus a tenth of the level's last digit, as in level 15: 0.8 + 0.5 =
  // 1.3. Levels ending in 0, level 0 included, take 2.7 instead.
  for (const Case& c : {Case{0, 2.7f}, Case{1, 0.9f}, Case{9, 1.7f}, Case{10, 2.7f}, Case{15, 1.3f}, Case{20, 2.7f}}) {
    tv::Prefs().DeleteAll();
    SecurityPrefs::SetInt("StageLelvel", c.level);
    EXPECT_FLOAT_EQ(StageUIInfo::GetMonSize(), c.size) << c.level;
  }
  // The three figures fit 20n³ + 50n for level n: level 2 gives 160 + 100 = 260, and level 10
  // gives 20000 + 500 = 20500.
  EXPECT_DOUBLE_EQ(ObjectSpawner::DungeonCalcHp(1), 70.0);
  EXPECT_DOUBLE_EQ(ObjectSpawner::DungeonCalcHp(2), 260.0);
  EXPECT_DOUBLE_EQ(ObjectSpawner::DungeonCalcHp(10), 20500.0);
}

// CatSetting activates the model at the index, hides the others and returns that model's animator.
// Index 3 is one past the three models made here: it returns null and leaves every model hidden.
TEST(SmallOperations, CatSettingShowsExactlyTheModelAsked) {
  tv::Runtime runtime;
  auto* models = tv::GameObject::Create("Preview")->AddComponent<CatEquip>();
  for (int i = 0; i < 3; ++i) {
    tv::GameObject* model = tv::GameObject::Create("Model", &models->gameObject());
    model->AddComponent<tv::Animator>();
    models->obj.push_back(model->handle());
  }
  EXPECT_EQ(models->CatSetting(1), models->obj[1]->GetComponent<tv::Animator>());
  EXPECT_FALSE(models->obj[0]->activeSelf());
  EXPECT_TRUE(models->obj[1]->activeSelf());
  EXPECT_FALSE(models->obj[2]->activeSelf());
  EXPECT_EQ(models->CatSetting(3), nullptr);
  for (const auto& model : models->obj) EXPECT_FALSE(model->activeSelf());
}

}  // namespace
