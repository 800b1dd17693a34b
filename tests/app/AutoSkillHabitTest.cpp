// The player's auto-skill habit in the real game scene: it leaves auto-skill alone while it is
// on, and turns it back on through the pad's auto button after it went off.
#include <gtest/gtest.h>

#include <random>

#include "app/AutoSkillHabit.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/battle/SkillPadGroup.h"
#include "game/scenes/GameScenes.h"
#include "platform/device/Device.h"
#include "platform/prefs/PrefStore.h"

namespace {

class AutoSkillHabitTest : public ::testing::Test {
 protected:
  AutoSkillHabitTest() {
    tv::Prefs().DeleteAll();
    tv::Device::SetSystemLanguage(tv::SystemLanguage::English);
    RegisterGameScenes();
    tv::SceneManager::LoadScene(kGameSceneName);
    runtime.Step();
    runtime.Step();
  }
  ~AutoSkillHabitTest() override {
    tv::Device::ClearSystemLanguageOverride();
    tv::Prefs().DeleteAll();
  }

  // Frames of play with the habit watching; how often it pressed.
  int Play(double seconds) {
    int presses = 0;
    for (int i = 0; i < static_cast<int>(seconds * 64.0); ++i) {
      runtime.Step();
      if (habit.Tick(tv::Time::unscaledTimeAsDouble())) ++presses;
    }
    return presses;
  }

  tv::Runtime runtime;
  std::mt19937_64 random{11};
  tolvarin::AutoSkillHabit habit{random};
};

TEST_F(AutoSkillHabitTest, LeavesAutoSkillOnAndTurnsItBackOnAfterItStopped) {
  ASSERT_TRUE(SkillPadGroup::current);
  ASSERT_TRUE(SkillPadGroup::current->IsSkillAuto) << "on from the pad's first frame";
  EXPECT_EQ(Play(5.0), 0);

  SkillPadGroup::current->AutoStop();  // as when the hero stops or an arena duel begins
  EXPECT_EQ(Play(4.0), 1);
  EXPECT_TRUE(SkillPadGroup::current->IsSkillAuto);
  EXPECT_EQ(Play(3.0), 0);
}

}  // namespace
