#pragma once
// Names of the object tags the game code compares against.
#include <string_view>

namespace farshot {

struct Tags {
  static constexpr std::string_view Untagged = "Untagged";
  static constexpr std::string_view Player = "Player";  // the player's character
  static constexpr std::string_view Agent = "Agent";
  static constexpr std::string_view Ragdoll = "Ragdoll";
  static constexpr std::string_view DamageCollider = "DamageCollider";    // body colliders that take hits
  static constexpr std::string_view explosionBarrel = "explosionBarrel";  // barrel colliders that take hits
  static constexpr std::string_view Ground = "Ground";
  static constexpr std::string_view Water = "Water";
  static constexpr std::string_view FracturedObj = "FracturedObj";
  static constexpr std::string_view Head = "Head";  // a hit here is a headshot
};

}  // namespace farshot
