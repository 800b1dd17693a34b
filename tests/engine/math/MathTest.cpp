/*
 * Checks scalar, rotation and colour helpers against values worked out by hand, with tolerances
 * where rounding can creep in.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace {
void ExpectNear(tv::Vector3 a, tv::Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Mathf, ScalarHelpers) {
  struct Case { float got, want; };
  // Lerp clamps its factor, so 2.0 gives 10 and not 20. LerpAngle takes the short way from 350 to
  // 10, which is +20, and its half is 360, not wrapped to 0. MoveTowards stops at the target, and
  // PingPong folds 3 back to 1 on a length of 2.
  const Case cases[] = {
      {tv::Mathf::Lerp(0, 10, 0.25f), 2.5f},     {tv::Mathf::Lerp(0, 10, 2.0f), 10.0f},
      {tv::Mathf::LerpAngle(350, 10, 0.5f), 360}, {tv::Mathf::MoveTowards(0, 10, 3), 3},
      {tv::Mathf::MoveTowards(9, 10, 3), 10},     {tv::Mathf::PingPong(3.0f, 2.0f), 1.0f},
      {tv::Mathf::PingPong(1.5f, 2.0f), 1.5f},    {tv::Mathf::DeltaAngle(10, 350), -20},
      {tv::Mathf::Clamp01(-1.0f), 0.0f},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.got, c.want, 1e-5f);
}

TEST(Quaternion, RotationsAgree) {
  using tv::Quaternion;
  using tv::Vector3;
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
  ExpectNear(Quaternion::LookRotation({1, 0, 0}) * Vector3::forward(), {1, 0, 0});
  ExpectNear(Quaternion::LookRotation({0, 0, -1}) * Vector3::forward(), {0, 0, -1});
  ExpectNear(Quaternion::FromToRotation({1, 0, 0}, {0, 1, 0}) * Vector3{1, 0, 0}, {0, 1, 0});
  ExpectNear(Quaternion::Euler(30, 45, 10).eulerAngles(), {30, 45, 10}, 1e-2f);
  // Angles are reported from 0 upwards, so -90 reads as 270.
  ExpectNear(Quaternion::Euler(0, -90, 0).eulerAngles(), {0, 270, 0}, 1e-2f);
  const Quaternion half = Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f);
  // Measured as an angle between rotations because a quaternion and its negative are the same
  // rotation.
  EXPECT_NEAR(Quaternion::Angle(half, Quaternion::Euler(0, 45, 0)), 0.0f, 0.1f);
}

TEST(Color, NamedColoursAndAliases) {
  EXPECT_EQ(tv::Color::yellow(), (tv::Color{1, 0.9215686f, 0.0156863f, 1}));
  EXPECT_EQ(tv::Color::grey(), tv::Color::gray());
  EXPECT_EQ(tv::Color::violet(), tv::Color::purple());
  EXPECT_EQ(tv::Color::violet(), (tv::Color{0.372f, 0, 1, 1}));
  EXPECT_EQ(tv::Color::clear().a, 0.0f);
}
