/*
 * Holds a curve as keys sorted by strictly increasing time and evaluates it with cubic Hermite
 * interpolation between neighbours. AddKey keeps that order for the constructors and MoveKey,
 * while FromJson refuses keys out of order and appends the rest directly. Evaluate depends on the
 * order for its binary search and for a non-zero interval between keys. The field reader at the
 * end turns FromJson's messages into places the loader can report.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/LoadContext.h"

namespace engine {

namespace {

// Exact comparison: times that differ by the smallest step count as two keys.
bool SameTime(float a, float b) { return a == b; }

std::string Num(double v) {
  nlohmann::json j = v;
  return j.dump();
}

}  // namespace

// Keys may come in any order, since AddKey sorts each one in.
AnimationCurve::AnimationCurve(std::span<const Keyframe> keys) {
  keys_.reserve(keys.size());
  for (const Keyframe& k : keys) {
    if (AddKey(k) < 0) {
      // a later key at the same time replaces the earlier one
      auto it = std::find_if(keys_.begin(), keys_.end(), [&](const Keyframe& e) { return SameTime(e.time, k.time); });
      *it = k;
    }
  }
}

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys)
    : AnimationCurve(std::span<const Keyframe>(keys.begin(), keys.size())) {}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  if (SameTime(timeStart, timeEnd)) return AnimationCurve({Keyframe{timeStart, value, 0.0f, 0.0f}});
  return AnimationCurve({Keyframe{timeStart, value, 0.0f, 0.0f}, Keyframe{timeEnd, value, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  // Equal times would divide by zero below, so a single key with the end value stands for the
  // curve.
  if (SameTime(timeStart, timeEnd)) return AnimationCurve({Keyframe{timeStart, valueEnd, 0.0f, 0.0f}});
  // Using the secant as both tangents makes the Hermite segment a straight line: from (0, 0) to
  // (2, 10) the slope is 5, and time 1 gives 5.
  const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  return AnimationCurve({Keyframe{timeStart, valueStart, slope, slope}, Keyframe{timeEnd, valueEnd, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (SameTime(timeStart, timeEnd)) return AnimationCurve({Keyframe{timeStart, valueEnd, 0.0f, 0.0f}});
  // Flat tangents at both ends start and stop the curve gently: from 0 to 1, a quarter of the time
  // gives about 0.156.
  return AnimationCurve({Keyframe{timeStart, valueStart, 0.0f, 0.0f}, Keyframe{timeEnd, valueEnd, 0.0f, 0.0f}});
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  const Keyframe& first = keys_.front();
  const Keyframe& last = keys_.back();
  // No extrapolation: times outside the keys give the nearest end value, and NaN gives the first.
  if (std::isnan(time) || time <= first.time) return first.value;
  if (time >= last.time) return last.value;

  // first key strictly after `time`; it exists and is not the first key (checked above)
  auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *it;
  const Keyframe& k0 = *(it - 1);
  // A tangent that is not finite makes the segment a step, which holds the left value until the
  // next key.
  if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;

  const float dt = k1.time - k0.time;
  const float s = (time - k0.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  // Hermite weights for s from 0 to 1. Tangents are slopes per unit of time, hence the factor dt
  // below. Keys (0, 0) and (2, 10) with flat tangents at time 0.5: s is 0.25, h01 is 0.15625, the
  // result 1.5625.
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

int AnimationCurve::AddKey(Keyframe key) {
  auto it =
      std::lower_bound(keys_.begin(), keys_.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
  // The existing key stays as it is; callers that want to replace it test for -1.
  if (it != keys_.end() && SameTime(it->time, key.time)) return -1;
  it = keys_.insert(it, key);
  return static_cast<int>(it - keys_.begin());
}

void AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= length()) return;
  // The neighbours keep their tangents; call SmoothTangents on them if they should fit the new
  // shape.
  keys_.erase(keys_.begin() + index);
}

void AnimationCurve::MoveKey(int index, Keyframe key) {
  if (index < 0 || index >= length()) return;
  // Erased first so that a key keeping its time does not collide with itself. The key's index may
  // change, and landing on another key's time replaces that key, leaving the curve one key
  // shorter.
  keys_.erase(keys_.begin() + index);
  if (AddKey(key) < 0) {
    auto it = std::find_if(keys_.begin(), keys_.end(), [&](const Keyframe& e) { return SameTime(e.time, key.time); });
    *it = key;
  }
}

void AnimationCurve::SmoothTangents(int index) {
  if (index < 0 || index >= length()) return;
  Keyframe& k = keys_[static_cast<size_t>(index)];
  // Stays 0 for the first and last key, which have a neighbour on one side only.
  float slope = 0.0f;
  if (index > 0 && index + 1 < length()) {
    const Keyframe& a = keys_[static_cast<size_t>(index - 1)];
    const Keyframe& b = keys_[static_cast<size_t>(index + 1)];
    const float d0 = (k.value - a.value) / (k.time - a.time);
    const float d1 = (b.value - k.value) / (b.time - k.time);
    // True only when the curve rises or falls on both sides. At a peak, a dip or next to a flat
    // stretch the slope stays 0, so the curve does not overshoot the key.
    if (d0 * d1 > 0.0f) {
      // three-point slope, weighted by the neighbouring intervals
      slope = (d0 * (b.time - k.time) + d1 * (k.time - a.time)) / (b.time - a.time);
      // a Hermite segment stays monotone while its end slopes are at most 3x its secant
      const float limit = 3.0f * std::min(std::fabs(d0), std::fabs(d1));
      // Keys (0, 0), (1, 10), (2, 11) have secants 10 and 1: the weighted slope 5.5 is cut to the
      // limit 3.
      slope = std::clamp(slope, -limit, limit);
    }
  }
  k.inTangent = slope;
  k.outTangent = slope;
}

void AnimationCurve::SmoothAllTangents() {
  // The order does not matter, since slopes come from times and values, never from other tangents.
  for (int i = 0; i < length(); ++i) SmoothTangents(i);
}

bool AnimationCurve::FromJson(const nlohmann::json& value, AnimationCurve& out, std::string& error) {
  if (value.is_number()) {
    const double v = value.get<double>();
    // One key gives the same value at every time, so a bare number is a constant curve.
    out = AnimationCurve({Keyframe{0.0f, static_cast<float>(v), 0.0f, 0.0f}});
    return true;
  }
  const nlohmann::json* list = &value;
  std::string prefix;
  if (value.is_object()) {
    auto it = value.find("keys");
    if (it == value.end()) {
      error = "expected a \"keys\" list of [time, value, inTangent, outTangent]";
      return false;
    }
    list = &*it;
    // Makes error places read "keys[2]" for the object form and "[2]" for a bare list.
    prefix = "keys";
  }
  if (!list->is_array()) {
    error = (prefix.empty() ? std::string() : prefix + ": ") +
            "expected a curve: a number, a list of [time, value] keys or {\"keys\": [[time, value, inTangent, "
            "outTangent], ...]}";
    return false;
  }

  AnimationCurve curve;
  curve.keys_.reserve(list->size());
  // Indices of keys given without tangents. They are smoothed after the loop, because a slope also
  // needs the key that follows.
  std::vector<int> automatic;
  for (size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& k = (*list)[i];
    const std::string place = prefix + "[" + std::to_string(i) + "]";
    bool ok = k.is_array() && (k.size() == 2 || k.size() == 4);
    if (ok) {
      for (const auto& n : k) ok = ok && n.is_number();
    }
    if (!ok) {
      error = place + ": expected [time, value] or [time, value, inTangent, outTangent], found " + k.dump();
      return false;
    }
    Keyframe key{k[0].get<float>(), k[1].get<float>(), 0.0f, 0.0f};
    if (k.size() == 4) {
      key.inTangent = k[2].get<float>();
      key.outTangent = k[3].get<float>();
    }
    if (!std::isfinite(key.time) || !std::isfinite(key.value) || !std::isfinite(key.inTangent) ||
        !std::isfinite(key.outTangent)) {
      error = place + ": expected finite numbers, found " + k.dump();
      return false;
    }
    // Equal times are refused here, while the constructor lets the later key win. This check is
    // what allows appending without a search.
    if (!curve.keys_.empty() && !(key.time > curve.keys_.back().time)) {
      error = place + ": expected a time after the previous key's " + Num(curve.keys_.back().time) + ", found " +
              Num(key.time);
      return false;
    }
    // The size before the append is the index this key is about to get.
    if (k.size() == 2) automatic.push_back(static_cast<int>(curve.keys_.size()));
    curve.keys_.push_back(key);
  }
  for (int i : automatic) curve.SmoothTangents(i);
  out = std::move(curve);
  return true;
}

nlohmann::json AnimationCurve::ToJson() const {
  nlohmann::json keys = nlohmann::json::array();
  // Tangents are always written out, so reading the result back does not smooth the keys again.
  for (const Keyframe& k : keys_) keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
  return nlohmann::json{{"keys", std::move(keys)}};
}

bool operator==(const Keyframe& a, const Keyframe& b) {
  return a.time == b.time && a.value == b.value && a.inTangent == b.inTangent && a.outTangent == b.outTangent;
}

bool operator==(const AnimationCurve& a, const AnimationCurve& b) { return a.keys_ == b.keys_; }

bool FieldTraits<AnimationCurve, void>::Read(const nlohmann::json& j, AnimationCurve& out, LoadContext& c) {
  std::string why;
  if (AnimationCurve::FromJson(j, out, why)) return true;
  // "keys[2]: expected ..." names a place inside the field
  const std::string marker = ": expected ";
  const size_t at = why.find(marker);
  // The loader is given only what was expected, so the nine characters of "expected " are cut off.
  if (why.rfind("expected ", 0) == 0) {
    c.Error(why.substr(9));
  } else if (at != std::string::npos) {
    // written as the loader writes places: "keys[2]" -> "keys/2"
    std::string place;
    for (char ch : why.substr(0, at)) {
      if (ch == '[')
        place += '/';
      else if (ch != ']')
        place += ch;
    }
    // A bare list's "[2]" has become "/2"; the leading slash goes, leaving "2".
    if (!place.empty() && place[0] == '/') place.erase(0, 1);
    // Must be open while Error runs so that the report includes the key's place.
    LoadContext::Scope inside(c, place);
    c.Error(why.substr(at + marker.size()));
  } else {
    c.Error("a curve (" + why + ")");
  }
  return false;
}

}  // namespace engine
