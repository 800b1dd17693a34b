// The player's shop habit while the quest chain points at a box: it keeps its gems for that box,
// even while they would buy a cheaper one, and buys it, through its pointer, once they cover it.
#include <gtest/gtest.h>

#include <random>

#include "app/ShopHabit.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/scenes/GameScenes.h"
#include "game/state/PlayDataManager.h"
#include "game/state/SecurityPrefs.h"
#include "platform/device/Device.h"
#include "platform/prefs/PrefStore.h"

namespace {

using PDM = PlayDataManager;

constexpr int kSkillDrawQuest = 42;  // its pointers lead to the first skill box (200 gems)
constexpr int kEquipDraws = 6;
constexpr int kSkillDraws = 12;

TEST(ShopHabitTest, KeepsItsGemsForTheBoxTheQuestPointsAt) {
  tv::Prefs().DeleteAll();
  tv::Device::SetSystemLanguage(tv::SystemLanguage::English);
  RegisterGameScenes();
  SecurityPrefs::SetInt("QuestId", kSkillDrawQuest);
  SecurityPrefs::SetInt("Gem", 150);
  PDM::FirstAllDataSet();
  PDM::SetUserName("Tester");  // named already: the name window would lie over the shop
  tv::Runtime runtime;
  tv::SceneManager::LoadScene(kGameSceneName);
  std::mt19937_64 random{7};
  tolvarin::ShopHabit habit{random};
  const auto play = [&](double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 64.0); ++i) {
      runtime.Step();
      habit.Tick(tv::Time::unscaledTimeAsDouble());
    }
  };

  play(90.0);  // past the habit's first visits to the shop
  EXPECT_EQ(PDM::GetGem(), 150) << "no weapon box bought with the gems kept for the skill box";
  EXPECT_EQ(PDM::GetAchievements(kEquipDraws), 0);

  ASSERT_TRUE(PDM::AddGem(50));
  play(90.0);
  EXPECT_GT(PDM::GetAchievements(kSkillDraws), 0) << "the pointed box was bought";
  EXPECT_EQ(PDM::GetAchievements(kEquipDraws), 0);
  tv::Device::ClearSystemLanguageOverride();
}

}  // namespace
