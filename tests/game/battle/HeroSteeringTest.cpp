// The hero under the joystick: the stick's direction relative to a turned camera, steering
// without a target, a drag that breaks off an attack, and strafing while attacking.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Quaternion.h"
#include "game/battle/JoystickToEvents.h"
#include "tests/game/battle/BattleWorld.h"

namespace {

void ExpectNear(tv::Vector3 got, tv::Vector3 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

TEST(JoystickToEventsTest, TheStickIsTurnedByTheCamerasHeadingOnTheGround) {
  struct Case {
    const char* name;
    tv::Vector3 cameraEuler;  // pitch, yaw, roll in degrees
    tv::Vector2 stick;
    tv::Vector3 move;
  };
  const Case cases[] = {
      {"up, camera unturned", {0, 0, 0}, {0, 1}, {0, 0, 1}},
      {"up, camera facing +x", {0, 90, 0}, {0, 1}, {1, 0, 0}},
      {"right, camera facing +x", {0, 90, 0}, {1, 0}, {0, 0, -1}},
      {"up, camera facing back", {0, 180, 0}, {0, 1}, {0, 0, -1}},
      // A camera looking down at the ground still walks the hero level, at the stick's length.
      {"half up, camera pitched down and facing +x", {50, 90, 0}, {0, 0.5f}, {0.5f, 0, 0}},
      {"diagonal keeps its length", {0, 90, 0}, {0.6f, 0.8f}, {0.8f, 0, -0.6f}},
      {"at rest", {30, 45, 0}, {0, 0}, {0, 0, 0}},
  };
  tv::Runtime runtime;
  for (const Case& c : cases) {
    tv::GameObject* camera = tv::GameObject::Create("Camera");
    camera->transform().SetEulerAngles(c.cameraEuler);
    tv::Vector3 move{9, 9, 9};
    JoystickToEvents::Do(camera, c.stick, move);
    ExpectNear(move, c.move, c.name);
  }
}

class HeroSteeringTest : public BattleWorld {
 protected:
  void SetUp() override {
    BattleWorld::SetUp();
    Start(5);
    Director().ClearMap();
    Step();
    // The view camera faces +x and stays so; the agent holds its place, so every destination
    // the hero sets can be read against where it stands.
    CamFollow::current->SetEnabled(false);
    CamFollow::current->MainCam->transform().SetEulerAngles({40.0f, 90.0f, 0.0f});
    Hero().m_Nav->speed = 0.0f;
    Hero().transform().SetPosition({0.0f, 0.0f, 0.0f});
  }
  tv::Vector3 Destination() const { return Hero().m_Nav->destination(); }
};

TEST_F(HeroSteeringTest, WithoutATargetTheStickWalksOneUnitAheadAndTurnsTheHeroGradually) {
  Hero().transform().SetRotation(tv::Quaternion::identity());
  Hero().MoveBegin();
  EXPECT_FALSE(Hero().AutoHunt);
  EXPECT_TRUE(Hero().animator->GetBool("Run"));
  Hero().JoyStickMove({0.0f, 0.5f});  // up: away from the camera, along +x
  Step();
  ExpectNear(Destination(), Hero().transform().position() + tv::Vector3{1, 0, 0}, "one unit ahead, whatever the stick's length");
  // One frame turns the hero by the frame time x 11 of the way from +z towards +x.
  const float turned = tv::Vector3::Angle(tv::Vector3::forward(), Hero().transform().forward());
  EXPECT_NEAR(turned, 90.0f * (11.0f / 64.0f), 0.5f);
  RunSeconds(1.0);
  ExpectNear(Hero().transform().forward(), {1, 0, 0}, "faces the stick's way after a while");
}

TEST_F(HeroSteeringTest, ADragDuringAnAttackDropsTheTargetAndAReleaseStandsStillUntilTheNextSearch) {
  tv::GameObject* monster = Monster(1, 1, {0.0f, 0.0f, 0.5f});
  Health(monster).InitHp(1e12);
  RunSeconds(0.25);
  ASSERT_EQ(Hero().target.Get(), monster);
  ASSERT_TRUE(Hero().animator->GetBool("Atk"));

  Hero().MoveBegin();
  Hero().JoyStickMove({-1.0f, 0.0f});  // left of a camera facing +x: along +z
  EXPECT_FALSE(Hero().target);
  EXPECT_FALSE(Hero().animator->GetBool("Atk"));
  RunSeconds(1.0);
  EXPECT_FALSE(Hero().target) << "no search while the stick is held";
  ExpectNear(Destination(), Hero().transform().position() + tv::Vector3{0, 0, 1}, "walks along the stick");

  Hero().JoyStickMove({0.0f, 0.0f});
  Hero().MoveEnd();
  EXPECT_TRUE(Hero().AutoHunt);
  EXPECT_FALSE(Hero().animator->GetBool("Run"));
  EXPECT_TRUE(Hero().m_Nav->isStopped);
  ExpectNear(Destination(), Hero().transform().position(), "stands where it is");
  RunSeconds(0.2);
  EXPECT_EQ(Hero().target.Get(), monster) << "the next search takes the monster again";
}

TEST_F(HeroSteeringTest, WhileAttackingTheStickStrafesAroundTheTargetAndAtRestChangesNothing) {
  tv::GameObject* monster = Monster(1, 1, {0.5f, 0.0f, 0.0f});
  Health(monster).InitHp(1e12);
  RunSeconds(0.25);
  ASSERT_EQ(Hero().target.Get(), monster);

  // At rest: the strafe floats keep their last values and the destination stays.
  Hero().animator->SetFloat("x", 0.25f);
  Hero().animator->SetFloat("z", -0.75f);
  const tv::Vector3 before = Destination();
  Step(3);
  EXPECT_EQ(Hero().animator->GetFloat("x"), 0.25f);
  EXPECT_EQ(Hero().animator->GetFloat("z"), -0.75f);
  ExpectNear(Destination(), before, "at rest the destination stays");

  // Pushed right of a camera facing +x: a strafe along -z, 1.5 units from where the hero stands,
  // while it keeps facing the target.
  Hero().JoyStickMove({1.0f, 0.0f});
  Step();
  ASSERT_TRUE(Hero().target);
  ExpectNear(Destination(), Hero().transform().position() + tv::Vector3{0, 0, -1.5f}, "strafe step");
  const tv::Vector3 facing = Hero().transform().forward();
  ExpectNear(facing, {1, 0, 0}, "looks at the target");
  // Facing +x, the hero's right is -z: the strafe runs fully to its right.
  EXPECT_NEAR(Hero().animator->GetFloat("x"), 1.0f, 1e-4f);
  EXPECT_NEAR(Hero().animator->GetFloat("z"), 0.0f, 1e-4f);
}

}  // namespace
