// Obstacle fading: what stands between the hero and the camera turns see-through for a frame,
// and is solid again the frame after it stops hiding the hero.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "game/battle/CamFollow.h"
#include "game/battle/MapFiles.h"
#include "game/battle/ObjectAlphaManager.h"
#include "BattleTestWorld.h"

namespace {

// The fixture builds a small scene in which blocks lie on, beside or behind the line from the hero
// to the camera rig, and the tests step the world and look at what the manager did to them. A fade
// shows as a swapped shared material on a block with a renderer, or as deactivated children on a
// group without one. Each step first restores what the step before had faded and then fades what
// is in the way now, so a test moves the hero and steps again to see the restore.
class ObjectAlphaTest : public ::testing::Test {
 protected:
  ObjectAlphaTest() {
    // The layer is given its name before any block is put on it, since the fade selects obstacles
    // by that layer.
    tv::LayerMask::Define(kColLayer, kColLayerName);
    hero = tv::GameObject::Create("Hero");
    hero->SetTag("Player");
    rig = tv::GameObject::Create("CamRig");
    rig->transform().SetPosition({0.0f, 2.0f, -10.0f});
    rig->AddComponent<CamFollow>();
    // The line from the hero at the origin to the rig rises 0.2 per unit back.
    nearBlock = Block("Near", {0.0f, 0.6f, -3.0f});
    farBlock = Block("Far", {0.0f, 1.2f, -6.0f});
    twoColliders = Block("Twice", {0.0f, 1.0f, -5.0f});
    // A second collider on the same object lets one query meet it twice.
    twoColliders->AddComponent<tv::BoxCollider>(tv::Vector3{0.5f, 0.5f, 0.5f});
    aside = Block("Aside", {5.0f, 0.6f, -3.0f});
    otherLayer = Block("OtherLayer", {0.0f, 0.8f, -4.0f});
    // This block stands on the line too, at 0.8 up and 4 back, so only its layer can keep it
    // solid.
    otherLayer->layer = 0;
    group = tv::GameObject::Create("Bush");
    group->layer = kColLayer;
    group->transform().SetPosition({0.0f, 1.6f, -8.0f});
    group->AddComponent<tv::BoxCollider>(tv::Vector3{2.0f, 1.0f, 2.0f});
    // The renderers sit on the children and the parent has none, which leads the manager to hide
    // the parts instead of swapping a material.
    for (int i = 0; i < 2; ++i) tv::GameObject::Create("Part", group)->AddComponent<tv::MeshRenderer>(solid);

    manager = tv::GameObject::Create("ObjectAlphaManager")->AddComponent<ObjectAlphaManager>();
    manager->TransparentShader = seeThrough;
  }

  tv::GameObject* Block(const char* name, tv::Vector3 at) {
    tv::GameObject* o = tv::GameObject::Create(name);
    o->layer = kColLayer;
    o->transform().SetPosition(at);
    o->AddComponent<tv::MeshRenderer>(solid);
    o->AddComponent<tv::BoxCollider>();
    return o;
  }
  // Compares by the shared material itself, so a test can tell whether the very same object was
  // put back.
  static const std::shared_ptr<tv::Material>& MaterialOf(const tv::GameObject* o) {
    return o->GetComponent<tv::MeshRenderer>()->sharedMaterial();
  }
  // True only when no part is hidden, so one inactive child makes it false.
  bool PartsShown() const {
    for (const tv::GameObject* part : group->children())
      if (!part->activeSelf()) return false;
    return true;
  }

  // Must stay the first member: members are destroyed in reverse order, so the world outlives the
  // materials declared after it.
  battletest::World world;
  std::shared_ptr<tv::Material> solid = tv::Material::Create("Rock");
  std::shared_ptr<tv::Material> seeThrough = tv::Material::Create("SeeThrough");
  tv::GameObject *hero, *rig, *nearBlock, *farBlock, *twoColliders, *aside, *otherLayer, *group;
  ObjectAlphaManager* manager;
};

TEST_F(ObjectAlphaTest, EveryObstacleOnTheLineFadesAndIsRestoredWhenTheHeroMovesAway) {
  world.Step();
  EXPECT_EQ(MaterialOf(nearBlock), seeThrough);
  EXPECT_EQ(MaterialOf(farBlock), seeThrough);
  EXPECT_EQ(MaterialOf(twoColliders), seeThrough);
  EXPECT_FALSE(PartsShown()) << "a group without a renderer has its parts hidden";
  EXPECT_EQ(MaterialOf(aside), solid);
  EXPECT_EQ(MaterialOf(otherLayer), solid) << "only the layer \"Col\" fades";

  world.Step();  // still in the way: faded again after the restore at the frame's start
  EXPECT_EQ(MaterialOf(nearBlock), seeThrough);

  // From here the line to the rig passes x = 14 at the near block's depth and x = 4 at the
  // group's, clear of everything in the scene.
  hero->transform().SetPosition({20.0f, 0.0f, 0.0f});
  world.Step();
  EXPECT_EQ(MaterialOf(nearBlock), solid);
  EXPECT_EQ(MaterialOf(farBlock), solid);
  // A second record made after the swap would hold the see-through material as the original, and
  // the block would never turn solid again.
  EXPECT_EQ(MaterialOf(twoColliders), solid) << "an obstacle met twice is remembered once";
  EXPECT_TRUE(PartsShown());
}

TEST_F(ObjectAlphaTest, ARemovedObstacleIsSkippedOnRestore) {
  world.Step();
  // The block was faded in the step before, so the manager still remembers it. The restore has to
  // pass over it and go on to the far block.
  tv::Destroy(nearBlock);
  hero->transform().SetPosition({20.0f, 0.0f, 0.0f});
  world.Step();
  world.Step();
  EXPECT_EQ(MaterialOf(farBlock), solid);
}

}  // namespace
