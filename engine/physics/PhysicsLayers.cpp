/*
 * Holds the layer names and a symmetric collision matrix, stored as one 32-bit mask per layer.
 * Loading goes from file to text to JSON and fills a separate object, which replaces the caller's
 * only when the whole document has passed. Names are read before the ignored pairs, since the
 * pairs refer to layers by name. The accessors check their layer numbers, so out-of-range input is
 * harmless.
 */
#include "engine/physics/PhysicsLayers.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {

namespace {
// LayerToName returns a reference, so its out-of-range answer needs a string that outlives the
// call.
const std::string kEmpty;

// The constant false result lets a caller set the message and leave in one return statement.
bool Fail(std::string& error, std::string_view file, const std::string& place, const std::string& what) {
  error = std::string(file) + ": " + place + ": " + what;
  return false;
}
}  // namespace

PhysicsLayers::PhysicsLayers() {
  names_[0] = "Default";
  masks_.fill(kAllLayers);
}

bool PhysicsLayers::LoadFile(const std::string& path, PhysicsLayers& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(error, path, "file", "cannot open the layer file");
  std::stringstream ss;
  ss << in.rdbuf();
  return LoadText(ss.str(), path, out, error);
}

bool PhysicsLayers::LoadText(std::string_view text, std::string_view fileName, PhysicsLayers& out, std::string& error) {
  using nlohmann::json;
  // With exceptions off, a syntax error comes back as a discarded value, tested next.
  json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return Fail(error, fileName, "top level", "expected valid JSON");
  if (!doc.is_object()) return Fail(error, fileName, "top level", "expected an object");

  PhysicsLayers result;
  // The constructor has already named slot 0 "Default". Left there, it would make a file that
  // lists "Default" fail the duplicate test below.
  result.names_[0].clear();
  auto layers = doc.find("layers");
  if (layers == doc.end() || !layers->is_array())
    return Fail(error, fileName, "\"layers\"", "expected an array of up to 32 layer names");
  if (layers->size() > static_cast<size_t>(kLayerCount))
    return Fail(error, fileName, "\"layers\"", "expected at most 32 names, found " + std::to_string(layers->size()));
  for (size_t i = 0; i < layers->size(); ++i) {
    const json& n = (*layers)[i];
    const std::string place = "\"layers\"[" + std::to_string(i) + "]";
    if (!n.is_string()) return Fail(error, fileName, place, "expected a string (\"\" for an unnamed layer)");
    std::string name = n.get<std::string>();
    // Runs before the name is stored, so it compares with earlier entries only. Empty names are
    // exempt, as many slots may be unnamed.
    if (!name.empty() && result.NameToLayer(name) >= 0)
      return Fail(error, fileName, place, "layer name \"" + name + "\" is used twice");
    result.names_[i] = std::move(name);
  }

  auto ignore = doc.find("ignoreCollisions");
  // The key is optional; without it every pair keeps the constructor's setting and collides.
  if (ignore != doc.end()) {
    if (!ignore->is_array())
      return Fail(error, fileName, "\"ignoreCollisions\"", "expected an array of [layer, layer] pairs");
    for (size_t i = 0; i < ignore->size(); ++i) {
      const json& p = (*ignore)[i];
      const std::string place = "\"ignoreCollisions\"[" + std::to_string(i) + "]";
      if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string())
        return Fail(error, fileName, place, "expected a pair of layer names");
      int a = result.NameToLayer(p[0].get<std::string>());
      int b = result.NameToLayer(p[1].get<std::string>());
      // An empty string also ends up here, because NameToLayer gives -1 for it: unnamed layers
      // cannot be paired.
      if (a < 0) return Fail(error, fileName, place, "unknown layer \"" + p[0].get<std::string>() + "\"");
      if (b < 0) return Fail(error, fileName, place, "unknown layer \"" + p[1].get<std::string>() + "\"");
      result.SetCollides(a, b, false);
    }
  }
  out = std::move(result);
  return true;
}

int PhysicsLayers::NameToLayer(std::string_view name) const {
  // Without this test an empty name would match the first unnamed slot.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (names_[i] == name) return i;
  return -1;
}

const std::string& PhysicsLayers::LayerToName(int layer) const {
  if (layer < 0 || layer >= kLayerCount) return kEmpty;
  return names_[layer];
}

void PhysicsLayers::SetName(int layer, std::string name) {
  if (layer >= 0 && layer < kLayerCount) names_[layer] = std::move(name);
}

bool PhysicsLayers::Collides(int a, int b) const {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  // If layer 2 collides with layers 0 and 5 only, masks_[2] is 33 (binary 100001); shifting right
  // by 5 leaves 1, so the answer for 5 is true.
  return (masks_[a] >> b) & 1u;
}

// Both masks change together, so the order of the two layers never matters. Clearing the pair 2
// and 5 removes bit 5 from masks_[2] and bit 2 from masks_[5]; with a equal to b the same bit is
// written twice.
void PhysicsLayers::SetCollides(int a, int b, bool collides) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
  if (collides) {
    masks_[a] |= 1u << b;
    masks_[b] |= 1u << a;
  } else {
    masks_[a] &= ~(1u << b);
    masks_[b] &= ~(1u << a);
  }
}

uint32_t PhysicsLayers::CollisionMask(int layer) const {
  if (layer < 0 || layer >= kLayerCount) return 0;
  return masks_[layer];
}

}  // namespace engine
