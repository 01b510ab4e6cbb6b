/*
 * Reads animator controllers from JSON and checks them fully before handing them out. Names in the
 * data are resolved to indexes on the way, so parameters and states must be read before the
 * transitions that refer to them. Each reader stops at the first fault and writes its place into
 * the error text, to which the callers add their own prefix. Controllers and clip files go through
 * caches of weak pointers, so users of one file share one object and it is freed when the last of
 * them lets go.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/core/Resources.h"

namespace engine {

namespace {

// Resolves a clip path against the controller's folder: "Anim" and "Walk" give "Anim/Walk.json",
// and "../Shared/Idle.json" gives "Shared/Idle.json". The extension is appended rather than
// replaced, so "Walk.v2" becomes "Walk.v2.json". The normalized result doubles as the cache key,
// so different spellings of one path meet in one entry.
std::string ClipFile(const std::string& folder, const std::string& path) {
  std::filesystem::path p = std::filesystem::path(folder) / path;
  if (p.extension() != ".json") p += ".json";
  return p.lexically_normal().string();
}

// Clips are shared between controllers while any of them holds the clip.
std::shared_ptr<const AnimationClip> LoadClipShared(const std::string& file, std::string& error) {
  static std::unordered_map<std::string, std::weak_ptr<const AnimationClip>> cache;
  // An entry may outlive its clip. When lock() gives null the clip is loaded again and the entry
  // overwritten below.
  if (auto it = cache.find(file); it != cache.end())
    if (auto clip = it->second.lock()) return clip;
  auto clip = std::make_shared<AnimationClip>();
  // A failed load is not stored, so the next request tries the file again.
  if (!AnimationClip::Load(file, *clip, error)) return nullptr;
  cache[file] = clip;
  return clip;
}

// Appends to the controller as it goes and leaves the states read so far in place on failure;
// FromJson passes a local controller that it then discards.
bool ReadStates(const nlohmann::json& list, const std::string& folder, AnimatorController& c, std::string& error) {
  if (!list.is_array() || list.empty()) {
    error = "states: expected a list of {\"name\": text, \"clip\": path}";
    return false;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& s = list[i];
    const std::string place = "states[" + std::to_string(i) + "]";
    if (!s.is_object()) {
      error = place + ": expected {\"name\": text, \"clip\": path[, \"speed\": number]}";
      return false;
    }
    // Unknown fields are refused so that a misspelt optional one, such as "sped", is reported
    // instead of silently leaving the default.
    for (auto f = s.begin(); f != s.end(); ++f) {
      if (f.key() != "name" && f.key() != "clip" && f.key() != "speed") {
        error = place + "." + f.key() + ": unknown state field (expected name, clip, speed)";
        return false;
      }
    }
    AnimatorState state;
    auto name = s.find("name");
    if (name == s.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
      error = place + ".name: expected a state name";
      return false;
    }
    state.name = name->get<std::string>();
    // States are found by name and the first match wins, so a second state of the same name could
    // not be reached.
    if (c.FindState(state.name) >= 0) {
      error = place + ".name: a state \"" + state.name + "\" already stands earlier";
      return false;
    }
    auto clip = s.find("clip");
    if (clip == s.end() || !(clip->is_string() || clip->is_object())) {
      error = place + ".clip: expected a clip path or an inline clip";
      return false;
    }
    if (clip->is_string()) {
      std::string why;
      state.clip = LoadClipShared(ClipFile(folder, clip->get<std::string>()), why);
      if (!state.clip) {
        error = place + ".clip: " + why;
        return false;
      }
    } else {
      // An inline clip belongs to this state alone and does not enter the shared cache, as it has
      // no file to serve as key.
      auto inlineClip = std::make_shared<AnimationClip>();
      std::string why;
      if (!AnimationClip::FromJson(*clip, *inlineClip, why, state.name)) {
        error = place + ".clip: " + why;
        return false;
      }
      state.clip = std::move(inlineClip);
    }
    if (auto speed = s.find("speed"); speed != s.end()) {
      // Only finiteness is checked, so zero and negative speeds are accepted.
      if (!speed->is_number() || !std::isfinite(speed->get<double>())) {
        error = place + ".speed: expected a number";
        return false;
      }
      state.speed = speed->get<float>();
    }
    c.states.push_back(std::move(state));
  }
  return true;
}

// Expects the states and parameters of the controller to be filled already, since names are turned
// into indexes here. Transitions are gathered in two lists and reach the controller only when the
// whole list is good.
bool ReadTransitions(const nlohmann::json& list, AnimatorController& c, std::string& error) {
  if (!list.is_array()) {
    error = "transitions: expected a list of {\"from\": state, \"to\": state, \"when\": {bool: value}}";
    return false;
  }
  std::vector<AnimatorTransition> anyState, fromState;
  for (size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& t = list[i];
    const std::string place = "transitions[" + std::to_string(i) + "]";
    if (!t.is_object()) {
      error = place + ": expected {\"from\": state, \"to\": state, \"when\": {bool: value}}";
      return false;
    }
    for (auto f = t.begin(); f != t.end(); ++f) {
      const std::string& k = f.key();
      if (k != "from" && k != "to" && k != "when" && k != "duration" && k != "exitTime") {
        error = place + "." + k + ": unknown transition field (expected from, to, when, duration, exitTime)";
        return false;
      }
    }
    AnimatorTransition tr;
    auto from = t.find("from");
    if (from == t.end() || !from->is_string()) {
      error = place + ".from: expected a state name or \"*\" for any state";
      return false;
    }
    // "*" is taken as any state before names are looked up, so a state that is itself called "*"
    // cannot be named as a start.
    if (from->get<std::string>() != "*") {
      tr.from = c.FindState(from->get<std::string>());
      if (tr.from < 0) {
        error = place + ".from: expected a state of this controller, found \"" + from->get<std::string>() + "\"";
        return false;
      }
    }
    auto to = t.find("to");
    // The tests run in this order so that the text is read only once the field is known to exist
    // and to be a string.
    if (to == t.end() || !to->is_string() || c.FindState(to->get<std::string>()) < 0) {
      error = place + ".to: expected a state of this controller" +
              (to != t.end() && to->is_string() ? ", found \"" + to->get<std::string>() + "\"" : "");
      return false;
    }
    tr.to = c.FindState(to->get<std::string>());
    if (tr.to == tr.from) {
      error = place + ".to: expected a state other than the one it starts from";
      return false;
    }
    if (auto when = t.find("when"); when != t.end()) {
      if (!when->is_object()) {
        error = place + ".when: expected {\"parameter\": true or false, ...}";
        return false;
      }
      for (auto w = when->begin(); w != when->end(); ++w) {
        // The condition keeps the parameter's index, not its name, so the parameter list must not
        // be reordered afterwards.
        const int p = c.FindParameter(w.key());
        if (p < 0) {
          error = place + ".when." + w.key() + ": expected a parameter declared in \"parameters\"";
          return false;
        }
        if (!w.value().is_boolean()) {
          error = place + ".when." + w.key() + ": expected true or false";
          return false;
        }
        tr.conditions.push_back(AnimatorCondition{p, w.value().get<bool>()});
      }
    }
    if (auto d = t.find("duration"); d != t.end()) {
      // Written as a negated comparison so that NaN, for which every ordering test is false, is
      // refused too.
      if (!d->is_number() || !(d->get<double>() >= 0.0) || !std::isfinite(d->get<double>())) {
        error = place + ".duration: expected seconds, 0 or more";
        return false;
      }
      tr.duration = d->get<float>();
    }
    if (auto e = t.find("exitTime"); e != t.end()) {
      if (!e->is_number() || !(e->get<double>() >= 0.0) || !std::isfinite(e->get<double>())) {
        error = place + ".exitTime: expected a normalized time, 0 or more";
        return false;
      }
      tr.exitTime = e->get<float>();
    }
    // Given exit times below 0 were refused above, so a negative value here means the field was
    // left out. An empty "when" object counts as having no conditions.
    if (tr.conditions.empty() && tr.exitTime < 0.0f) {
      error = place + ": expected \"when\" conditions or an \"exitTime\" (with neither it would fire at once)";
      return false;
    }
    (tr.from == AnimatorTransition::kAnyState ? anyState : fromState).push_back(std::move(tr));
  }
  // Any-state transitions go to the front and each group keeps its order from the data: A to B, *
  // to C, B to A is stored as * to C, A to B, B to A.
  c.transitions = std::move(anyState);
  for (auto& tr : fromState) c.transitions.push_back(std::move(tr));
  return true;
}

}  // namespace

// Every role starts with its default object name, so a "bones" entry in the data needs to list
// only the roles that differ.
AnimatorController::AnimatorController() {
  for (int i = 0; i < kHumanBoneCount; ++i)
    boneNames[static_cast<size_t>(i)] = std::string(DefaultHumanBoneObjectName(static_cast<HumanBone>(i)));
}

// The returned index is what transitions and the default state store, so states must keep their
// positions once those are read. Gives -1 when no name matches; the comparison is case-sensitive.
int AnimatorController::FindState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

// The index also selects the matching entry in the list of defaults. Gives -1 for an undeclared
// name.
int AnimatorController::FindParameter(std::string_view parameter) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i] == parameter) return static_cast<int>(i);
  return -1;
}

bool AnimatorController::FromJson(const nlohmann::json& value, const std::string& folder, AnimatorController& out,
                                  std::string& error, std::string_view defaultName) {
  if (!value.is_object()) {
    error = "expected a controller object with \"states\"";
    return false;
  }
  for (auto f = value.begin(); f != value.end(); ++f) {
    const std::string& k = f.key();
    if (k != "name" && k != "parameters" && k != "bones" && k != "defaultState" && k != "states" &&
        k != "transitions") {
      error = k + ": unknown controller field (expected name, parameters, bones, defaultState, states, transitions)";
      return false;
    }
  }
  // Everything is built in this local object, so a failure at any later step leaves the caller's
  // controller untouched.
  AnimatorController c;
  c.name = std::string(defaultName);
  if (auto n = value.find("name"); n != value.end()) {
    if (!n->is_string()) {
      error = "name: expected a string";
      return false;
    }
    c.name = n->get<std::string>();
  }
  if (auto p = value.find("parameters"); p != value.end()) {
    if (!p->is_object()) {
      error = "parameters: expected {\"name\": default true or false, ...}";
      return false;
    }
    // The JSON library keeps object keys sorted, so indexes follow the alphabet and not the file:
    // "moving" written before "armed" still gives armed 0 and moving 1.
    for (auto it = p->begin(); it != p->end(); ++it) {
      if (!it.value().is_boolean()) {
        error = "parameters." + it.key() + ": expected a bool default (true or false)";
        return false;
      }
      // Both lists grow together, so one index serves name and default.
      c.parameters.push_back(it.key());
      c.parameterDefaults.push_back(it.value().get<bool>());
    }
  }
  if (auto b = value.find("bones"); b != value.end()) {
    if (!b->is_object()) {
      error = "bones: expected {\"Head\": bone name, ...}";
      return false;
    }
    for (auto it = b->begin(); it != b->end(); ++it) {
      auto role = HumanBoneFromName(it.key());
      if (!role) {
        error = "bones." + it.key() +
                ": expected a human bone role (Hips, Spine, Chest, Neck, Head, "
                "LeftUpperArm, ..., RightFoot)";
        return false;
      }
      if (!it.value().is_string() || it.value().get_ref<const std::string&>().empty()) {
        error = "bones." + it.key() + ": expected a bone name";
        return false;
      }
      // Replaces the default put there by the constructor; roles not mentioned keep theirs.
      c.boneNames[static_cast<size_t>(*role)] = it.value().get<std::string>();
    }
  }
  auto states = value.find("states");
  if (states == value.end()) {
    error = "states: expected a list of states";
    return false;
  }
  if (!ReadStates(*states, folder, c, error)) return false;
  // Looked up only after the states are read, since the name has to match one of them. Without the
  // field the controller keeps its initial default state.
  if (auto d = value.find("defaultState"); d != value.end()) {
    if (!d->is_string() || c.FindState(d->get<std::string>()) < 0) {
      error = "defaultState: expected the name of one of the states";
      return false;
    }
    c.defaultState = c.FindState(d->get<std::string>());
  }
  // Comes last because it needs both the parameter and the state indexes. A controller without
  // transitions is valid.
  if (auto t = value.find("transitions"); t != value.end())
    if (!ReadTransitions(*t, c, error)) return false;
  out = std::move(c);
  return true;
}

// The file's own folder becomes the base for clip paths and its stem the fallback name:
// "Anim/Enemy.json" gives "Anim" and "Enemy".
bool AnimatorController::Load(const std::string& file, AnimatorController& out, std::string& error) {
  nlohmann::json value;
  if (!Resources::ReadJson(file, value, error)) return false;
  const std::filesystem::path path(file);
  std::string why;
  if (!FromJson(value, path.parent_path().string(), out, why, path.stem().string())) {
    // Puts the file in front of the inner place, as in "Anim/Enemy.json: states[1].clip: ...". An
    // error from reading the file is passed on as it came.
    error = file + ": " + why;
    return false;
  }
  return true;
}

// Callers asking for the same file share one controller while any of them holds it. Only the
// path's spelling is normalized, so "Anim/./Enemy.json" finds the entry of "Anim/Enemy.json";
// unlike clip paths, no extension is added. On failure it returns null with the error filled in
// and stores nothing.
std::shared_ptr<const AnimatorController> AnimatorController::LoadShared(const std::string& file, std::string& error) {
  static std::unordered_map<std::string, std::weak_ptr<const AnimatorController>> cache;
  const std::string key = std::filesystem::path(file).lexically_normal().string();
  if (auto it = cache.find(key); it != cache.end())
    if (auto c = it->second.lock()) return c;
  auto c = std::make_shared<AnimatorController>();
  if (!Load(key, *c, error)) return nullptr;
  cache[key] = c;
  return c;
}

}  // namespace engine
