/*
 * Pins the conventions of the engine's vector and quaternion functions: handedness, the sign and
 * order of Euler rotations, and how the stepping helpers stop at their target.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"

using namespace engine;

static void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(MathTest, LeftHandedConventions) {
  ExpectNear(Euler(0, 90, 0) * kForward, kRight);          // positive yaw turns +Z toward +X
  ExpectNear(Euler(90, 0, 0) * kForward, Vec3(0, -1, 0));  // positive pitch looks down
  ExpectNear(Cross(kRight, kUp), kForward);
  EXPECT_NEAR(SignedAngle(kForward, kRight, kUp), 90.0f, 1e-3f);
  // yaw * pitch * roll: roll first, then pitch, then yaw
  Quat q = Euler(30, 40, 50);
  Quat want = AngleAxis(40, kUp) * AngleAxis(30, kRight) * AngleAxis(50, kForward);
  EXPECT_NEAR(Angle(q, want), 0.0f, 1e-2f);
}

TEST(MathTest, EulerRoundTripsAndLookRotation) {
  for (Vec3 e : {Vec3(10, 20, 30), Vec3(350, 181, 5), Vec3(-45, -90, 0), Vec3(0, 0, 0)}) {
    Quat q = Euler(e);
    // Compares rotations and not angles, since several triples give one rotation: (-45, -90, 0)
    // equals (315, 270, 0).
    EXPECT_NEAR(Angle(Euler(ToEuler(q)), q), 0.0f, 0.05f) << e.x << " " << e.y << " " << e.z;
  }
  Vec3 dir = Normalize(Vec3(1, -1, 2));
  ExpectNear(LookRotation(dir) * kForward, dir);
  EXPECT_GT((LookRotation(dir) * kUp).y, 0.0f);
}

TEST(MathTest, TowardsHelpers) {
  EXPECT_FLOAT_EQ(MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  // 9 + 3 would overshoot, so the result is the target itself.
  EXPECT_FLOAT_EQ(MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
  Quat r = RotateTowards(Identity(), Euler(0, 90, 0), 30);
  EXPECT_NEAR(Angle(Identity(), r), 30.0f, 1e-2f);
  // The short way from 350 to 10 crosses 0: +20, not -340.
  EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
}
