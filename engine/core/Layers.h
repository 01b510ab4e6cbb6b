#pragma once
// The 32 named layers of the project. Data files name layers; code turns names into numbers here.
// The physics layer fills the table from content/Physics/layers.json (with its collision matrix).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class LayerNames {
 public:
  static constexpr int kCount = 32;
  // -1 when no layer has this name.
  static int NameToLayer(std::string_view name);
  static const std::string& LayerToName(int layer);
  static void Set(int layer, std::string name);
  // A mask with the bits of the named layers (unknown names add nothing).
  static uint32_t GetMask(std::initializer_list<std::string_view> names);

 private:
  static std::array<std::string, kCount>& Table();
};

}  // namespace engine
