// The follow camera: where the rig stands, the drag orbit, the climb out of obstacles, and the
// timed sequences with their slow motion.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "base/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/battle/CamFollow.h"
#include "game/battle/MapFiles.h"
#include "game/state/PlayDataManager.h"
#include "BattleTestWorld.h"

namespace {

// Drives a CamFollow rig through whole frames and checks where it ends up. The fixture hangs a
// follow point and a pelvis under a hero and a tagged camera under the rig, and the tests then
// turn the hero, drag, place obstacles or start a timed sequence before stepping the world. Frames
// advance in unscaled time while the slow-motion sequences count game time, so their waits are
// longer than the durations they check. The time scale and CamFollow::current are shared state
// outside the fixture.
class CamFollowTest : public ::testing::Test {
 protected:
  CamFollowTest() {
    tv::LayerMask::Define(kColLayer, kColLayerName);
    hero = tv::GameObject::Create("Hero");
    point = tv::GameObject::Create("CamPoint", hero);
    pelvis = tv::GameObject::Create("RigPelvis", hero);
    pelvis->transform().localPosition = {0.0f, 0.9f, 0.0f};
    rigObject = tv::GameObject::Create("CamRig");
    // The rig stays inactive while it is assembled, so that it wakes at the SetActive(true) below
    // with its camera child, animator and targets already in place.
    rigObject->SetActive(false);
    auto* camObject = tv::GameObject::Create("Main Camera", rigObject);
    camObject->SetTag("MainCamera");
    camera = camObject->AddComponent<tv::Camera>();
    animator = rigObject->AddComponent<tv::Animator>();
    rig = rigObject->AddComponent<CamFollow>();
    rig->target = point->handle();
    rig->Pelvistarget = pelvis->handle();
    rigObject->SetActive(true);
  }
  // The time scale is global, so a test that stops in the middle of a slow motion would otherwise
  // slow the next one.
  ~CamFollowTest() override { tv::Time::SetTimeScale(1.0f); }

  battletest::World world;
  tv::GameObject *hero, *point, *pelvis, *rigObject;
  tv::Camera* camera;
  tv::Animator* animator;
  CamFollow* rig;
};

// The rig finds its camera and animator by itself, as the fixture assigns neither. A second rig is
// only logged: it survives, but current keeps pointing at the first.
TEST_F(CamFollowTest, TakesTheMainCameraAndItsAnimatorAndLogsASecondRig) {
  EXPECT_EQ(rig->MainCam.Get(), camera);
  EXPECT_EQ(rig->anim.Get(), animator);
  EXPECT_EQ(CamFollow::current.Get(), rig);
  tv::LogCapture log;
  auto* second = tv::GameObject::Create("Second")->AddComponent<CamFollow>();
  EXPECT_TRUE(log.Contains("Not Single camFollow"));
  EXPECT_EQ(CamFollow::current.Get(), rig);
  EXPECT_NE(second, rig);
}

TEST_F(CamFollowTest, StandsBehindAtTheOrbitAngleWhateverTheHeroHeading) {
  hero->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
  // Ten seconds let the glide of the follow point settle before positions are compared.
  world.RunSeconds(10.0);
  const tv::Vector3 at = rigObject->transform().position();
  EXPECT_NEAR(at.x, 0.0f, 1e-3f);
  EXPECT_NEAR(at.z, -2.75f, 1e-3f);
  // The follow point has glided to the pelvis height; the rig stands `height` above it.
  EXPECT_NEAR(point->transform().position().y, 0.9f, 1e-3f);
  EXPECT_NEAR(at.y, 0.9f + 2.5f, 1e-3f);
  const tv::Vector3 look = rigObject->transform().forward();
  const tv::Vector3 toPoint = (point->transform().position() - at).normalized();
  // Two unit vectors have a dot product of 1 only when they point the same way, so the rig looks
  // straight at the follow point.
  EXPECT_NEAR(tv::Vector3::Dot(look, toPoint), 1.0f, 1e-4f);

  rig->lookAtAngle = 90.0f;
  // One frame is enough for the new angle: the orbit position is not eased, unlike the height of
  // the follow point.
  world.Step();
  EXPECT_NEAR(rigObject->transform().position().x, -2.75f, 1e-3f);
}

TEST_F(CamFollowTest, WithoutAFollowPointTheRigStaysPut) {
  rig->target = nullptr;
  rigObject->transform().SetPosition({1.0f, 2.0f, 3.0f});
  world.Step(10);
  EXPECT_EQ(rigObject->transform().position(), (tv::Vector3{1.0f, 2.0f, 3.0f}));
}

// Both axes move 0.3 per pixel: 60 px left turns by -18 degrees, and 5 px down adds 1.5 to the
// height, 2.5 to 4.0. The angle is free, but the height is held within 1 to 8.
TEST_F(CamFollowTest, ADragOrbitsAndRaisesTheCameraWithinItsLimits) {
  auto* area = tv::GameObject::Create("CamRotUI")->AddComponent<CamRotUI>();
  struct Case {
    tv::Vector2 from, to;
    float angle, height;
  };
  const Case cases[] = {
      {{100, 100}, {200, 100}, 30.0f, 2.5f},   // 100 px right: 30 degrees
      {{100, 100}, {100, 110}, 0.0f, 1.0f},    // 10 px up from 2.5 would give -0.5
      {{100, 100}, {100, 80}, 0.0f, 8.0f},     // 20 px down from 2.5 would give 8.5
      {{100, 100}, {40, 95}, -18.0f, 4.0f},    // left and a little down
  };
  for (const Case& c : cases) {
    rig->lookAtAngle = 0.0f;
    rig->height = c.height == 4.0f ? 2.5f : 2.5f;
    area->OnBeginDrag({c.from, {}, c.from});
    area->OnDrag({c.to, {}, c.from});
    EXPECT_NEAR(rig->lookAtAngle, c.angle, 1e-4f);
    EXPECT_NEAR(rig->height, c.height, 1e-4f);
  }
}

TEST_F(CamFollowTest, AnObstacleInTheRigVolumePushesTheCameraUpToTwo) {
  // With no follow point the rig stays at the origin, inside the rock, instead of moving off to
  // its orbit.
  rig->target = nullptr;
  auto* volume = rigObject->AddComponent<tv::SphereCollider>(0.5f);
  volume->isTrigger = true;
  tv::GameObject* rock = tv::GameObject::Create("Rock");
  rock->layer = kColLayer;
  rock->AddComponent<tv::BoxCollider>();
  tv::GameObject* monster = tv::GameObject::Create("Monster");
  monster->AddComponent<tv::SphereCollider>(0.5f);
  rig->height = 1.0f;
  world.Step(3);
  EXPECT_NEAR(rig->height, 1.3f, 1e-4f) << "one step per frame, obstacles only";
  world.Step(20);
  EXPECT_FLOAT_EQ(rig->height, 2.0f);
  rig->height = 5.0f;  // from a drag
  // The limit of 2 works downward as well: a height above it drops to 2 in one frame while the
  // overlap lasts.
  world.Step();
  EXPECT_FLOAT_EQ(rig->height, 2.0f);
}

TEST_F(CamFollowTest, AHitShakesTheRig) {
  ASSERT_TRUE(animator->LoadController("anim/camera_rig"));
  rig->ShakingCam();
  world.Step();
  EXPECT_EQ(animator->currentStateName(), "Hit");
}

TEST_F(CamFollowTest, TheBossIntroSlowsTheGameSwingsAboutTheBossAndLeavesTheViewWide) {
  tv::GameObject* boss = tv::GameObject::Create("Boss");
  boss->transform().SetPosition({0.0f, 0.0f, 5.0f});
  rig->height = 3.0f;
  rig->lookAtAngle = 45.0f;
  rig->BossEventStart(boss);
  EXPECT_FLOAT_EQ(tv::Time::timeScale(), 0.3f);
  EXPECT_EQ(rig->target.Get(), boss);
  EXPECT_FLOAT_EQ(rig->height, 2.0f);
  // 3.2 s at scale 0.3 is 0.96 s of game time, just short of the end; the next 0.2 s brings it to
  // 1.02.
  world.RunSeconds(3.2);
  EXPECT_FLOAT_EQ(tv::Time::timeScale(), 0.3f);
  world.RunSeconds(0.2);  // one second of game time at 0.3: about 3.3 s of real time
  EXPECT_FLOAT_EQ(tv::Time::timeScale(), 1.0f);
  EXPECT_EQ(rig->target.Get(), point);
  // The height from before the intro comes back, whereas the distance keeps its new value.
  EXPECT_FLOAT_EQ(rig->height, 3.0f);
  EXPECT_FLOAT_EQ(rig->distance, 9.0f);
  EXPECT_FALSE(rig->BossTarget);
  EXPECT_NEAR(rig->lookAtAngle, 200.0f, 3.0f);
  world.RunSeconds(5.0);
  EXPECT_FLOAT_EQ(rig->distance, 9.0f) << "the wider view stays for the rest of the scene";
}

TEST_F(CamFollowTest, TheDeathOrbitClosesInAndCirclesUntilTheSceneEnds) {
  // Started under a name so that IsRunning can find it at the end of the test.
  rig->StartCoroutine("DieCamLoopStart", rig->DieCamLoopStart());
  world.RunSeconds(1.0);
  // The orbit turns 10 degrees per second, so 1 s gives 10 and 21 s give 210; the angle is not
  // wrapped at 180.
  EXPECT_NEAR(rig->lookAtAngle, 10.0f, 0.2f);
  // The distance closes half the gap to 1.2 per second, exponentially.
  EXPECT_NEAR(rig->distance, 1.2f + (2.75f - 1.2f) * std::exp(-0.5f), 0.02f);
  world.RunSeconds(20.0);
  // By now the remaining gap is 1.55 * exp(-10.5), far below the tolerance.
  EXPECT_NEAR(rig->lookAtAngle, 210.0f, 3.0f);
  EXPECT_NEAR(rig->distance, 1.2f, 0.01f);
  EXPECT_TRUE(rig->IsRunning(CamFollow::kDeathOrbit));
}

TEST_F(CamFollowTest, TheArenaSlowMotionLastsOneSecondOfGameTime) {
  rig->PVPEventStart();
  EXPECT_FLOAT_EQ(tv::Time::timeScale(), 0.3f);
  world.RunSeconds(3.2);
  EXPECT_FLOAT_EQ(tv::Time::timeScale(), 0.3f);
  world.RunSeconds(0.2);
  EXPECT_FLOAT_EQ(tv::Time::timeScale(), 1.0f);
}

TEST_F(CamFollowTest, BillboardsFaceTheCameraAndFullScreenWindowsSwitchItOff) {
  auto* board = tv::GameObject::Create("HpBar")->AddComponent<BillBoard>();
  rigObject->transform().SetEulerAngles({30.0f, 60.0f, 0.0f});
  // The rig turns back toward its follow point during this frame, so the board must copy the
  // camera's rotation after that move to match it exactly.
  world.Step();
  EXPECT_TRUE(board->transform().rotation() == camera->transform().rotation());

  tv::GameObject* window = tv::GameObject::Create("Window");
  window->SetActive(false);
  // Added while the window is inactive, so that opening the window is what first enables the
  // component and switches the camera off.
  window->AddComponent<MainCamDisEnabler>();
  window->SetActive(true);
  EXPECT_FALSE(camera->enabled());
  window->SetActive(false);
  EXPECT_TRUE(camera->enabled());
}

}  // namespace
