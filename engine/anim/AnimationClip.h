#pragma once
// AnimationClip: keyframed local poses of named bones over a length of time, plus timed events.
//
// Each track names a bone by its path under the animated object ("Hips/Spine/Head", or a bare bone name
// that the animator looks up anywhere below it) and holds
//   - optional local rotation curves: Euler degrees (x pitch, y yaw, z roll; composed yaw * pitch * roll),
//   - optional local position curves (units).
// An axis with no curve stays at 0. A bone the clip does not animate keeps whatever pose it had.
//
// Sampling writes into caller-owned storage and never allocates.
//
// DOES NOT: blend, resolve bone paths or write transforms (the animator does those).
//
// Data form (see FromJson):
//   {
//     "name": "Idle", "length": 2.0, "loop": true,
//     "bones": {
//       "Spine": {"rotation": [[0, 0, 0, 0], [1, 4, 0, 0], [2, 0, 0, 0]]},   keys [t, x, y, z], smooth
//       "Head":  {"rotation": {"y": [[0, 0], [1, 10]], "x": 5}},             or one curve per axis
//       "Hips":  {"position": {"y": {"keys": [[0, 1, 0, 0], [1, 0.95, 0, 0]]}}}
//     },
//     "events": [{"time": 0.5, "name": "Step", "parameter": "left"}]
//   }
// "length" defaults to the time of the last key; "loop" to false; "name" to the file's stem.

#include <array>
#include <cmath>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Math.h"

namespace engine {

struct AnimationEvent {
  float time = 0.0f;
  std::string name;
  std::string parameter;
};

struct BoneTrack {
  std::string path;
  bool hasRotation = false;
  std::array<AnimationCurve, 3> rotation;  // Euler degrees per axis
  bool hasPosition = false;
  std::array<AnimationCurve, 3> position;  // units per axis
};

// One track's sampled local pose; only the parts the track has are meaningful.
struct TrackPose {
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 position{0.0f};
};

class AnimationClip {
 public:
  std::string name;
  float length = 0.0f;
  bool loop = false;
  std::vector<BoneTrack> tracks;
  std::vector<AnimationEvent> events;  // sorted by time

  // time
  // Clip time for a state time: wrapped into [0, length) when looping, clamped to [0, length] otherwise.
  float WrapTime(float stateTime) const;
  // 0 at the start, 1 at the end of one pass (grows past 1 for a looping clip: 2.5 = half-way in pass 3).
  float NormalizedTime(float stateTime) const;

  // sampling
  // Writes track i's pose at `stateTime` into out[i]; `out` must hold at least tracks.size() entries
  // (any beyond are left alone).
  void Sample(float stateTime, std::span<TrackPose> out) const;
  int FindTrack(std::string_view path) const;

  // events
  // Calls f(event) for every event passed when the state time moves from `fromTime` (excluded) to
  // `toTime` (included), repeats of a looping clip included, in time order. Moving backwards passes none.
  template <class F>
  void ForEachEvent(float fromTime, float toTime, F&& f) const;

  // data
  // On failure returns false, leaves `out` unchanged and writes "place: what was expected" into `error`.
  static bool FromJson(const nlohmann::json& value, AnimationClip& out, std::string& error,
                       std::string_view defaultName = {});
  // Reads a clip file; errors name the file ("Anim/Clips/Idle.json: bones.Spine.rotation[2]: ...").
  static bool Load(const std::string& file, AnimationClip& out, std::string& error);
};

template <class F>
void AnimationClip::ForEachEvent(float fromTime, float toTime, F&& f) const {
  if (events.empty() || !(toTime > fromTime)) return;
  if (!loop || length <= 0.0f) {
    for (const AnimationEvent& e : events)
      if (e.time > fromTime && e.time <= toTime) f(e);
    return;
  }
  // walk the passes the interval touches; a huge step fires each event at most a few times
  constexpr int kMaxPasses = 4;
  float pass = std::floor(fromTime / length);
  for (int n = 0; n < kMaxPasses; ++n, pass += 1.0f) {
    const float base = pass * length;
    if (base > toTime) break;
    for (const AnimationEvent& e : events) {
      const float t = base + e.time;
      if (e.time < length && t > fromTime && t <= toTime) f(e);
    }
  }
}

}  // namespace engine
