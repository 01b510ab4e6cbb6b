#pragma once
// Names of animator states and bool parameters; each value is its constant's own name.
#include <string_view>

namespace farshot {

struct AnimParameters {
  static constexpr std::string_view WalkIdle = "WalkIdle";
  static constexpr std::string_view isAiming = "isAiming";
  static constexpr std::string_view Dance = "Dance";
  static constexpr std::string_view Idle = "Idle";
  static constexpr std::string_view Run = "Run";
  static constexpr std::string_view TargetRun = "TargetRun";
  static constexpr std::string_view Walk = "Walk";
  static constexpr std::string_view Stop = "Stop";
  static constexpr std::string_view Reload = "Reload";
  static constexpr std::string_view Fire = "Fire";
  static constexpr std::string_view GetDamageAnimation = "GetDamageAnimation";
};

}  // namespace farshot
