#pragma once
// The 32 physics layers: their names and which pairs of layers collide. Loaded from a data file
// (content/Physics/layers.json); every layer collides with every layer unless the file says not.
//
// File shape:
//   { "layers": ["Default", "", "Ground", ...],           // up to 32 names, index = layer; "" = unnamed
//     "ignoreCollisions": [["Ragdoll", "Agent"], ...] }    // pairs of named layers that never collide
//
// Does not: decide what a ray or overlap may hit; queries take their own layer mask.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsLayers {
 public:
  PhysicsLayers();  // layer 0 named "Default", all other slots unnamed, everything collides

  // Reads a layer file. On failure `out` is left unchanged and `error` names the file, the place
  // in it and what was expected.
  static bool LoadFile(const std::string& path, PhysicsLayers& out, std::string& error);
  // The same for text already in memory; `fileName` is only used in messages.
  static bool LoadText(std::string_view text, std::string_view fileName, PhysicsLayers& out, std::string& error);

  // names
  int NameToLayer(std::string_view name) const;     // -1 for an unknown or empty name
  const std::string& LayerToName(int layer) const;  // "" for an unnamed or out-of-range layer
  void SetName(int layer, std::string name);

  // collision matrix (symmetric)
  bool Collides(int a, int b) const;
  void SetCollides(int a, int b, bool collides);
  uint32_t CollisionMask(int layer) const;  // bit i set when `layer` collides with layer i

 private:
  std::array<std::string, kLayerCount> names_;
  std::array<uint32_t, kLayerCount> masks_;
};

}  // namespace engine
