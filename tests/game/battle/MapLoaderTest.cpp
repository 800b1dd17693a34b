// Maps: the theme per saved stage level, the fixed demon map, the cover's timing, and the map
// files under data/maps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "base/Log.h"
#include "engine/core/Templates.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "game/battle/MapFiles.h"
#include "game/battle/MapLoader.h"
#include "game/state/SecurityPrefs.h"
#include "BattleTestWorld.h"

namespace {

constexpr tv::Color kWarm{1.0f, 0.96f, 0.83f, 1.0f};
constexpr tv::Color kCold{0.7f, 0.8f, 0.8f, 1.0f};
// A colour that no theme uses. The light starts with it, so a change that failed to set the light
// would show.
constexpr tv::Color kUntouched{0.1f, 0.2f, 0.3f, 1.0f};

// Stand-in map templates whose single child names the path they were made from.
void RegisterNamedMaps() {
  // The demon map belongs to no theme, so its path is added by hand next to the ones built from
  // the theme table.
  std::vector<std::string> paths = {"Map/199"};
  for (const MapTheme& theme : kMapThemes)
    for (int n = 0; n < kMapsPerTheme; ++n) paths.push_back(theme.folder + std::to_string(n));
  // The lambda holds its own copy of the path, because the template is built long after this loop
  // and its list are gone.
  for (const std::string& path : paths)
    tv::Templates::Register(path, [path](tv::GameObject& root) { tv::GameObject::Create(path, &root); });
}

// A missing or childless map gives "none", so a failed change shows up as a readable mismatch and
// not as a crash.
std::string MadeFrom(const tv::GameObject* map) {
  return map && !map->children().empty() ? map->children().front()->name : std::string("none");
}

class MapLoaderTest : public ::testing::Test {
 protected:
  MapLoaderTest() {
    RegisterNamedMaps();
    cover = tv::GameObject::Create("OpenAnim");
    cover->SetActive(false);
    auto* scene = tv::GameObject::Create("MapLoader");
    light = scene->AddComponent<tv::Light>();
    light->color = kUntouched;
    sky = scene->AddComponent<tv::Skybox>();
    loader = scene->AddComponent<MapLoader>();
    loader->OpenAnim = cover->handle();
    loader->MapLight = light->handle<tv::Light>();
    loader->m_skyBox = sky->handle<tv::Skybox>();
    loader->SkyBoxList = {tv::Material::Create("SkyA"), tv::Material::Create("SkyB")};
  }
  ~MapLoaderTest() override { tv::Templates::Clear(); }

  // One map change at a stored stage level (written raw, so that negative levels are possible),
  // with the sky and the map number drawn as given.
  void Change(int storedLevel, int mapIndex, int skyPick = 0, int mapPick = 0) {
    // The key has to match the one the loader reads letter for letter, spelling included.
    SecurityPrefs::SetInt("StageLelvel", storedLevel);
    // The sky is drawn before the map number, so the picks must be queued in this order.
    world.random.PushInt(skyPick);
    world.random.PushInt(mapPick);
    loader->OnRefresh(mapIndex);
    // Long enough for the whole change: the map is swapped after 0.5 s and the cover goes 1 s
    // later.
    world.RunSeconds(1.6);
  }

  battletest::World world;
  tv::GameObject* cover = nullptr;
  tv::Light* light = nullptr;
  tv::Skybox* sky = nullptr;
  MapLoader* loader = nullptr;
};

// The theme is the level divided by 5, modulo 4, both truncating towards zero: 33 / 5 = 6 and 6 %
// 4 = 2, Winter. So -3 gives 0 and -20 gives -4 % 4 = 0, both Forest.
TEST_F(MapLoaderTest, ThemeFollowsTheSavedStageLevelInBlocksOfFive) {
  struct Case {
    int level;
    int pick;
    std::string map;
    tv::Color light;
  };
  const std::vector<Case> cases = {
      {0, 0, "Map/Forest/0", kWarm},  {4, 5, "Map/Forest/5", kWarm},   {7, 2, "Map/Desert/2", kWarm},
      {12, 3, "Map/Winter/3", kCold}, {19, 1, "Map/Fire/1", kCold},    {20, 4, "Map/Forest/4", kWarm},
      {33, 0, "Map/Winter/0", kCold}, {-3, 2, "Map/Forest/2", kWarm},  {-20, 0, "Map/Forest/0", kWarm},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("stage level " + std::to_string(c.level));
    Change(c.level, -1, 0, c.pick);
    EXPECT_EQ(MadeFrom(loader->Mapobj.Get()), c.map);
    EXPECT_EQ(light->color, c.light);
  }
}

TEST_F(MapLoaderTest, ANewMapReplacesTheOldOneAndTheSkyIsDrawnFromTheList) {
  Change(0, -1, 1, 0);
  // A handle empties when its object is destroyed, which is how the test sees below that the old
  // map has gone.
  const tv::Handle<tv::GameObject> first = loader->Mapobj;
  ASSERT_TRUE(first);
  EXPECT_EQ(sky->material, loader->SkyBoxList[1]);
  Change(7, -1, 0, 1);
  EXPECT_FALSE(first);
  EXPECT_EQ(MadeFrom(loader->Mapobj.Get()), "Map/Desert/1");
  EXPECT_EQ(sky->material, loader->SkyBoxList[0]);
}

TEST_F(MapLoaderTest, TheDemonMapIsFixedAndLeavesTheLightAsTheLastThemeSetIt) {
  // Level 12 is Winter, which turns the light cold. The demon map that follows sets no light of
  // its own, so this colour must remain.
  Change(12, -1);
  Change(12, kDemonMapNumber);
  EXPECT_EQ(MadeFrom(loader->Mapobj.Get()), "Map/199");
  EXPECT_EQ(light->color, kCold);
}

TEST_F(MapLoaderTest, ANegativeThemeKeepsTheMapInPlace) {
  Change(7, -1, 0, 3);
  const tv::Handle<tv::GameObject> kept = loader->Mapobj;
  ASSERT_TRUE(kept);
  // -5 / 5 = -1 and -1 % 4 = -1, which is no theme. The Desert map and its warm light stay, yet
  // the cover still has to be lifted at the end.
  Change(-5, -1);
  EXPECT_TRUE(kept) << "not destroyed";
  EXPECT_EQ(loader->Mapobj.Get(), kept.Get());
  EXPECT_EQ(light->color, kWarm);
  EXPECT_FALSE(cover->activeSelf());
}

// At 64 frames a second the map appears on frame 32 and the cover goes on frame 96. The step
// before each change checks that it does not come a frame early. The picks are not scripted here,
// so only the presence of a map is tested.
TEST_F(MapLoaderTest, TheCoverStandsFromTheCallUntilOneAndAHalfSecondsLater) {
  SecurityPrefs::SetInt("StageLelvel", 0);
  loader->OnRefresh(-1);
  EXPECT_TRUE(cover->activeSelf());
  world.Step(31);
  EXPECT_EQ(loader->Mapobj.Get(), nullptr);
  world.Step();  // half a second in
  EXPECT_NE(loader->Mapobj.Get(), nullptr);
  world.Step(63);
  EXPECT_TRUE(cover->activeSelf());
  world.Step();  // a second after the change
  EXPECT_FALSE(cover->activeSelf());
}

TEST_F(MapLoaderTest, AnEmptySkyListIsLoggedAndTheMapStillChanges) {
  tv::LogCapture log;
  // With no sky to choose from, the loader must log it and carry on to the map; stopping there
  // would leave the stage without one.
  loader->SkyBoxList.clear();
  Change(0, -1);
  EXPECT_TRUE(log.Contains("no sky"));
  EXPECT_NE(loader->Mapobj.Get(), nullptr);
}

TEST(MapFilesTest, EveryShippedMapBuildsObstaclesOnTheFadingLayer) {
  battletest::World world;
  tv::LogCapture log;
  RegisterMapTemplates();
  std::vector<std::string> paths = {"Map/199"};
  for (const MapTheme& theme : kMapThemes)
    for (int n = 0; n < kMapsPerTheme; ++n) paths.push_back(theme.folder + std::to_string(n));
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    tv::GameObject* map = tv::Templates::Instantiate(path);
    ASSERT_NE(map, nullptr);
    EXPECT_GE(map->children().size(), 8u);
    for (const tv::GameObject* piece : map->children()) {
      EXPECT_EQ(piece->layer, kColLayer);
      EXPECT_NE(piece->GetComponent<tv::Collider>(), nullptr);
      // The map stands at the origin, where the hero starts too, so a piece's distance from the
      // origin is its distance from the hero. It is measured to the piece's centre.
      const float reach = piece->transform().position().magnitude();
      EXPECT_GT(reach, 4.0f) << piece->name << " stands on the hero's start";
    }
    tv::Destroy(map);
  }
  // The constant and the layer's name are kept in two places, and code may look the layer up by
  // either, so they have to agree.
  EXPECT_EQ(tv::LayerMask::NameToLayer("Col"), kColLayer);
  // A piece left out of a map would be logged, so an empty log means that every piece of every
  // file was read.
  EXPECT_TRUE(log.Records().empty());
  tv::Templates::Clear();
}

TEST(MapFilesTest, MalformedPiecesAreLoggedAndLeftOutAndAnythingElseIsNoMap) {
  battletest::World world;
  tv::LogCapture log;
  tv::GameObject* root = tv::GameObject::Create("Map");
  // Four entries are bad: a position with two numbers, a group whose child has text for a
  // position, a negative radius, and a bare 17. A bad child takes its whole group with it and is
  // logged once. Tree and Bush remain.
  const char* text = R"({"pieces": [
      {"name": "Tree", "tag": "Tree", "position": [9, 1, 0], "scale": [1, 2, 1]},
      {"name": "Bad", "position": [1, 2]},
      {"name": "Bush", "tag": "Bush", "position": [-9, 0, 0], "radius": 1.5,
       "children": [{"name": "Part", "tag": "Bush", "position": [0.5, 0.4, 0]}]},
      {"name": "BadGroup", "tag": "Bush", "children": [{"position": "here"}]},
      {"name": "NoReach", "tag": "Bush", "radius": -1, "children": []},
      17]})";
  EXPECT_TRUE(BuildMapFromText(*root, text, "test"));
  ASSERT_EQ(root->children().size(), 2u);
  const tv::GameObject* tree = root->children()[0];
  EXPECT_NE(tree->GetComponent<tv::MeshRenderer>(), nullptr);
  const tv::GameObject* bush = root->children()[1];
  // A piece with children is only a holder and draws nothing itself; its parts carry the meshes.
  EXPECT_EQ(bush->GetComponent<tv::MeshRenderer>(), nullptr);
  ASSERT_EQ(bush->children().size(), 1u);
  EXPECT_NE(bush->children()[0]->GetComponent<tv::MeshRenderer>(), nullptr);
  EXPECT_EQ(log.Count("is malformed and left out"), 4);

  // In turn: empty text, a list at the top, pieces that are not a list, and an object that is
  // never closed. Each must fail as a whole and leave its fresh root without children.
  for (const char* notAMap : {"", "[1, 2]", "{\"pieces\": 3}", "{\"name\": \"x\""}) {
    tv::GameObject* other = tv::GameObject::Create("Other");
    EXPECT_FALSE(BuildMapFromText(*other, notAMap, "broken")) << notAMap;
    EXPECT_TRUE(other->children().empty());
  }
}

}  // namespace
