/*
 * Keeps one shared table from layer number to name; lookups, writes and masks all go through it.
 */
#include "engine/core/Layers.h"

namespace engine {

std::array<std::string, LayerNames::kCount>& LayerNames::Table() {
  // Built on the first call, so no static initialisation order matters; slots other than 0 start
  // empty.
  static std::array<std::string, kCount> table = [] {
    std::array<std::string, kCount> t{};
    t[0] = "Default";
    return t;
  }();
  return table;
}

int LayerNames::NameToLayer(std::string_view name) {
  // Unnamed slots hold empty strings, so an empty name would match the first of them.
  if (name.empty()) return -1;
  auto& t = Table();
  for (int i = 0; i < kCount; ++i)
    if (t[static_cast<size_t>(i)] == name) return i;
  return -1;
}

const std::string& LayerNames::LayerToName(int layer) {
  static const std::string none;
  if (layer < 0 || layer >= kCount) return none;
  return Table()[static_cast<size_t>(layer)];
}

void LayerNames::Set(int layer, std::string name) {
  if (layer >= 0 && layer < kCount) Table()[static_cast<size_t>(layer)] = std::move(name);
}

uint32_t LayerNames::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  // Names in slots 0 and 3 give 1 | 8 = 9.
  for (auto n : names)
    if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
  return mask;
}

}  // namespace engine
