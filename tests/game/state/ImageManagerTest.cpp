// Icon lookup: resource paths, the fallbacks for missing icons, and the scene arrays' bounds.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "game/state/ImageManager.h"

namespace {

using SpriteRef = ImageManager::SpriteRef;

// Asks ImageManager for icons against a sprite registry that holds just five paths, so a request
// either hits one of them or has to fall back. The fixture fills the registry, creates the manager
// on a GameObject and loads its scene arrays by hand; the tests then compare the path of the
// returned sprite or read captured log lines. The registry and the record of missing resources are
// reached through static calls and not owned by the fixture, so they are cleared before the
// manager exists.
SpriteRef MakeSprite(const char* path) { return std::make_shared<tv::Sprite>(tv::Sprite{path, 8, 8}); }

class ImageManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tv::Sprites::Clear();
    // Misses in some icon families are reported once, so a report left over from an earlier test
    // would swallow the line counted here.
    tv::Resources::ResetMissingReports();
    for (const char* path : {"EquipIcon/2/17", "SkillIcon/19", "RelicsIcon/0", "Pet/Icon/27", "Grade/SS"})
      tv::Sprites::Register(path);
    images = tv::GameObject::Create("Images")->AddComponent<ImageManager>();
    images->NullImage = MakeSprite("null");
    for (int i = 0; i < 12; ++i) images->GoldImage.push_back(MakeSprite("gold"));
    // Slot 6 needs a path of its own, because a missing pet icon falls back to this slot and must
    // be told from plain gold.
    images->GoldImage[6] = MakeSprite("soulstone");
    images->SkinImageArray = {MakeSprite("skin0"), MakeSprite("skin1")};
  }
  void TearDown() override { tv::Sprites::Clear(); }

  tv::Runtime runtime;
  ImageManager* images = nullptr;
};

TEST_F(ImageManagerTest, IconsByPathAndTheirFallbacks) {
  struct Case {
    SpriteRef got;
    const char* path;
  };
  const std::vector<Case> cases = {
      {images->GetEquipImage(2, 17), "EquipIcon/2/17"},
      {images->GetEquipImage(2, 18), "null"},
      {images->GetSkillImage(19), "SkillIcon/19"},
      {images->GetSkillImage(3), "null"},
      {images->GetRelicsImage(0), "RelicsIcon/0"},
      {images->GetRelicsImage(25), "null"},
      {images->GetPetImage(27), "Pet/Icon/27"},
      {images->GetPetImage(3), "soulstone"},
      {images->GetGradeFrameImage("SS"), "Grade/SS"},
      {images->GetSkinImageSprite(1), "skin1"},
      {images->GetSkinImageSprite(2), "skin0"},
      {images->GetSkinImageSprite(-1), "skin0"},
      {images->GetGoldImage(6), "soulstone"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.got) << c.path;
    EXPECT_EQ(c.got->path, c.path);
  }
  // Grade frames have no placeholder: a missing one comes back null, so callers have to test for
  // it.
  EXPECT_FALSE(images->GetGradeFrameImage("SSS"));
}

TEST_F(ImageManagerTest, IndexOutsideASceneArrayGivesThePlaceholderAndALogLine) {
  tv::LogCapture log;
  EXPECT_EQ(images->GetGoldImage(12)->path, "null");
  EXPECT_EQ(images->GetGoldImage(-1)->path, "null");
  // The fixture leaves the item array empty, so even index 0 is out of range.
  EXPECT_EQ(images->GetItemImage(0)->path, "null");
  EXPECT_TRUE(log.Contains("ImageManager: no resource icon 12"));
}

TEST_F(ImageManagerTest, IconFamiliesWithoutPicturesAreReportedOnceEach) {
  tv::LogCapture log;
  for (int i = 0; i < 3; ++i) {
    images->GetEquipImage(i, 5);
    images->GetSkillImage(i);
    images->GetPetImage(i);
    images->GetGradeFrameImage(i == 0 ? "A" : "B");
  }
  for (const char* family : {"EquipIcon/", "SkillIcon/", "Pet/Icon/", "Grade/"}) {
    SCOPED_TRACE(family);
    EXPECT_EQ(log.Count(std::string("Resource not found: ") + family + "... (reported once for the whole family)"), 1);
    // The bare prefix matches any line of the family, so a count of 1 shows that no line for a
    // single path was logged beside the family's.
    EXPECT_EQ(log.Count(std::string("Resource not found: ") + family), 1);
  }
  // Relic icons are not such a family: each missing one is its own line.
  images->GetRelicsImage(7);
  images->GetRelicsImage(8);
  EXPECT_TRUE(log.Contains("Resource not found: RelicsIcon/7"));
  EXPECT_TRUE(log.Contains("Resource not found: RelicsIcon/8"));
}

TEST_F(ImageManagerTest, AnEmptyPetSlotShowsTheSoulStoneWithoutALookup) {
  tv::LogCapture log;
  EXPECT_EQ(images->GetPetImage(-1)->path, "soulstone");
  EXPECT_FALSE(log.Contains("Pet/Icon"));
}

TEST_F(ImageManagerTest, SecondManagerLogsAndLeavesTheFirst) {
  tv::LogCapture log;
  tv::GameObject::Create("Second")->AddComponent<ImageManager>();
  EXPECT_TRUE(log.Contains("Not Single ImageManager"));
  EXPECT_EQ(ImageManager::current.Get(), images);
}

}  // namespace
