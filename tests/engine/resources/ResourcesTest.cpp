/*
 * Checks how resource paths are resolved and how typed loads answer for known and missing paths.
 * The data folder comes from an environment variable if set, otherwise from a built-in location.
 * Sprites, clips and templates are found in static registries that outlive a single test, so the
 * load test clears them before and after use.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/resources/AudioClip.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"

namespace {

TEST(DataPath, EnvironmentOverridesTheBuiltInFolder) {
  const char* old = std::getenv("TOLVARIN_DATA_DIR");
  // The text is copied because changing the environment may invalidate the pointer from getenv.
  // Afterwards the old pointer is only tested for null, to choose between restoring and unsetting.
  const std::string saved = old ? old : "";
  ::unsetenv("TOLVARIN_DATA_DIR");
  const auto builtIn = tv::Resources::DataPath("anim/hero.json");
  EXPECT_TRUE(std::filesystem::exists(builtIn)) << builtIn;  // the source tree's data folder
  ::setenv("TOLVARIN_DATA_DIR", "/tmp/tolvarin-data", 1);
  // The new value takes effect on the next call, so the folder is not fixed at first use.
  EXPECT_EQ(tv::Resources::DataPath("anim/hero.json"), std::filesystem::path("/tmp/tolvarin-data/anim/hero.json"));
  EXPECT_EQ(tv::Resources::DataPath(), std::filesystem::path("/tmp/tolvarin-data"));
  if (old)
    ::setenv("TOLVARIN_DATA_DIR", saved.c_str(), 1);
  else
    ::unsetenv("TOLVARIN_DATA_DIR");
}

TEST(TypedLoads, KnownPathsLoadAndMissingOnesAreAbsentAndLoggedOnce) {
  tv::Runtime rt;
  // Paths already reported are remembered across tests. Without this reset an earlier report could
  // suppress the line counted below.
  tv::Resources::ResetMissingReports();
  tv::Sprites::Clear();
  tv::AudioClips::Clear();
  tv::Templates::Clear();
  tv::Sprites::Register("EquipIcon/0/3", 32, 32);
  tv::AudioClips::Register("SOUND/POP", 0.3f);
  tv::Templates::Register("Monster/1", [](tv::GameObject& root) { root.SetTag("Enemy"); });

  EXPECT_EQ(tv::Resources::Load<tv::Sprite>("EquipIcon/0/3")->width, 32);
  EXPECT_FLOAT_EQ(tv::Resources::Load<tv::AudioClip>("SOUND/POP")->length, 0.3f);
  auto monster = tv::Resources::Load<tv::TemplateRef>("Monster/1");
  ASSERT_TRUE(monster.has_value());
  // Instantiating runs the registered builder on the new object, which is where the Enemy tag
  // comes from.
  EXPECT_TRUE(monster->Instantiate({1, 0, 0})->CompareTag("Enemy"));

  tv::LogCapture log;
  // Three rounds over the same paths show that every load still fails while each path is logged a
  // single time.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(tv::Resources::Load<tv::Sprite>("EquipIcon/9/9"), nullptr);
    EXPECT_EQ(tv::Resources::Load<tv::AudioClip>("BGM/7"), nullptr);
    EXPECT_FALSE(tv::Resources::Load<tv::TemplateRef>("Monster/99").has_value());
  }
  EXPECT_EQ(log.Count("Resource not found: EquipIcon/9/9"), 1);
  EXPECT_EQ(log.Count("Resource not found: BGM/7"), 1);
  EXPECT_EQ(log.Count("Resource not found: Monster/99"), 1);
  tv::Sprites::Clear();
  tv::AudioClips::Clear();
  tv::Templates::Clear();
}

}  // namespace
