#pragma once
// UIClip: a keyframed clip for one UI object, kept as data. Tracks (each optional): anchored position,
// scale (x, y), rotation (degrees about the screen normal, counter-clockwise), alpha (the object's
// canvas group when it has one, else its graphics' colour alpha) and colour (its graphics).
//
// Data form, as an asset file under content/Resources/ ("type": "UIClip") or inline in a UIAnimation:
//   { "name": "ScopeIn", "length": 0.25, "wrap": "once" | "loop" | "pingpong", "target": "Child/Path",
//     "anchoredPosition": [[0, 0, -200], [0.25, 0, 0]],         keys are [time, values...]
//     "scale": {"keys": [[0, 0.8], [0.25, 1]], "interpolation": "smooth"},   [t, s] is uniform
//     "rotation": [[0, 0], [1, 360]], "alpha": [[0, 0], [0.2, 1]],
//     "color": [[0, "#ffffff"], [0.5, 1, 0, 0, 1]] }
// Interpolation per track: "linear" (default), "smooth" (ease in and out) or "step".
// Before its first key a track holds the first value, after its last key the last value.
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

namespace engine {

enum class UIInterpolation { Linear, Smooth, Step };

template <class V>
struct UITrack {
  struct Key {
    float time = 0;
    V value{};
  };
  std::vector<Key> keys;  // ascending time
  UIInterpolation interpolation = UIInterpolation::Linear;

  bool empty() const { return keys.empty(); }
  float endTime() const { return keys.empty() ? 0 : keys.back().time; }
  V Evaluate(float t) const {
    if (keys.empty()) return V{};
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    size_t lo = 0, hi = keys.size() - 1;  // keys[lo].time <= t < keys[hi].time
    while (hi - lo > 1) {
      size_t mid = (lo + hi) / 2;
      (keys[mid].time <= t ? lo : hi) = mid;
    }
    const Key& a = keys[lo];
    const Key& b = keys[hi];
    if (interpolation == UIInterpolation::Step) return a.value;
    float span = b.time - a.time;
    float u = span > 0 ? (t - a.time) / span : 1.0f;
    if (interpolation == UIInterpolation::Smooth) u = u * u * (3 - 2 * u);
    return a.value + (b.value - a.value) * u;
  }
};

class UIClip : public Asset {
 public:
  enum class Wrap { Once, Loop, PingPong };

  // ---- designer fields ----
  float length = -1;  // seconds; below zero: the time of the last key of any track
  Wrap wrap = Wrap::Once;
  std::string target;  // a child path below the animation's object; empty is the object itself
  UITrack<Vec2> anchoredPosition;
  UITrack<Vec2> scale;
  UITrack<float> rotation;
  UITrack<float> alpha;
  UITrack<Color> color;

  float duration() const;
  // The clip time that a playing time maps to under the wrap mode.
  float WrapTime(float t) const;
};

}  // namespace engine
