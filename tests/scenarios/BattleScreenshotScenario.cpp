// A normal stage of the battle scene photographed with the developer screenshot tool: the PNG
// shows the map, the hero, its pets and the monsters as the follow camera sees them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/raster/TopDownRenderer.h"
#include "engine/render/Camera.h"
#include "game/battle/CamFollow.h"
#include "game/battle/MapLoader.h"
#include "game/battle/PetManager.h"
#include "game/scenes/GameScenes.h"
#include "game/shell/Screencapture.h"
#include "game/state/PlayDataManager.h"
#include "platform/device/Device.h"
#include "platform/image/Png.h"
#include "platform/prefs/PrefStore.h"

namespace {

// Reads in binary mode, so the bytes can be compared one for one with an encoded PNG. A file that
// can't be opened gives an empty vector, not an error.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts the pixels that match a colour exactly in all three channels; a blended or shaded pixel
// doesn't count. Each float channel is scaled to a byte and rounded, so 0.5 becomes 127.5 and then
// 128. Pixels are three bytes apart, and an incomplete triple at the end is ignored.
int PixelsOf(const tv::RgbImage& image, tv::Color c) {
  const auto ch = [](float v) { return static_cast<std::uint8_t>(std::lround(v * 255.0f)); };
  int count = 0;
  for (size_t i = 0; i + 2 < image.pixels.size(); i += 3)
    if (image.pixels[i] == ch(c.r) && image.pixels[i + 1] == ch(c.g) && image.pixels[i + 2] == ch(c.b)) ++count;
  return count;
}

class BattleScreenshotScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder.
    folder = std::filesystem::path(::testing::TempDir()) / ("tolvarin_shot_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(tv::Prefs().Open(folder / "prefs.db"));
    tv::Device::SetDataFolder(folder);
    tv::Device::SetSystemLanguage(tv::SystemLanguage::English);
    tv::Display::SetSize(720, 1280);
    RegisterGameScenes();
  }
  void TearDown() override {
    // The runtime goes first, while the preference store and the folder its objects were using are
    // still there.
    runtime.reset();
    tv::Prefs().CloseWithoutSave();
    tv::Prefs().DeleteAll();
    tv::Device::ClearSystemLanguageOverride();
    std::filesystem::remove_all(folder);
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) runtime->Step(tv::Runtime::kDefaultStep);
  }

  std::filesystem::path folder;
  std::unique_ptr<tv::Runtime> runtime = std::make_unique<tv::Runtime>();
};

TEST_F(BattleScreenshotScenario, ANormalStageShowsTheMapTheHeroItsPetsAndTheMonsters) {
  tv::SceneManager::LoadScene(kGameSceneName);
  Step(1);
  // Three pets equipped, as the pet screen would leave them.
  for (int slot = 0; slot < 3; ++slot) PlayDataManager::SetEquipPet(slot, slot);
  ASSERT_TRUE(PetManager::current);
  PetManager::current->PetSpawn();
  Step(64 * 8);  // the map is in, monsters have come

  // The rig follows a point on the hero, from behind and above.
  ASSERT_TRUE(CamFollow::current && CamFollow::current->target);
  // The camera's target is a child object of the hero, so the hero itself is the target's parent.
  const tv::GameObject* hero = CamFollow::current->target->parent();
  ASSERT_NE(hero, nullptr);
  EXPECT_TRUE(hero->CompareTag("Player"));
  const tv::Vector3 eye = CamFollow::current->transform().position();
  EXPECT_LT(eye.z, hero->transform().position().z);
  EXPECT_GT(eye.y, hero->transform().position().y + 1.0f);

  auto* capture = tv::FindObjectOfType<Screencapture>();
  ASSERT_NE(capture, nullptr);
  ASSERT_TRUE(capture->camera);
  EXPECT_EQ(capture->camera.Get(), CamFollow::current->MainCam.Get()) << "the follow camera takes the shots";
  // Index 0 is written as 1.png, in the ScreenShot folder under the data folder chosen in SetUp.
  ASSERT_TRUE(capture->Capture(0));
  const std::filesystem::path shot = folder / "ScreenShot" / "1.png";
  ASSERT_TRUE(std::filesystem::exists(shot));

  // The file is the picture of this very frame.
  const tv::RgbImage picture = tv::RenderTopDown(*capture->camera, capture->resWidth, capture->resHeight);
  const std::vector<std::uint8_t> bytes = ReadFile(shot);
  // No frame is stepped between the capture and this second rendering, so the scene is unchanged
  // and the bytes must be equal. A Step in between could move something and break the match.
  EXPECT_EQ(bytes, tv::EncodePng(picture));
  // TearDown deletes the test's folder, so a copy is left in the working directory; overwriting
  // lets the test run there again.
  std::filesystem::copy_file(shot, "battle_screenshot.png", std::filesystem::copy_options::overwrite_existing);

  EXPECT_GT(PixelsOf(picture, tv::TagColor("Player")), 20) << "the hero";
  EXPECT_GT(PixelsOf(picture, tv::TagColor("Enemy")), 20) << "monsters";
  EXPECT_GT(PixelsOf(picture, tv::TagColor("Untagged")), 20) << "pets";
  MapLoader* maps = tv::FindObjectOfType<MapLoader>();
  ASSERT_TRUE(maps && maps->Mapobj);
  // A set, because pieces can share a tag: two pieces with one tag covering 30 pixels would
  // otherwise be counted as 60 and pass the limit of 50.
  std::set<std::string> mapTags;
  for (const tv::GameObject* piece : maps->Mapobj->children()) mapTags.insert(piece->tag());
  ASSERT_FALSE(mapTags.empty());
  int mapPixels = 0;
  for (const std::string& tag : mapTags) mapPixels += PixelsOf(picture, tv::TagColor(tag));
  EXPECT_GT(mapPixels, 50) << "the map's obstacles";
}

}  // namespace
