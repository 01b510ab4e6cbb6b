/*
 * Checks how a clip is read, sampled and searched for events, using Wave.json and small inline
 * clips. A test loads a clip, sizes a pose buffer to its tracks, lets Sample fill that buffer by
 * track index, and turns the rotations back into angles to compare them. State time may lie
 * outside the clip: a looping clip wraps it and a one-shot clip clamps it. Failed loads must name
 * the place and leave the target clip as it was.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "tests/support/AllocationCounter.h"

using engine::AnimationClip;
using engine::AnimationEvent;
using engine::TrackPose;

namespace {

const std::string kData = FARSHOT_TEST_DATA_DIR;

// A failed load is recorded but does not stop the caller, which then gets an empty clip; tests
// that index tracks depend on the file being present.
AnimationClip LoadWave() {
  AnimationClip clip;
  std::string error;
  EXPECT_TRUE(AnimationClip::Load(kData + "/Wave.json", clip, error)) << error;
  return clip;
}

float PitchDegrees(const glm::quat& q) {
  // the clip's rotation for pure pitch turns forward (+Z) toward -Y for positive angles
  const glm::vec3 f = q * glm::vec3(0, 0, 1);
  // A pitch of 90 turns +Z to (0, -1, 0), and atan2(1, 0) gives 90; without the minus sign the
  // result would be -90.
  return glm::degrees(std::atan2(-f.y, f.z));
}

// Positive yaw turns +Z toward +X: 90 degrees gives (1, 0, 0) and atan2(1, 0) is 90. It is
// meaningful for pure yaw, as the pitch helper is for pure pitch.
float YawDegrees(const glm::quat& q) {
  const glm::vec3 f = q * glm::vec3(0, 0, 1);
  return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace

TEST(AnimationClip, LoadsTracksAndTakesItsNameFromTheFile) {
  const AnimationClip clip = LoadWave();
  EXPECT_EQ(clip.name, "Wave");
  EXPECT_FLOAT_EQ(clip.length, 2.0f);
  EXPECT_TRUE(clip.loop);
  ASSERT_EQ(clip.tracks.size(), 3u);
  const int spine = clip.FindTrack("Hips/Spine");
  const int hips = clip.FindTrack("Hips");
  ASSERT_GE(spine, 0);
  ASSERT_GE(hips, 0);
  // Tracks are found by their whole path, so the last part alone does not match "Hips/Spine".
  EXPECT_EQ(clip.FindTrack("Spine"), -1);
  // The two flags say which parts of a track the clip drives; a bone may have a rotation without a
  // position, or the reverse.
  EXPECT_TRUE(clip.tracks[spine].hasRotation);
  EXPECT_FALSE(clip.tracks[spine].hasPosition);
  EXPECT_TRUE(clip.tracks[hips].hasPosition);
  EXPECT_FALSE(clip.tracks[hips].hasRotation);
  // events come sorted by time
  ASSERT_EQ(clip.events.size(), 2u);
  EXPECT_EQ(clip.events[0].parameter, "right");
  EXPECT_EQ(clip.events[1].parameter, "left");
}

TEST(AnimationClip, SamplesEulerRotationsAndPositionsAtClipTime) {
  const AnimationClip clip = LoadWave();
  const int spine = clip.FindTrack("Hips/Spine");
  const int head = clip.FindTrack("Head");
  const int hips = clip.FindTrack("Hips");
  // The caller owns the buffer and sizes it to the track count; pose[i] belongs to tracks[i].
  std::vector<TrackPose> pose(clip.tracks.size());

  struct Case {
    float stateTime;
    float spinePitch;
    float headYaw;
    float hipsY;
  };
  // The clip is 2 s long, so 3 and -1 both wrap to 1 and must match that row. The hips height at
  // 0.5 fits an eased drop of 0.2 over the whole clip: a quarter of the way gives 3/16 - 2/64 =
  // 0.15625, and 1 - 0.2 * 0.15625 = 0.96875.
  const Case cases[] = {
      {0.0f, 0.0f, 0.0f, 1.0f},       {1.0f, 20.0f, 90.0f, 0.9f},
      {0.5f, 10.0f, 45.0f, 0.96875f},  // linear head tangents; smooth keys ease in and out
      {3.0f, 20.0f, 90.0f, 0.9f},      // looping: one pass later
      {-1.0f, 20.0f, 90.0f, 0.9f},     // a negative time wraps too
  };
  for (const Case& c : cases) {
    clip.Sample(c.stateTime, pose);
    EXPECT_NEAR(PitchDegrees(pose[spine].rotation), c.spinePitch, 1e-3f) << c.stateTime;
    EXPECT_NEAR(YawDegrees(pose[head].rotation), c.headYaw, 1e-3f) << c.stateTime;
    EXPECT_NEAR(pose[hips].position.y, c.hipsY, 1e-4f) << c.stateTime;
    EXPECT_FLOAT_EQ(pose[hips].position.x, 0.0f);  // an axis with no curve stays at 0
  }
}

TEST(AnimationClip, EulerKeysComposeYawPitchRoll) {
  // roll applied first, yaw last: forward after pitch 90 and yaw 90 points down, not sideways
  AnimationClip clip;
  std::string error;
  ASSERT_TRUE(AnimationClip::FromJson(
      nlohmann::json::parse(R"({"name": "T", "bones": {"B": {"rotation": [[0, 90, 90, 0], [1, 90, 90, 0]]}}})"), clip,
      error))
      << error;
  std::vector<TrackPose> pose(1);
  clip.Sample(0.5f, pose);
  // Pitch 90 sends +Z to -Y, and yaw about the vertical axis leaves it there. With yaw first, +Z
  // would become +X and the pitch could no longer move it.
  EXPECT_NEAR((pose[0].rotation * glm::vec3(0, 0, 1)).y, -1.0f, 1e-5f);
  EXPECT_NEAR((pose[0].rotation * glm::vec3(1, 0, 0)).z, -1.0f, 1e-5f);  // yaw 90 turned +X to -Z
}

TEST(AnimationClip, OneShotClipsHoldTheirEnds) {
  AnimationClip clip;
  std::string error;
  ASSERT_TRUE(AnimationClip::FromJson(nlohmann::json::parse(R"({"name": "Kick", "bones": {
        "Leg": {"rotation": [[0, 0, 0, 0], [0.5, -60, 0, 0]]}}})"),
                                      clip, error))
      << error;
  EXPECT_FLOAT_EQ(clip.length, 0.5f);  // from the last key
  EXPECT_FALSE(clip.loop);
  // WrapTime clamps here because the clip does not loop: 2 becomes the end at 0.5, and -2 becomes
  // 0.
  EXPECT_FLOAT_EQ(clip.WrapTime(2.0f), 0.5f);
  EXPECT_FLOAT_EQ(clip.WrapTime(-2.0f), 0.0f);
  // Normalized time is the clamped time divided by the length: 0.25 / 0.5 = 0.5, and it never
  // passes 1 for a one-shot clip.
  EXPECT_FLOAT_EQ(clip.NormalizedTime(0.25f), 0.5f);
  EXPECT_FLOAT_EQ(clip.NormalizedTime(9.0f), 1.0f);
  std::vector<TrackPose> pose(1);
  clip.Sample(7.0f, pose);
  EXPECT_NEAR(PitchDegrees(pose[0].rotation), -60.0f, 1e-3f);
}

TEST(AnimationClip, EventsFireOncePerPassCrossed) {
  const AnimationClip clip = LoadWave();
  // Joins the parameters of the events met between two state times, so one string checks which
  // events fired, how often and in what order.
  auto collect = [&](float from, float to) {
    std::string seen;
    clip.ForEachEvent(from, to, [&](const AnimationEvent& e) { seen += e.parameter + " "; });
    return seen;
  };
  EXPECT_EQ(collect(0.0f, 0.5f), "right ");       // the end of the step is included
  EXPECT_EQ(collect(0.5f, 1.4f), "");             // its start is not
  EXPECT_EQ(collect(1.0f, 2.6f), "left right ");  // across the loop seam
  // "right" is passed at 0.5, 2.5 and 4.5, with "left" once in each pass between them, which makes
  // five events.
  EXPECT_EQ(collect(0.4f, 4.6f), "right left right left right ");
  EXPECT_EQ(collect(2.0f, 1.0f), "");  // backwards
}

TEST(AnimationClip, BadFilesNameTheFileAndThePlace) {
  struct Bad {
    std::string file;
    const char* mentions;
  };
  const Bad cases[] = {
      {kData + "/Missing.json", "cannot be opened"},
      {kData + "/NotJson.json", "not valid JSON"},
      {kData + "/BrokenBone.json", "bones.Spine.rotation[1]: expected [time, x, y, z]"},
  };
  for (const Bad& b : cases) {
    AnimationClip clip;
    // A marker value: if Load wrote into the clip before it had checked the whole file, this name
    // would be lost.
    clip.name = "untouched";
    std::string error;
    EXPECT_FALSE(AnimationClip::Load(b.file, clip, error)) << b.file;
    // Load puts the file's path into the message. FromJson knows no file, so the inline cases
    // below look for the place only.
    EXPECT_NE(error.find(b.file), std::string::npos) << error;
    EXPECT_NE(error.find(b.mentions), std::string::npos) << error;
    EXPECT_EQ(clip.name, "untouched");
  }

  struct BadJson {
    const char* json;
    const char* mentions;
  };
  // Some near misses are deliberate pairs. A whole rotation of 0 is refused, while a single axis
  // may be the constant 5; that constant gives a looping clip no length, so one must be stated. An
  // event at 2 lies outside a length of 1.
  const BadJson inline_cases[] = {
      {R"({"name": "A", "bones": {"Spine": {"rotation": [[0,0,0,0]]}}, "speed": 2})", "speed: unknown clip field"},
      {R"({"name": "A", "bones": {"Spine": {"scale": 1}}})", "bones.Spine.scale: unknown bone field"},
      {R"({"name": "A", "bones": {"Spine": {}}})", "bones.Spine: expected \"rotation\" or \"position\""},
      {R"({"name": "A", "bones": {"Spine": {"rotation": {"w": 1}}}})", "bones.Spine.rotation.w"},
      {R"({"name": "A", "bones": {"Spine": {"rotation": {"x": [[1, 0], [0, 1]]}}}})", "bones.Spine.rotation.x: [1]"},
      {R"({"name": "A", "loop": true, "bones": {"S": {"rotation": 0}}})", "rotation: expected a list"},
      {R"({"name": "A", "loop": true, "bones": {"S": {"rotation": {"x": 5}}}})", "looping clip needs a length"},
      {R"({"name": "A", "length": 1, "bones": {}, "events": [{"time": 2, "name": "E"}]})", "events[0].time"},
      {R"({"name": "A", "length": 1, "bones": {}, "events": [{"time": 0.5}]})", "events[0]: expected"},
      {R"({"length": 1, "bones": {}})", "name: expected a clip name"},
      {R"({"name": "A", "bones": []})", "bones: expected an object"},
  };
  for (const BadJson& b : inline_cases) {
    AnimationClip clip;
    std::string error;
    EXPECT_FALSE(AnimationClip::FromJson(nlohmann::json::parse(b.json), clip, error)) << b.json;
    EXPECT_NE(error.find(b.mentions), std::string::npos) << b.json << " gave: " << error;
  }
}

TEST(AnimationClip, SamplingDoesNotAllocate) {
  const AnimationClip clip = LoadWave();
  std::vector<TrackPose> pose(clip.tracks.size());
  int events = 0;
  // Counting starts after the clip and the pose buffer exist, since creating those does allocate.
  test_support::AllocationScope scope;
  // A hundred steps of 0.05 s cover 5 s. Each step starts at the very float the previous one ended
  // on, so an event on a boundary is counted once. "right" passes three times and "left" twice:
  // five in all.
  for (int i = 0; i < 100; ++i) {
    clip.Sample(static_cast<float>(i) * 0.05f, pose);
    clip.ForEachEvent(static_cast<float>(i) * 0.05f, static_cast<float>(i + 1) * 0.05f,
                      [&](const AnimationEvent&) { ++events; });
  }
  EXPECT_EQ(scope.count(), 0u);
  EXPECT_EQ(events, 5);
}
