/*
 * Checks trigger contacts and raycasts through small scenes of balls and boxes. Contacts are
 * worked out during Step: overlapping pairs count when at least one side is a trigger, and each
 * listening side is told about the other's collider. Contacts components tally these calls by the
 * other object's name, so object names must differ within a test. Raycasts need no Step and query
 * the colliders as they stand.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"

namespace {

struct Contacts : tv::Component {
  std::map<std::string, int> stays;
  // A name not seen before starts from 0, so absence from the map means no contact at all.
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
  // The centres are 0.9 apart and the radii add up to 1.0, so they overlap in both frames.
  EXPECT_EQ(rig->GetComponent<Contacts>()->stays["wall"], 2);
  EXPECT_EQ(wall->GetComponent<Contacts>()->stays["rig"], 2);
  // Uses count and not the index operator, which would insert the missing entry.
  EXPECT_EQ(wall->GetComponent<Contacts>()->stays.count("solid"), 0u);
  EXPECT_TRUE(far->GetComponent<Contacts>()->stays.empty());
  EXPECT_EQ(solid->GetComponent<Contacts>()->stays["rig"], 2);
  wall->transform().SetPosition({3, 0, 0});
  rt.Step();
  // Still 2: the wall was moved away before the third frame, and contacts follow the new position
  // at once.
  EXPECT_EQ(rig->GetComponent<Contacts>()->stays["wall"], 2);
}

TEST(TriggerStay, HiddenDisabledOrDestroyedCollidersGiveNoContact) {
  tv::Runtime rt;
  auto* rig = Ball("rig", {0, 0, 0}, 1.0f, true);
  auto* a = Ball("a", {0.5f, 0, 0}, 0.5f, false);
  auto* b = Ball("b", {-0.5f, 0, 0}, 0.5f, false);
  auto* c = Ball("c", {0, 0.5f, 0}, 0.5f, false);
  a->SetActive(false);
  // Only the collider is turned off here, while a is hidden as a whole object. Either is enough to
  // stop contacts.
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
  // Whether c is heard once or not at all depends on its place in the pair order, so both pass. A
  // second contact would mean that a destroyed collider still counted.
  EXPECT_LE(stays["c"], 1);
}

TEST(TriggerStay, TurnedBoxesOverlapByTheirTrueShape) {
  tv::Runtime rt;
  auto* rig = Ball("rig", {0, 0, 0}, 0.1f, true);
  auto* plank = tv::GameObject::Create("plank");
  plank->AddComponent<tv::BoxCollider>(tv::Vector3{4, 0.2f, 0.2f});
  plank->transform().SetPosition({1.2f, 1.2f, 0});
  rt.Step();
  // Lying flat, the plank's underside is at y = 1.1, and the ball reaches only 0.1.
  EXPECT_EQ(rig->GetComponent<Contacts>()->stays.count("plank"), 0u);
  // The centre is about 1.70 from the origin. Turned by 45 degrees, the plank points at it with a
  // half length of 2, so it reaches past the ball.
  plank->transform().SetEulerAngles({0, 0, 45});  // now its long side passes the origin
  rt.Step();
  EXPECT_EQ(rig->GetComponent<Contacts>()->stays["plank"], 1);
}

// A ball with a collider and nothing that listens to its contacts.
tv::GameObject* SilentBall(const char* name, tv::Vector3 at, float radius, bool trigger) {
  auto* o = tv::GameObject::Create(name);
  o->transform().SetPosition(at);
  o->AddComponent<tv::SphereCollider>(radius)->isTrigger = trigger;
  return o;
}

TEST(TriggerStay, OnlyClassesWithTheirOwnHandlerCountAsListening) {
  struct Inherits : Contacts {};
  EXPECT_TRUE(tv::HasOwnTriggerStay<Contacts>());
  // The handler may come from a class in between. What counts is that it is not the one of
  // Component itself.
  EXPECT_TRUE(tv::HasOwnTriggerStay<Inherits>());
  EXPECT_FALSE(tv::HasOwnTriggerStay<tv::SphereCollider>());
  EXPECT_FALSE(tv::HasOwnTriggerStay<tv::Component>());
}

TEST(TriggerStay, ObjectsNobodyListensOnStillReachOneThatListens) {
  // The listener sits before, among and after the silent crowd along the sweep axis.
  for (const float listenerX : {-0.3f, 0.15f, 0.6f}) {
    tv::Runtime rt;
    auto* listener = Ball("listener", {listenerX, 0, 0}, 0.5f, false);
    SilentBall("t0", {0.0f, 0, 0}, 0.5f, true);
    SilentBall("t1", {0.1f, 0, 0}, 0.5f, true);
    SilentBall("t2", {0.3f, 0, 0}, 0.5f, true);
    SilentBall("solid", {0.2f, 0, 0}, 0.5f, false);  // neither it nor the listener is a trigger
    SilentBall("far", {4.0f, 0, 0}, 0.5f, true);
    rt.Step();
    rt.Step();
    const std::map<std::string, int> expected{{"t0", 2}, {"t1", 2}, {"t2", 2}};
    // The whole map is compared, so a contact with "solid" or "far" would fail as well. Two steps
    // give two contacts with each of the three nearby triggers.
    EXPECT_EQ(listener->GetComponent<Contacts>()->stays, expected) << "listener at " << listenerX;
  }
}

TEST(TriggerStay, ContactsArriveInSweepOrder) {
  std::vector<std::string> log;
  struct Logger : tv::Component {
    std::vector<std::string>* log = nullptr;
    void OnTriggerStay(tv::Collider& other) override { log->push_back(gameObject().name + "<" + other.gameObject().name); }
  };
  tv::Runtime rt;
  auto logged = [&](const char* name, float x, bool trigger) {
    auto* o = SilentBall(name, {x, 0, 0}, 0.5f, trigger);
    o->AddComponent<Logger>()->log = &log;
  };
  // Made out of order on purpose; the sweep orders them a, b, d, c by their left edges.
  logged("c", 0.6f, true);
  logged("a", 0.0f, true);
  SilentBall("d", {0.45f, 0, 0}, 0.5f, false);
  logged("b", 0.3f, false);
  rt.Step();
  // The left edges are a -0.5, b -0.2, d -0.05 and c 0.1. Pairs are visited from the left, and the
  // leftmost side of a pair hears first. The pair b and d is skipped as neither is a trigger, and
  // d has no logger, so its pairs give one line each.
  const std::vector<std::string> expected{"a<b", "b<a", "a<d", "a<c", "c<a", "b<c", "c<b", "c<d"};
  EXPECT_EQ(log, expected);
}

TEST(TriggerStay, AListenerMadeByACallbackHearsTheRestOfTheFrame) {
  struct Recruiter : tv::Component {
    tv::GameObject* recruit = nullptr;
    void OnTriggerStay(tv::Collider&) override {
      // a also meets c in this frame, so the check keeps it from adding a second listener.
      if (recruit && !recruit->GetComponent<Contacts>()) recruit->AddComponent<Contacts>();
    }
  };
  tv::Runtime rt;
  auto* a = SilentBall("a", {0.0f, 0, 0}, 0.5f, true);
  SilentBall("b", {0.1f, 0, 0}, 0.5f, true);
  auto* c = SilentBall("c", {0.2f, 0, 0}, 0.5f, true);
  a->AddComponent<Recruiter>()->recruit = c;
  rt.Step();
  // a meets b first and recruits c; c then hears a, and b in the pair that follows.
  const auto* heard = c->GetComponent<Contacts>();
  ASSERT_NE(heard, nullptr);
  EXPECT_EQ(heard->stays, (std::map<std::string, int>{{"a", 1}, {"b", 1}}));
}

TEST(TriggerStay, AColliderAtNoNumberSpoilsNoOtherContact) {
  tv::Runtime rt;
  auto* rig = Ball("rig", {0, 0, 0}, 0.5f, true);
  // Ordered comparisons with NaN are false, so such an edge could upset the sorting of the sweep
  // for its neighbours. It is made between the two sound balls and must leave their contact
  // intact.
  Ball("lost", {std::numeric_limits<float>::quiet_NaN(), 0, 0}, 0.5f, false);
  Ball("near", {0.5f, 0, 0}, 0.5f, false);
  rt.Step();
  EXPECT_EQ(rig->GetComponent<Contacts>()->stays, (std::map<std::string, int>{{"near", 1}}));
}

TEST(RaycastAll, EveryHitOnTheMaskNearestFirst) {
  tv::Runtime rt;
  // The name has to be bound to a layer number before GetMask can turn it into a bit.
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
  // The near face of a unit box at x = 3 is at 2.5. The direction has length 2, so the distance is
  // measured in world units and not in multiples of the direction.
  EXPECT_FLOAT_EQ(hits[0].distance, 2.5f);
  // The normal points back towards the start of the ray.
  EXPECT_EQ(hits[0].normal, (tv::Vector3{-1, 0, 0}));
  EXPECT_EQ(hits[1].collider->gameObject().name, "far");
  EXPECT_FLOAT_EQ(hits[1].point.x, 7.5f);

  // A reach of 6 takes in the hit at 2.5 and stops short of the one at 7.5.
  EXPECT_EQ(tv::Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 6.0f, tv::LayerMask::GetMask({"Col"})).size(), 1u);
  EXPECT_EQ(tv::Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100.0f, tv::LayerMask::GetMask({"Default"})).size(), 1u);
  // A zero direction cannot be normalised and gives no hits.
  EXPECT_TRUE(tv::Physics::RaycastAll({0, 0, 0}, {0, 0, 0}).empty());
  // An unknown layer name adds no bit to the mask.
  EXPECT_EQ(tv::LayerMask::GetMask({"NoSuchLayer"}), 0);
}

TEST(RaycastAll, TriggersCanBeLeftOut) {
  tv::Runtime rt;
  auto* zone = tv::GameObject::Create("zone");
  zone->transform().SetPosition({0, 0, 5});
  zone->AddComponent<tv::SphereCollider>(1.0f)->isTrigger = true;
  EXPECT_EQ(tv::Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 1u);
  // The final argument leaves triggers out. By default they are reported, as the line before
  // shows.
  EXPECT_TRUE(tv::Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, tv::LayerMask::kAllLayers, false).empty());
}

}  // namespace
