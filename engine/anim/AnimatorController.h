#pragma once
// AnimatorController: the data of an animator's state machine, shared by every animator that uses it.
//
//   - bool parameters with defaults,
//   - named states, each playing one clip at a speed,
//   - transitions from a state (or from any state) to another, taken when all their bool conditions hold
//     and, if given, once the state has played to its exit time; each cross-fades over its duration,
//   - the bone name of each human role (HumanBone), defaulting to DefaultHumanBoneObjectName.
//
// Immutable once loaded. DOES NOT: hold per-animator state (AnimatorStateMachine does), blend trees,
// layers beyond the base one, or float/int/trigger parameters.
//
// Data form (files under content/Anim/, clip paths relative to the controller's folder, ".json" implied):
//   {
//     "parameters": {"Run": false, "Reload": false},
//     "bones": {"Head": "Head", "LeftUpperArm": "UpperArm.L"},
//     "defaultState": "Idle",                       first state if left out
//     "states": [
//       {"name": "Idle", "clip": "Clips/Idle", "speed": 1.0},
//       {"name": "Wave", "clip": {"length": 1, "bones": {...}}}      a clip may also stand inline
//     ],
//     "transitions": [
//       {"from": "Idle", "to": "Run", "when": {"Run": true}, "duration": 0.2},
//       {"from": "*", "to": "Hit", "when": {"Hit": true}, "duration": 0.1},   "*": from any state
//       {"from": "Hit", "to": "Idle", "exitTime": 1.0, "duration": 0.25}      after one pass of "Hit"
//     ]
//   }
// A transition needs a condition or an exit time; one with neither would fire at once every time.

#include <array>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/HumanBone.h"

namespace engine {

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // never null once loaded
  float speed = 1.0f;
};

struct AnimatorCondition {
  int parameter = -1;
  bool value = true;
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;  // state index, or kAnyState
  int to = 0;
  std::vector<AnimatorCondition> conditions;  // all must hold
  float duration = 0.0f;                      // seconds of cross-fade in animator time; 0 jumps
  float exitTime = -1.0f;                     // normalized time of `from` to reach first; < 0: none
};

class AnimatorController {
 public:
  std::string name;
  std::vector<std::string> parameters;
  std::vector<bool> parameterDefaults;
  std::vector<AnimatorState> states;
  int defaultState = 0;
  std::vector<AnimatorTransition> transitions;  // in data order; any-state ones are checked first
  std::array<std::string, kHumanBoneCount> boneNames;

  AnimatorController();

  int FindState(std::string_view stateName) const;
  int FindParameter(std::string_view parameter) const;
  const std::string& BoneName(HumanBone bone) const { return boneNames[static_cast<size_t>(bone)]; }

  // data
  // `folder` is where clip paths start. On failure returns false, leaves `out` unchanged, and writes
  // "place: what was expected" (clip files add their own name) into `error`.
  static bool FromJson(const nlohmann::json& value, const std::string& folder, AnimatorController& out,
                       std::string& error, std::string_view defaultName = {});
  static bool Load(const std::string& file, AnimatorController& out, std::string& error);
  // Loads once and shares: the same file gives the same controller while anything holds it.
  // Returns null on failure with the reason in `error`.
  static std::shared_ptr<const AnimatorController> LoadShared(const std::string& file, std::string& error);
};

}  // namespace engine
