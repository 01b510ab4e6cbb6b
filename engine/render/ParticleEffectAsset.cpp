/*
 * Turns effect files and the fields that name them into checked particle data. The asset reader
 * walks the object's keys, hands each layer to ReadLayer, and marks the asset valid only if
 * nothing failed. Readers go on after a fault, so one load reports as many faults as it can, each
 * placed by the LoadContext scopes. The field reader loads an asset by path and hands out only
 * valid ones.
 */
#include "engine/render/ParticleEffectAsset.h"

#include <cmath>
#include <filesystem>
#include <set>
#include <string_view>

#include "engine/core/Registry.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

// Shortens a number for messages: 0.5 prints as 0.500000 and becomes 0.5, while 180.000000 loses
// its zeros and then the point.
std::string Num(float v) {
  std::string s = std::to_string(v);
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// An infinite bound means no limit on that side, and the message adapts: 0 to 180 is spelled out,
// 0 to infinity reads "of at least 0". On failure out keeps its old value.
bool ReadIn(const Json& j, float& out, LoadContext& c, float lo, float hi) {
  // The type test comes first because get throws on a value that is not a number.
  if (!j.is_number() || !std::isfinite(j.get<double>()) || j.get<double>() < lo || j.get<double>() > hi) {
    std::string range = std::isfinite(lo) && std::isfinite(hi) ? " from " + Num(lo) + " to " + Num(hi)
                        : std::isfinite(lo)                    ? " of at least " + Num(lo)
                                                               : "";
    return c.Error("a number" + range + " (not " + j.dump() + ")"), false;
  }
  out = j.get<float>();
  return true;
}

// [low, high] with low <= high, both within [lo, hi].
bool ReadSpan(const Json& j, Vec2& out, LoadContext& c, float lo) {
  Vec2 v;
  // Writes two floats starting at v.x, which relies on x and y lying side by side in Vec2.
  if (!detail::ReadFloats<2>(j, &v.x, c, "[low, high], two numbers")) return false;
  // The finite tests are needed as well, since an infinite high end would pass both comparisons.
  // Equal ends are allowed and give a fixed value.
  if (!std::isfinite(v.x) || !std::isfinite(v.y) || v.x < lo || v.y < v.x)
    return c.Error("[low, high] with " + Num(lo) + " <= low <= high (not " + j.dump() + ")"), false;
  out = v;
  return true;
}

// The effect files there are, for a message about one that is not: "Particles/Blood, ...".
std::string KnownEffects() {
  // A set, because directory order is unspecified and the message should list names sorted.
  std::set<std::string> names;
  std::error_code ec;
  std::filesystem::path dir =
      std::filesystem::path(Resources::ContentDir()) / "Resources" / ParticleEffectAsset::kFolder;
  // The error code form keeps a missing folder from throwing; the loop just ends and the folder is
  // named instead.
  for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json")
      names.insert(std::string(ParticleEffectAsset::kFolder) + "/" + it->path().stem().string());
  std::string known;
  for (const std::string& n : names) known += (known.empty() ? "" : ", ") + n;
  return known.empty() ? "none in " + dir.string() : known;
}

// Writes over the defaults already in d, so a key left out keeps its default.
bool ReadLayer(const Json& j, ParticleLayerDesc& d, LoadContext& c) {
  if (!j.is_object()) return c.Error("a layer object"), false;
  constexpr float kInf = INFINITY;
  bool ok = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    const Json& v = it.value();
    LoadContext::Scope s(c, k);
    bool good = true;
    if (k == "note")
      good = v.is_string() || (c.Error("a text string"), false);
    else if (k == "burst") {
      // Bounded before the conversion to int. A value written as 12.0 counts as a float and is
      // refused.
      good = (v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() <= 100000) ||
             (c.Error("a whole number from 0 to 100000"), false);
      if (good) d.burst = v.get<int>();
    } else if (k == "rate")
      good = ReadIn(v, d.rate, c, 0, kInf);
    else if (k == "duration")
      good = ReadIn(v, d.duration, c, 0, 3600);
    else if (k == "lifetime")
      good = ReadSpan(v, d.lifetime, c, 0);
    else if (k == "speed")
      good = ReadSpan(v, d.speed, c, 0);
    else if (k == "spread")
      good = ReadIn(v, d.spread, c, 0, 180);
    else if (k == "spawnRadius")
      good = ReadIn(v, d.spawnRadius, c, 0, kInf);
    else if (k == "startSize")
      good = ReadSpan(v, d.startSize, c, 0);
    else if (k == "endSize")
      good = ReadIn(v, d.endSize, c, 0, kInf);
    else if (k == "startColor")
      good = FieldTraits<Color>::Read(v, d.startColor, c);
    else if (k == "endColor")
      good = FieldTraits<Color>::Read(v, d.endColor, c);
    else if (k == "gravity")
      good = ReadIn(v, d.gravity, c, -kInf, kInf);
    else if (k == "drag")
      good = ReadIn(v, d.drag, c, 0, kInf);
    else if (k == "stretch")
      good = ReadIn(v, d.stretch, c, 0, kInf);
    else if (k == "additive")
      good = FieldTraits<bool>::Read(v, d.additive, c);
    else if (k == "fadeIn")
      good = ReadIn(v, d.fadeIn, c, 0, 1);
    else {
      // An unknown key is a fault, so a misspelt "lifetme" is reported and does not silently leave
      // the default in place.
      c.Error("a key of a particle layer (there is no \"" + k + "\")");
      good = false;
    }
    // Remembers an earlier fault while the loop goes on to the remaining keys.
    ok = good && ok;
  }
  return ok;
}

}  // namespace

bool ParticleEffectAsset::Read(ParticleEffectAsset& a, const Json& j, LoadContext& c) {
  // Reset first, so the early return below leaves an asset that is invalid and has no layers.
  a.valid_ = false;
  a.desc = {};
  bool ok = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (k == "type" || k == "layers") continue;
    LoadContext::Scope s(c, k);
    if (k == "about")
      ok = FieldTraits<std::string>::Read(it.value(), a.about, c) && ok;
    else {
      c.Error("a key of a particle effect (there is no \"" + k + "\")");
      ok = false;
    }
  }
  // Opened after the loop so that a missing "layers" key is also reported under that name.
  LoadContext::Scope s(c, "layers");
  auto layers = j.find("layers");
  // The size has to be checked before the loop below, which indexes the fixed layer array.
  if (layers == j.end() || !layers->is_array() || layers->empty() ||
      layers->size() > static_cast<size_t>(ParticleEffectDesc::kMaxLayers)) {
    c.Error("an array of 1 to " + std::to_string(ParticleEffectDesc::kMaxLayers) + " layers");
    return false;
  }
  for (size_t i = 0; i < layers->size(); ++i) {
    LoadContext::Scope at(c, i);
    // ReadLayer stands left of && so that it runs even after an earlier layer failed.
    ok = ReadLayer((*layers)[i], a.desc.layers[i], c) && ok;
  }
  a.desc.layerCount = static_cast<int>(layers->size());
  // Layers of a faulty file may be partly filled in by now; only this flag tells users not to play
  // them.
  a.valid_ = ok;
  return ok;
}

void RegisterParticleEffectAsset() {
  Registry::Asset<ParticleEffectAsset>("ParticleEffectAsset").Custom(&ParticleEffectAsset::Read);
}

bool FieldTraits<std::shared_ptr<const ParticleEffectAsset>>::Read(const Json& j,
                                                                   std::shared_ptr<const ParticleEffectAsset>& out,
                                                                   LoadContext& c) {
  // Emptied first, so every failure below leaves the field without an effect. Null and "" also
  // leave it empty but count as success.
  out.reset();
  if (j.is_null()) return true;
  if (!j.is_string()) return c.Error("the resource path of a particle effect (text) or null"), false;
  const std::string path = j.get<std::string>();
  if (path.empty()) return true;
  // Registers the type on first need, so a field can be read even if nothing registered it
  // earlier.
  if (!Registry::Find(typeid(ParticleEffectAsset))) RegisterParticleEffectAsset();
  // Asked before loading, since afterwards a first failure could not be told from an old one and
  // would go unreported.
  const bool told = Resources::HasFailed(path);
  auto asset = Resources::LoadAsset(path);
  if (!asset) {
    if (!told) c.Error("the resource path of a particle effect (one of " + KnownEffects() + "), not \"" + path + "\"");
    return false;
  }
  auto effect = std::dynamic_pointer_cast<const ParticleEffectAsset>(asset);
  // The cast gives null when the path holds an asset of another type.
  if (!effect) return c.Error("a particle effect at \"" + path + "\", not a resource of another type"), false;
  if (!effect->valid()) return false;  // its file's faults were reported when it was read
  out = std::move(effect);
  return true;
}

}  // namespace engine
