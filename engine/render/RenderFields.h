/*
 * Reads enumeration fields from JSON strings. Mesh kinds and shadings go through a shared table
 * lookup, presets through ParticlePresets::FromName; anything that does not match is reported to
 * the LoadContext and makes Read return false.
 */
#pragma once
// How the render layer's own field types are written in data files: enumerations by name.
//   "mesh": "Capsule"   "shading": "Flat"   "preset": "Explosion"
#include <string>

#include "engine/core/FieldTraits.h"
#include "engine/render/ParticlePresets.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace detail {
// The position in names becomes the enumerator's value, so E must count up from 0 without gaps and
// names must follow its order. Matching is exact, including case. On failure out keeps its old
// value.
template <class E, size_t N>
bool ReadEnumName(const Json& j, E& out, LoadContext& c, const char* const (&names)[N], const char* expected) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    for (size_t i = 0; i < N; ++i)
      if (s == names[i]) {
        out = static_cast<E>(i);
        return true;
      }
  }
  c.Error(expected);
  return false;
}
}  // namespace detail

template <>
struct FieldTraits<MeshKind> {
  static bool Read(const Json& j, MeshKind& out, LoadContext& c) {
    // Must follow the order of MeshKind; the message below repeats the names and has to be kept in
    // step.
    static const char* const names[] = {"Box", "Cylinder", "Capsule", "Sphere", "Plane"};
    return detail::ReadEnumName(j, out, c, names,
                                "a mesh kind: \"Box\", \"Cylinder\", \"Capsule\", \"Sphere\" or \"Plane\"");
  }
};

template <>
struct FieldTraits<Shading> {
  static bool Read(const Json& j, Shading& out, LoadContext& c) {
    static const char* const names[] = {"Flat", "Smooth", "Unlit", "Transparent"};
    return detail::ReadEnumName(j, out, c, names, "a shading: \"Flat\", \"Smooth\", \"Unlit\" or \"Transparent\"");
  }
};

template <>
struct FieldTraits<ParticlePreset> {
  static bool Read(const Json& j, ParticlePreset& out, LoadContext& c) {
    // The type is tested first, so get is only asked for a string when there is one.
    if (j.is_string() && ParticlePresets::FromName(j.get<std::string>(), out)) return true;
    c.Error(
        "a particle preset: \"MuzzleFlash\", \"Blood\", \"Sparks\", \"Dust\", \"Smoke\", \"Fire\" or "
        "\"Explosion\"");
    return false;
  }
};

}  // namespace engine
