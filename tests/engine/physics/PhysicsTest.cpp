#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"

namespace {

struct Contacts : tv::Component {
  std::map<std::string, int> stays;
  void OnTriggerStay(tv::Collider& other) override { ++stays[other.gameObject().name]; }
};

tv::GameObject* Ball(const char* name, tv::Vector3 at, float radius, bool trigger) {
  auto* o = tv::GameObject::Create(name);
  o->transform().SetPosition(at);
  o->AddComponent<tv::SphereCollider>(radius)->isTrigger = trigger;
  o->AddComponent<Contacts>();
  return o;
}

TEST(TriggerStay, EveryFrameToBothObjectsWhileTheyOverlap) {
  tv::Runtime rt;
  auto* rig = Ball("rig", {0, 0, 0}, 0.5f, true);
  auto* wall = Ball("wall", {0.9f, 0, 0}, 0.5f, false);
  auto* far = Ball("far", {5, 0, 0}, 0.5f, false);
  auto* solid = Ball("solid", {0.9f, 0.1f, 0}, 0.5f, false);  // touches wall, but neither is a trigger
  rt.Step();
  rt.Step();
  EXPECT_EQ(rig->GetComponent<Contacts>()->stays["wall"], 2);
  EXPECT_EQ(wall->GetComponent<Contacts>()->stays["rig"], 2);
  EXPECT_EQ(wall->GetComponent<Contacts>()->stays.count("solid"), 0u);
  EXPECT_TRUE(far->GetComponent<Contacts>()->stays.empty());
  EXPECT_EQ(solid->GetComponent<Contacts>()->stays["rig"], 2);
  wall->transform().SetPosition({3, 0, 0});
  rt.Step();
  EXPECT_EQ(rig->GetComponent<Contacts>()->stays["wall"], 2);
}

TEST(TriggerStay, HiddenDisabledOrDestroyedCollidersGiveNoContact) {
  tv::Runtime rt;
  auto* rig = Ball("rig", {0, 0, 0}, 1.0f, true);
  auto* a = Ball("a", {0.5f, 0, 0}, 0.5f, false);
  auto* b = Ball("b", {-0.5f, 0, 0}, 0.5f, false);
  auto* c = Ball("c", {0, 0.5f, 0}, 0.5f, false);
  a->SetActive(false);
  b->GetComponent<tv::SphereCollider>()->SetEnabled(false);
  // The first contact destroys the other ball before its own turn comes.
  struct Destroyer : tv::Component {
    tv::GameObject* victim = nullptr;
    void OnTriggerStay(tv::Collider&) override { tv::Destroy(victim); }
  };
  rig->AddComponent<Destroyer>()->victim = c;
  rt.Step();
  auto& stays = rig->GetComponent<Contacts>()->stays;
  EXPECT_EQ(stays.count("a") + stays.count("b"), 0u);
  rt.Step();
  EXPECT_LE(stays["c"], 1);
}

TEST(TriggerStay, TurnedBoxesOverlapByTheirTrueShape) {
  tv::Runtime rt;
  auto* rig = Ball("rig", {0, 0, 0}, 0.1f, true);
  auto* plank = tv::GameObject::Create("plank");
  plank->AddComponent<tv::BoxCollider>(tv::Vector3{4, 0.2f, 0.2f});
  plank->transform().SetPosition({1.2f, 1.2f, 0});
  rt.Step();
  EXPECT_EQ(rig->GetComponent<Contacts>()->stays.count("plank"), 0u);
  plank->transform().SetEulerAngles({0, 0, 45});  // now its long side passes the origin
  rt.Step();
  EXPECT_EQ(rig->GetComponent<Contacts>()->stays["plank"], 1);
}

TEST(RaycastAll, EveryHitOnTheMaskNearestFirst) {
  tv::Runtime rt;
  tv::LayerMask::Define(9, "Col");
  const int col = tv::LayerMask::NameToLayer("Col");
  ASSERT_EQ(col, 9);
  auto make = [&](const char* name, float x, int layer, bool box) {
    auto* o = tv::GameObject::Create(name);
    o->layer = layer;
    o->transform().SetPosition({x, 0, 0});
    if (box)
      o->AddComponent<tv::BoxCollider>();
    else
      o->AddComponent<tv::SphereCollider>(0.5f);
    return o;
  };
  make("near", 3, col, true);
  make("far", 8, col, false);
  make("other", 5, 0, false);
  make("behind", -4, col, false);
  make("container", 0, col, true);  // the ray starts inside it: not reported

  const auto hits = tv::Physics::RaycastAll({0, 0, 0}, {2, 0, 0}, std::numeric_limits<float>::infinity(),
                                            tv::LayerMask::GetMask({"Col"}));
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider->gameObject().name, "near");
  EXPECT_FLOAT_EQ(hits[0].distance, 2.5f);
  EXPECT_EQ(hits[0].normal, (tv::Vector3{-1, 0, 0}));
  EXPECT_EQ(hits[1].collider->gameObject().name, "far");
  EXPECT_FLOAT_EQ(hits[1].point.x, 7.5f);

  EXPECT_EQ(tv::Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 6.0f, tv::LayerMask::GetMask({"Col"})).size(), 1u);
  EXPECT_EQ(tv::Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100.0f, tv::LayerMask::GetMask({"Default"})).size(), 1u);
  EXPECT_TRUE(tv::Physics::RaycastAll({0, 0, 0}, {0, 0, 0}).empty());
  EXPECT_EQ(tv::LayerMask::GetMask({"NoSuchLayer"}), 0);
}

TEST(RaycastAll, TriggersCanBeLeftOut) {
  tv::Runtime rt;
  auto* zone = tv::GameObject::Create("zone");
  zone->transform().SetPosition({0, 0, 5});
  zone->AddComponent<tv::SphereCollider>(1.0f)->isTrigger = true;
  EXPECT_EQ(tv::Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 1u);
  EXPECT_TRUE(tv::Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, tv::LayerMask::kAllLayers, false).empty());
}

}  // namespace
