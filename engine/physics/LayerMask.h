#pragma once
// engine::LayerMask: a set of physics layers (bit i = layer i), with the name lookups of the
// project's 32 layers (content/Physics/layers.json, loaded by the PhysicsSystem).
//
// In data files a layer mask is written as a list of layer names:
//   "layerMask": ["Default", "Ground", "Agent"]      ([] is no layer, ["Everything"] every layer)
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/FieldTraits.h"

namespace engine {

struct LayerMask {
  uint32_t value = 0;

  LayerMask() = default;
  constexpr LayerMask(uint32_t v) : value(v) {}
  constexpr operator uint32_t() const { return value; }

  static constexpr uint32_t Everything = 0xFFFFFFFFu;
  // -1 when no layer has this name.
  static int NameToLayer(std::string_view name);
  static const std::string& LayerToName(int layer);
  // The bits of the named layers; unknown names add nothing.
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
  bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((value >> layer) & 1u); }
};

template <>
struct FieldTraits<LayerMask> {
  static bool Read(const Json& j, LayerMask& out, LoadContext& c);
};

}  // namespace engine
