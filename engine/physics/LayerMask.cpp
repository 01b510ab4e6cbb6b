/*
 * Passes name lookups on to the LayerNames table, which PhysicsSystem::SetLayers fills, and reads
 * a mask from a JSON list of layer names. Names resolve while reading, so the layers must be
 * loaded before the data that uses them.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/Layers.h"

namespace engine {

int LayerMask::NameToLayer(std::string_view name) { return LayerNames::NameToLayer(name); }
const std::string& LayerMask::LayerToName(int layer) { return LayerNames::LayerToName(layer); }
uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) { return LayerNames::GetMask(names); }

bool FieldTraits<LayerMask>::Read(const Json& j, LayerMask& out, LoadContext& c) {
  if (!j.is_array()) return c.Error("a list of layer names, e.g. [\"Default\", \"Ground\"]"), false;
  uint32_t mask = 0;
  bool ok = true;
  for (size_t i = 0; i < j.size(); ++i) {
    LoadContext::Scope s(c, i);
    if (!j[i].is_string()) {
      c.Error("a layer name (text)");
      ok = false;
      // Reading goes on after a bad entry, so one load reports all of them.
      continue;
    }
    const std::string name = j[i].get<std::string>();
    if (name == "Everything") {
      // Names after this one are still checked, but can only set bits that are already set.
      mask = LayerMask::Everything;
      continue;
    }
    const int layer = LayerNames::NameToLayer(name);
    if (layer < 0) {
      c.Error("the name of a layer of content/Physics/layers.json, not \"" + name + "\"");
      ok = false;
      continue;
    }
    mask |= 1u << layer;
  }
  // A failed read leaves `out` as it was. With Default as layer 0 and Ground as layer 2, naming
  // both gives 1 | 4 = 5.
  if (ok) out.value = mask;
  return ok;
}

}  // namespace engine
