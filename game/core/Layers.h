#pragma once
// Names of the physics layers, as the layer table spells them.
#include <string_view>

namespace farshot {

struct Layers {
  static constexpr std::string_view GroundLayer = "Ground";
  static constexpr std::string_view Agent = "Agent";
  static constexpr std::string_view Obstacle = "Obstacle";
  static constexpr std::string_view Ragdoll = "Ragdoll";
  static constexpr std::string_view Terrain = "Terrain";
};

}  // namespace farshot
