// The player's nickname habit in the real game scene: at the quest that asks for a name it types
// one of its own names, registers and confirms it, keeping its hands in the windows meanwhile;
// a window the player never sees is left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>

#include "app/NameHabit.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/scenes/GameScenes.h"
#include "game/state/PlayDataManager.h"
#include "game/state/SecurityPrefs.h"
#include "platform/device/Device.h"
#include "platform/prefs/PrefStore.h"

namespace {

class NameHabitTest : public ::testing::Test {
 protected:
  NameHabitTest() {
    tv::Prefs().DeleteAll();
    tv::Device::SetSystemLanguage(tv::SystemLanguage::English);
    RegisterGameScenes();
  }
  ~NameHabitTest() override {
    tv::Device::ClearSystemLanguageOverride();
    tv::Prefs().DeleteAll();
  }
  void OpenGameScene(int quest) {
    SecurityPrefs::SetInt("QuestId", quest);
    tv::SceneManager::LoadScene(kGameSceneName);
    runtime.Step();
    runtime.Step();
  }
  // Frames of play with the habit watching; in how many its hands were in the windows.
  int Play(double seconds) {
    int busy = 0;
    for (int i = 0; i < static_cast<int>(seconds * 64.0); ++i) {
      runtime.Step();
      if (habit.Tick(tv::Time::unscaledTimeAsDouble())) ++busy;
    }
    return busy;
  }

  tv::Runtime runtime;
  std::mt19937_64 random{5};
  tolvarin::NameHabit habit{random};
};

TEST_F(NameHabitTest, RegistersOneOfItsNamesWhenTheWindowAsks) {
  OpenGameScene(18);
  EXPECT_GT(Play(15.0), 0);
  const std::string name = PlayDataManager::GetUserName();
  const auto& names = tolvarin::NameHabit::kNames;
  EXPECT_NE(std::find(std::begin(names), std::end(names), name), std::end(names)) << name;
  for (std::string_view n : names) EXPECT_LE(n.size(), 149u);
  EXPECT_EQ(Play(2.0), 0) << "the window is gone: hands off";
}

TEST_F(NameHabitTest, BeforeTheNicknameQuestTheNameStaysUnset) {
  OpenGameScene(17);
  EXPECT_EQ(Play(10.0), 0);
  EXPECT_EQ(PlayDataManager::GetUserName(), "?");
}

}  // namespace
