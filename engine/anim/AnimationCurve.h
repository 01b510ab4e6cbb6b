#pragma once
// AnimationCurve: a keyframed function of one float.
//
// Between two keys the value follows a cubic Hermite segment built from the keys' values and the
// left key's out-tangent and the right key's in-tangent (tangents are slopes: value per unit of time).
// Outside the key range the curve holds its first or last value. A tangent that is not finite makes the
// segment a step (the left key's value holds until the next key).
//
// Evaluate() never allocates and never throws; it is safe on per-frame paths.
//
// DOES NOT: wrap or ping-pong outside the key range, weight tangents, or allow two keys at one time.
//
// Data form (see FromJson):
//   {"keys": [[t, v, inTangent, outTangent], ...]}   explicit tangents
//   [[t, v], ...]                                     shorthand: smooth tangents chosen automatically
//   3.5                                               a constant curve
// A key of two numbers may also stand inside "keys"; it gets an automatic tangent.

#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys are sorted by time; a key at the time of an earlier one replaces it.
  explicit AnimationCurve(std::span<const Keyframe> keys);
  AnimationCurve(std::initializer_list<Keyframe> keys);

  // helpers
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

  // evaluation: an empty curve gives 0, a single key its value everywhere
  float Evaluate(float time) const;

  // keys
  std::span<const Keyframe> keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }
  bool empty() const { return keys_.empty(); }
  const Keyframe& operator[](int index) const { return keys_[static_cast<size_t>(index)]; }
  // Inserts a key in time order; returns its index, or -1 when a key already sits at that time.
  int AddKey(Keyframe key);
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
  void RemoveKey(int index);
  void MoveKey(int index, Keyframe key);
  void Clear() { keys_.clear(); }
  // Chooses smooth tangents for the key at index: flat at the ends and at local extrema, otherwise the
  // slope through its neighbours, limited so that the segments on both sides do not overshoot.
  void SmoothTangents(int index);
  void SmoothAllTangents();

  float startTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
  float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

  // data
  // Reads the data form above. On failure returns false, leaves `out` unchanged, and writes into `error`
  // where in the value the fault sits and what was expected (e.g. "keys[2]: expected [time, value] ...").
  static bool FromJson(const nlohmann::json& value, AnimationCurve& out, std::string& error);
  nlohmann::json ToJson() const;

  friend bool operator==(const AnimationCurve& a, const AnimationCurve& b);

 private:
  std::vector<Keyframe> keys_;
};

bool operator==(const Keyframe& a, const Keyframe& b);

// A curve as a designer field of any component or asset, in the data form above:
//   Registry::Component<T>("T").Field("fov", &T::fov);   with   AnimationCurve fov;
class LoadContext;
template <class T, class Enable>
struct FieldTraits;
template <>
struct FieldTraits<AnimationCurve, void> {
  static bool Read(const nlohmann::json& j, AnimationCurve& out, LoadContext& c);
};

}  // namespace engine
