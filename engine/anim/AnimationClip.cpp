/*
 * Parses animation clips from JSON and samples them at a given time. FromJson fills one track per
 * bone, works out the length from the keys unless the data gives it, then checks and sorts the
 * events against that length. Sample maps a state time to clip time through WrapTime and evaluates
 * the curves of each track. Parsing works on locals and moves the result out at the end, so a
 * failed load leaves the caller's clip alone.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"

namespace engine {

namespace {

constexpr const char* kAxes[3] = {"x", "y", "z"};

// Reads "rotation" or "position": a list of keys [t, x, y, z] with smooth tangents, or an object of per-axis
// curves (the form for explicit tangents).
bool ReadVectorCurves(const nlohmann::json& value, const std::string& place, std::array<AnimationCurve, 3>& out,
                      std::string& error) {
  // Filled locally so that an error on a later axis does not leave out half written.
  std::array<AnimationCurve, 3> curves;
  if (value.is_array()) {
    for (size_t i = 0; i < value.size(); ++i) {
      const nlohmann::json& k = value[i];
      // Shape and number checks come before the split below, which indexes k[0] to k[3] unchecked.
      bool ok = k.is_array() && k.size() == 4;
      if (ok)
        for (const auto& n : k) ok = ok && n.is_number();
      if (!ok) {
        error = place + "[" + std::to_string(i) + "]: expected [time, x, y, z], found " + k.dump();
        return false;
      }
    }
    for (int axis = 0; axis < 3; ++axis) {
      // Splits the combined list into one [time, value] list per axis: [1, 4, 0, 0] gives x the
      // key [1, 4] and y and z the key [1, 0]. Two-number keys make the curve work out smooth
      // tangents itself.
      nlohmann::json keys = nlohmann::json::array();
      for (const auto& k : value) keys.push_back({k[0], k[1 + axis]});
      std::string why;
      if (!AnimationCurve::FromJson(keys, curves[static_cast<size_t>(axis)], why)) {
        error = place + ": " + why;  // key indices match the [t, x, y, z] list
        return false;
      }
    }
  } else if (value.is_object()) {
    // Any other key is an error, so a mistyped axis is reported instead of being left at 0.
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (it.key() != "x" && it.key() != "y" && it.key() != "z") {
        error = place + "." + it.key() + ": expected only the axes \"x\", \"y\" and \"z\"";
        return false;
      }
    }
    for (int axis = 0; axis < 3; ++axis) {
      auto it = value.find(kAxes[axis]);
      // The curve stays empty, and an empty curve evaluates to 0.
      if (it == value.end()) continue;
      std::string why;
      if (!AnimationCurve::FromJson(*it, curves[static_cast<size_t>(axis)], why)) {
        error = place + "." + kAxes[axis] + ": " + why;
        return false;
      }
    }
  } else {
    error = place + ": expected a list of [time, x, y, z] keys or an object of \"x\", \"y\", \"z\" curves";
    return false;
  }
  out = std::move(curves);
  return true;
}

float LastKeyTime(const BoneTrack& track) {
  // Starting at 0 keeps the length from going negative when all keys lie before time 0.
  float t = 0.0f;
  for (int a = 0; a < 3; ++a) {
    if (track.hasRotation) t = std::max(t, track.rotation[static_cast<size_t>(a)].endTime());
    if (track.hasPosition) t = std::max(t, track.position[static_cast<size_t>(a)].endTime());
  }
  return t;
}

}  // namespace

// With length 2, a looping clip maps 5 to 1 and 2 to 0; fmod keeps the sign, so -0.5 needs the
// added length to become 1.5. A clip that does not loop holds its last pose at 2.
float AnimationClip::WrapTime(float stateTime) const {
  if (length <= 0.0f || std::isnan(stateTime)) return 0.0f;
  if (loop) {
    float t = std::fmod(stateTime, length);
    if (t < 0.0f) t += length;
    return t;
  }
  return std::clamp(stateTime, 0.0f, length);
}

float AnimationClip::NormalizedTime(float stateTime) const {
  // A clip without length counts as finished at once; this also avoids dividing by zero.
  if (length <= 0.0f || std::isnan(stateTime)) return 1.0f;
  const float n = stateTime / length;
  return loop ? std::max(n, 0.0f) : std::clamp(n, 0.0f, 1.0f);
}

void AnimationClip::Sample(float stateTime, std::span<TrackPose> out) const {
  const float t = WrapTime(stateTime);
  // A span that is too short drops the last tracks instead of writing past its end.
  const size_t n = std::min(out.size(), tracks.size());
  for (size_t i = 0; i < n; ++i) {
    const BoneTrack& track = tracks[i];
    // Parts the track lacks are not written, so out[i] keeps whatever the caller had there.
    if (track.hasRotation) {
      // Angles are interpolated per axis before the rotation is built, so keys at 350 and 10
      // degrees turn back through 180, not on through 360.
      out[i].rotation =
          Euler(Vec3(track.rotation[0].Evaluate(t), track.rotation[1].Evaluate(t), track.rotation[2].Evaluate(t)));
    }
    if (track.hasPosition) {
      out[i].position =
          Vec3(track.position[0].Evaluate(t), track.position[1].Evaluate(t), track.position[2].Evaluate(t));
    }
  }
}

// Compares the whole path exactly: "Head" does not find "Hips/Spine/Head". Returns -1 when nothing
// matches.
int AnimationClip::FindTrack(std::string_view path) const {
  for (size_t i = 0; i < tracks.size(); ++i)
    if (tracks[i].path == path) return static_cast<int>(i);
  return -1;
}

// The order of the steps matters: bones give the default length, an explicit length may replace
// it, and only then can the loop and event checks use it.
bool AnimationClip::FromJson(const nlohmann::json& value, AnimationClip& out, std::string& error,
                             std::string_view defaultName) {
  if (!value.is_object()) {
    error = "expected a clip object with \"bones\"";
    return false;
  }
  AnimationClip clip;
  // Set first so that a "name" in the data overrides it.
  clip.name = std::string(defaultName);

  for (auto it = value.begin(); it != value.end(); ++it) {
    const std::string& key = it.key();
    if (key != "name" && key != "length" && key != "loop" && key != "bones" && key != "events") {
      error = key + ": unknown clip field (expected name, length, loop, bones, events)";
      return false;
    }
  }
  if (auto it = value.find("name"); it != value.end()) {
    if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
      error = "name: expected a non-empty string";
      return false;
    }
    clip.name = it->get<std::string>();
  }
  if (auto it = value.find("loop"); it != value.end()) {
    if (!it->is_boolean()) {
      error = "loop: expected true or false";
      return false;
    }
    clip.loop = it->get<bool>();
  }

  auto bones = value.find("bones");
  if (bones == value.end() || !bones->is_object()) {
    error = "bones: expected an object of bone paths to {\"rotation\": ..., \"position\": ...}";
    return false;
  }
  for (auto it = bones->begin(); it != bones->end(); ++it) {
    const std::string place = "bones." + it.key();
    if (it.key().empty()) {
      error = "bones: expected a bone path, found an empty name";
      return false;
    }
    const nlohmann::json& b = it.value();
    if (!b.is_object()) {
      error = place + ": expected {\"rotation\": ..., \"position\": ...}";
      return false;
    }
    BoneTrack track;
    track.path = it.key();
    for (auto f = b.begin(); f != b.end(); ++f) {
      if (f.key() == "rotation") {
        if (!ReadVectorCurves(f.value(), place + ".rotation", track.rotation, error)) return false;
        track.hasRotation = true;
      } else if (f.key() == "position") {
        if (!ReadVectorCurves(f.value(), place + ".position", track.position, error)) return false;
        track.hasPosition = true;
      } else {
        error = place + "." + f.key() + ": unknown bone field (expected rotation, position)";
        return false;
      }
    }
    // Catches an empty bone object, which would otherwise add a track that animates nothing.
    if (!track.hasRotation && !track.hasPosition) {
      error = place + ": expected \"rotation\" or \"position\" curves";
      return false;
    }
    // The length grows to the latest key over all tracks: bones ending at 1.5 and 2 give 2.
    clip.length = std::max(clip.length, LastKeyTime(track));
    clip.tracks.push_back(std::move(track));
  }

  if (auto it = value.find("length"); it != value.end()) {
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0.0) {
      error = "length: expected a number of seconds, 0 or more";
      return false;
    }
    // Replaces the derived length even when it is shorter. Sampling then never reaches the later
    // keys, while a longer length holds the last values.
    clip.length = it->get<float>();
  }
  if (clip.loop && clip.length <= 0.0f) {
    error = "length: a looping clip needs a length above 0";
    return false;
  }

  if (auto it = value.find("events"); it != value.end()) {
    if (!it->is_array()) {
      error = "events: expected a list of {\"time\": seconds, \"name\": text}";
      return false;
    }
    for (size_t i = 0; i < it->size(); ++i) {
      const nlohmann::json& e = (*it)[i];
      const std::string place = "events[" + std::to_string(i) + "]";
      // The contains tests must come first, because operator[] on a const JSON object requires the
      // key to exist.
      if (!e.is_object() || !e.contains("time") || !e["time"].is_number() || !e.contains("name") ||
          !e["name"].is_string()) {
        error = place + ": expected {\"time\": seconds, \"name\": text[, \"parameter\": text]}";
        return false;
      }
      AnimationEvent event;
      event.time = e["time"].get<float>();
      event.name = e["name"].get<std::string>();
      if (auto p = e.find("parameter"); p != e.end()) {
        if (!p->is_string()) {
          error = place + ".parameter: expected a string";
          return false;
        }
        event.parameter = p->get<std::string>();
      }
      // Both ends are allowed: with length 2, events at 0 and at 2 pass.
      if (!std::isfinite(event.time) || event.time < 0.0f || event.time > clip.length) {
        error = place + ".time: expected a time within the clip's length " + nlohmann::json(clip.length).dump();
        return false;
      }
      clip.events.push_back(std::move(event));
    }
    // ForEachEvent walks the list in order to fire events in time order. The stable sort keeps
    // events at the same time in file order.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  }

  // Reached with an empty name only when the data has no "name" and the caller gave no default.
  if (clip.name.empty()) {
    error = "name: expected a clip name";
    return false;
  }
  out = std::move(clip);
  return true;
}

bool AnimationClip::Load(const std::string& file, AnimationClip& out, std::string& error) {
  nlohmann::json value;
  if (!Resources::ReadJson(file, value, error)) return false;
  std::string why;
  // The stem is the default name, so "Idle.json" without a "name" becomes "Idle".
  if (!FromJson(value, out, why, std::filesystem::path(file).stem().string())) {
    error = file + ": " + why;
    return false;
  }
  return true;
}

}  // namespace engine
