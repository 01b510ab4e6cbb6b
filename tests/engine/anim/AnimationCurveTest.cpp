/*
 * Checks curves built from keys: evaluation inside and outside the key range, the ready-made
 * shapes, editing keys, automatic tangents, and reading and writing JSON. A segment is a cubic
 * shaped by the out tangent of its left key and the in tangent of its right key, and most expected
 * numbers follow from that. Key order is the shared rule: editing and construction restore it,
 * while data that breaks it is refused.
 */
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationCurve.h"
#include "tests/support/AllocationCounter.h"

using engine::AnimationCurve;
using engine::Keyframe;

namespace {

struct EvalCase {
  const char* what;
  AnimationCurve curve;
  float time;
  float expected;
};

}  // namespace

TEST(AnimationCurve, EvaluatesKeysTangentsAndClampsOutsideTheRange) {
  const AnimationCurve flatEnds({Keyframe{0, 0, 0, 0}, Keyframe{1, 1, 0, 0}});
  // An out tangent of 2 adds 2 * 0.125 at the middle of a segment one second long, so the value
  // there is 0.5 + 0.25 = 0.75.
  const AnimationCurve steepStart({Keyframe{0, 0, 0, 2}, Keyframe{1, 1, 0, 0}});
  // The middle key has different in and out tangents, 1 and -3, which are the slopes of the
  // segments on either side. Both segments are therefore straight, with a corner between them.
  const AnimationCurve threeKeys({Keyframe{0, 0, 1, 1}, Keyframe{2, 2, 1, -3}, Keyframe{3, -1, -3, -3}});
  const float inf = std::numeric_limits<float>::infinity();
  // With an infinite tangent the cubic cannot be computed, so the segment holds its left value, 5,
  // right up to the next key.
  const AnimationCurve stepped({Keyframe{0, 5, 0, inf}, Keyframe{1, 9, 0, 0}});

  const EvalCase cases[] = {
      {"empty curve is 0", AnimationCurve(), 3.0f, 0.0f},
      {"single key holds everywhere", AnimationCurve({Keyframe{2, 7, 0, 0}}), -5.0f, 7.0f},
      {"at the first key", flatEnds, 0.0f, 0.0f},
      {"at the last key", flatEnds, 1.0f, 1.0f},
      {"flat tangents: half-way is half", flatEnds, 0.5f, 0.5f},
      {"flat tangents: smoothstep at a quarter", flatEnds, 0.25f, 0.15625f},
      {"out tangent 2 lifts the segment", steepStart, 0.5f, 0.75f},
      {"before the range holds the first value", steepStart, -1.0f, 0.0f},
      {"after the range holds the last value", steepStart, 4.0f, 1.0f},
      {"tangents matching the secant give a line", threeKeys, 1.5f, 1.5f},
      {"second segment, on its line", threeKeys, 2.5f, 0.5f},
      {"a middle key is hit exactly", threeKeys, 2.0f, 2.0f},
      {"an infinite tangent makes a step", stepped, 0.99f, 5.0f},
      {"the step ends at the next key", stepped, 1.0f, 9.0f},
      {"a NaN time gives the first value", steepStart, std::numeric_limits<float>::quiet_NaN(), 0.0f},
  };
  // NaN compares false with everything, so an unguarded key search could go anywhere; that case
  // expects the first value.
  for (const EvalCase& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.what;
}

TEST(AnimationCurve, HelpersMakeConstantLinearAndEasedCurves) {
  const AnimationCurve constant = AnimationCurve::Constant(0, 1, 30);
  const AnimationCurve linear = AnimationCurve::Linear(1, 10, 3, 20);
  const AnimationCurve eased = AnimationCurve::EaseInOut(0, 0, 2, 4);
  for (float t : {-1.0f, 0.0f, 0.3f, 1.0f, 2.0f}) EXPECT_FLOAT_EQ(constant.Evaluate(t), 30.0f);
  // The slope is (20 - 10) / (3 - 1) = 5, so half a second after the start gives 10 + 2.5.
  EXPECT_FLOAT_EQ(linear.Evaluate(1.5f), 12.5f);
  EXPECT_FLOAT_EQ(linear.Evaluate(2.0f), 15.0f);
  EXPECT_FLOAT_EQ(linear.Evaluate(0.0f), 10.0f);
  EXPECT_FLOAT_EQ(eased.Evaluate(1.0f), 2.0f);
  // At a tenth of the range the eased value is 4 * (0.03 - 0.002) = 0.112, against 0.4 on the
  // straight line.
  EXPECT_LT(eased.Evaluate(0.2f), 0.4f);  // slower than the straight line at the start
  // degenerate ranges still give a usable curve
  EXPECT_FLOAT_EQ(AnimationCurve::Linear(1, 0, 1, 5).Evaluate(0.0f), 5.0f);
}

TEST(AnimationCurve, KeysStayInTimeOrderAndOneTimeHoldsOneKey) {
  AnimationCurve c;
  // AddKey returns the index at which the key landed, not the number of keys; adding time 0 next
  // gives 0 again and pushes this key along.
  EXPECT_EQ(c.AddKey(2, 20), 0);
  EXPECT_EQ(c.AddKey(0, 0), 0);
  EXPECT_EQ(c.AddKey(1, 10), 1);
  // A taken time gives -1 and the old key keeps its value, unlike the constructor, where the later
  // key wins.
  EXPECT_EQ(c.AddKey(1, 99), -1);
  ASSERT_EQ(c.length(), 3);
  EXPECT_FLOAT_EQ(c[1].value, 10.0f);
  // Moving a key can change its index: times 0, 1, 2 become 1, 2, 3, and the moved key is now
  // last. Indices held from before the call may point to other keys.
  c.MoveKey(0, Keyframe{3, 30, 0, 0});
  EXPECT_FLOAT_EQ(c.startTime(), 1.0f);
  EXPECT_FLOAT_EQ(c.endTime(), 3.0f);
  c.RemoveKey(7);  // out of range: ignored
  EXPECT_EQ(c.length(), 3);
  // the constructor sorts too, and a later key at a taken time replaces the earlier
  const AnimationCurve d({Keyframe{1, 1, 0, 0}, Keyframe{0, 0, 0, 0}, Keyframe{1, 5, 0, 0}});
  ASSERT_EQ(d.length(), 2);
  EXPECT_FLOAT_EQ(d[1].value, 5.0f);
}

TEST(AnimationCurve, SmoothTangentsAreFlatAtExtremaAndDoNotOvershoot) {
  // The slopes around key 1 are 1 and 0.1. Their plain average, 0.55, would carry the next segment
  // to about 1.114, above the key at 1.1, so the smoothed tangent has to be smaller than that.
  AnimationCurve c({Keyframe{0, 0, 0, 0}, Keyframe{1, 1, 0, 0}, Keyframe{2, 1.1f, 0, 0}, Keyframe{3, 0, 0, 0}});
  c.SmoothAllTangents();
  EXPECT_FLOAT_EQ(c[0].outTangent, 0.0f);  // end key
  EXPECT_FLOAT_EQ(c[3].inTangent, 0.0f);   // end key
  EXPECT_FLOAT_EQ(c[2].outTangent, 0.0f);  // local maximum
  EXPECT_GT(c[1].outTangent, 0.0f);
  EXPECT_EQ(c[1].inTangent, c[1].outTangent);
  // rising data stays within its keys between them
  for (float t = 0.0f; t <= 2.0f; t += 0.01f) {
    // The margin of 1e-6 only absorbs float rounding.
    EXPECT_GE(c.Evaluate(t), -1e-6f) << t;
    EXPECT_LE(c.Evaluate(t), 1.1f + 1e-6f) << t;
  }
}

TEST(AnimationCurve, ReadsEveryDataForm) {
  std::string error;
  AnimationCurve full;
  ASSERT_TRUE(AnimationCurve::FromJson(nlohmann::json::parse(R"({"keys": [[0, 0, 0, 2], [1, 1, 0, 0]]})"), full, error))
      << error;
  EXPECT_EQ(full, AnimationCurve({Keyframe{0, 0, 0, 2}, Keyframe{1, 1, 0, 0}}));

  AnimationCurve shorthand;
  ASSERT_TRUE(AnimationCurve::FromJson(nlohmann::json::parse("[[0, 0], [1, 1], [2, 3]]"), shorthand, error)) << error;
  ASSERT_EQ(shorthand.length(), 3);
  EXPECT_FLOAT_EQ(shorthand[0].outTangent, 0.0f);
  // The slopes on either side of the middle key are 1 and 2, and its tangent must lie strictly
  // between them.
  EXPECT_GT(shorthand[1].outTangent, 1.0f);  // smooth through the rising middle key
  EXPECT_LT(shorthand[1].outTangent, 2.0f);

  AnimationCurve constant;
  ASSERT_TRUE(AnimationCurve::FromJson(nlohmann::json(30), constant, error)) << error;
  EXPECT_FLOAT_EQ(constant.Evaluate(0.7f), 30.0f);

  // a two-number key inside "keys" gets an automatic tangent, explicit ones are kept
  AnimationCurve mixed;
  ASSERT_TRUE(
      AnimationCurve::FromJson(nlohmann::json::parse(R"({"keys": [[0, 0, 0, 5], [1, 1], [2, 0]]})"), mixed, error))
      << error;
  // A full key is time, value, in tangent, out tangent, so the 5 is the slope leaving the first
  // key.
  EXPECT_FLOAT_EQ(mixed[0].outTangent, 5.0f);
  EXPECT_FLOAT_EQ(mixed[1].outTangent, 0.0f);  // a maximum

  // and the written form reads back as the same curve
  AnimationCurve again;
  ASSERT_TRUE(AnimationCurve::FromJson(shorthand.ToJson(), again, error)) << error;
  // The comparison is exact, so the written numbers must not lose digits.
  EXPECT_EQ(again, shorthand);
}

TEST(AnimationCurve, BadDataNamesThePlaceAndLeavesTheCurveAlone) {
  struct Bad {
    const char* json;
    const char* mentions;
  };
  // A bare 3 is a curve on its own but not as the "keys" list. A key has two or four numbers, so
  // three are refused. Times out of order are an error here, although the constructor would sort
  // them.
  const Bad cases[] = {
      {R"("fast")", "expected a curve"},
      {R"({"values": []})", "\"keys\""},
      {R"({"keys": 3})", "keys: expected a curve"},
      {R"([[0, 0], [1]])", "[1]: expected [time, value]"},
      {R"([[0, 0], [1, "a"]])", "[1]: expected [time, value]"},
      {R"({"keys": [[0, 0, 0, 0], [1, 1, 0]]})", "keys[1]: expected [time, value]"},
      {R"([[0, 0], [2, 1], [1, 3]])", "[2]: expected a time after the previous key's 2"},
      {R"([[0, 0], [0, 1]])", "[1]: expected a time after"},
  };
  for (const Bad& b : cases) {
    // The curve starts as a constant 4, so any partial write by the failed read would show at 0.5.
    AnimationCurve curve = AnimationCurve::Constant(0, 1, 4);
    std::string error;
    EXPECT_FALSE(AnimationCurve::FromJson(nlohmann::json::parse(b.json), curve, error)) << b.json;
    EXPECT_NE(error.find(b.mentions), std::string::npos) << b.json << " gave: " << error;
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 4.0f) << b.json;
  }
}

TEST(AnimationCurve, EvaluationDoesNotAllocate) {
  const AnimationCurve c({Keyframe{0, 0, 0, 0}, Keyframe{1, 1, 1, 1}, Keyframe{2, 0, 0, 0}, Keyframe{4, 3, 0, 0}});
  test_support::AllocationScope scope;
  float sum = 0.0f;
  // Times run from -1 to 5.9, which covers both held ends and all the segments between the keys at
  // 0, 1, 2 and 4.
  for (int i = -10; i < 60; ++i) sum += c.Evaluate(static_cast<float>(i) * 0.1f);
  EXPECT_EQ(scope.count(), 0u);
  EXPECT_GT(sum, 0.0f);
}
