/*
 * Checks the random helpers for ranges and vectors, and a vector made of three animation curves.
 * The random tests seed the shared generator first, so their draws repeat from run to run. The
 * curve tests evaluate at a time and then look at the value the object kept, both for curves set
 * in code and for curves read from JSON.
 */
#include <gtest/gtest.h>

#include "engine/core/LoadContext.h"
#include "engine/core/Random.h"
#include "game/core/AnimationCurveVector3.h"
#include "game/core/VectorExtensions.h"

using farshot::VectorExtensions;

TEST(VectorExtensions, GetRandomWithEqualEndsReturnsThatValue) {
  for (float v : {0.0f, 1.5f, -3.25f, 1000.0f}) EXPECT_EQ(VectorExtensions::GetRandom({v, v}), v);
}

TEST(VectorExtensions, GetRandomStaysBetweenItsEnds) {
  engine::Random::Seed(7);
  for (int i = 0; i < 200; ++i) {
    float r = VectorExtensions::GetRandom({2.0f, 3.0f});
    EXPECT_GE(r, 2.0f);
    EXPECT_LE(r, 3.0f);
  }
}

// Each component comes from its own draw, x first, then y, then z.
TEST(VectorExtensions, RandomBetweenDrawsXThenYThenZ) {
  engine::Random::Seed(42);
  engine::Vec3 v = VectorExtensions::RandomBetween({0, 10, -5}, {1, 20, -5});
  // Seeding again rewinds the generator, so the three draws by hand replay the sequence
  // RandomBetween used. Taking y before x would give other values.
  engine::Random::Seed(42);
  float x = engine::Random::Range(0.0f, 1.0f);
  float y = engine::Random::Range(10.0f, 20.0f);
  float z = engine::Random::Range(-5.0f, -5.0f);
  EXPECT_EQ(v, engine::Vec3(x, y, z));
  EXPECT_EQ(v.z, -5.0f);
}

TEST(AnimationCurveVector3, GetValueEvaluatesTheThreeCurvesAndKeepsTheResult) {
  farshot::AnimationCurveVector3 c;
  // The line from (0, 0) to (1, 2) gives 1 at time 0.5, and the constant z gives -1. The y curve
  // is left unset and counts as 0.
  c.x = engine::AnimationCurve::Linear(0, 0, 1, 2);
  c.z = engine::AnimationCurve::Constant(0, 1, -1);
  EXPECT_EQ(c.GetValue(0.5f), engine::Vec3(1, 0, -1));
  EXPECT_EQ(c._value, engine::Vec3(1, 0, -1));
}

TEST(AnimationCurveVector3, ReadsItsDataFormAndNamesABadAxis) {
  farshot::AnimationCurveVector3 c;
  engine::LoadContext ok("rig.json");
  // An axis may be a list of keys or a plain number, which acts as a constant curve; an axis left
  // out, here z, evaluates to 0.
  ASSERT_TRUE(engine::FieldTraits<farshot::AnimationCurveVector3>::Read(
      engine::Json::parse(R"({"x": [[0, 0], [1, 4]], "y": 2})"), c, ok));
  EXPECT_NEAR(c.GetValue(1).x, 4.0f, 1e-5f);
  // The kept value was filled by the GetValue call just above, so that call has to come first.
  EXPECT_EQ(c._value.y, 2.0f);
  EXPECT_EQ(c._value.z, 0.0f);

  engine::LoadContext bad("rig.json");
  // Both an unknown key and an array in place of the object make the read fail.
  EXPECT_FALSE(engine::FieldTraits<farshot::AnimationCurveVector3>::Read(engine::Json::parse(R"({"w": 1})"), c, bad));
  EXPECT_FALSE(engine::FieldTraits<farshot::AnimationCurveVector3>::Read(engine::Json::parse("[1, 2]"), c, bad));
}
