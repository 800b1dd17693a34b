// Text files of the data folder by path: loaded once, registered content, and paths that would
// leave the data folder.
#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/resources/TextAsset.h"

namespace {

// The second load must return the very same asset, not an equal one, which shows that the file was
// not read again. Registering text under the same path then replaces the cached file content.
TEST(TextAssetTest, LoadsAFileOfTheDataFolderOnceAndRegisteredTextWins) {
  tv::TextAssets::Clear();
  const auto map = tv::Resources::Load<tv::TextAsset>("anim/camera_rig.json");
  ASSERT_NE(map, nullptr);
  EXPECT_NE(map->text.find("\"camera_rig\""), std::string::npos);
  EXPECT_EQ(tv::Resources::Load<tv::TextAsset>("anim/camera_rig.json"), map) << "cached";

  tv::TextAssets::Register("anim/camera_rig.json", "replaced");
  EXPECT_EQ(tv::Resources::Load<tv::TextAsset>("anim/camera_rig.json")->text, "replaced");
  // Drops the replacement so that later loads of this path do not get it.
  tv::TextAssets::Clear();
}

TEST(TextAssetTest, MissingFilesAndPathsOutsideTheDataFolderGiveNothing) {
  tv::Resources::ResetMissingReports();
  tv::LogCapture log;
  // The paths cover a file that is absent, a direct step up, a climb out after first entering a
  // folder, an absolute path, and an empty one. An absolute path needs its own case because
  // joining it to a folder discards the folder.
  for (const char* path : {"no/such/file.json", "../CMakeLists.txt", "anim/../../CMakeLists.txt", "/etc/hostname", ""}) {
    EXPECT_EQ(tv::Resources::Load<tv::TextAsset>(path), nullptr) << path;
  }
  EXPECT_TRUE(log.Contains("Resource not found: no/such/file.json"));
  // A repeated miss still returns null but adds no second log line.
  EXPECT_EQ(tv::Resources::Load<tv::TextAsset>("no/such/file.json"), nullptr);
  EXPECT_EQ(log.Count("no/such/file.json"), 1) << "one line per missing path";
}

}  // namespace
