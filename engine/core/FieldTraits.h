#pragma once
// How a designer field of each type is read from JSON. A layer adds its own field types by
// specialising FieldTraits<T> with: static bool Read(const Json& j, T& out, LoadContext& ctx).
// On a wrong value Read reports it through ctx.Error and leaves the field at its default.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Math.h"

namespace engine {

template <class T, class Enable = void>
struct FieldTraits;

template <>
struct FieldTraits<bool> {
  static bool Read(const Json& j, bool& out, LoadContext& c) {
    if (!j.is_boolean()) return c.Error("true or false"), false;
    out = j.get<bool>();
    return true;
  }
};

namespace detail {
// The largest size of any number a designer writes (a position, a speed, a size): beyond it a value is a
// slip of the keyboard, and it would break the physics and the camera long before it meant anything.
constexpr double kLargestNumber = 1e6;

template <class T>
bool IntegerFits(const Json& j) {
  if (j.is_number_unsigned()) return j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max());
  const int64_t v = j.get<int64_t>();
  return v >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
         (v < 0 || static_cast<uint64_t>(v) <= static_cast<uint64_t>(std::numeric_limits<T>::max()));
}
inline bool NumberFits(const Json& j) {
  const double v = j.get<double>();
  return std::isfinite(v) && std::fabs(v) <= kLargestNumber;
}
}  // namespace detail

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static bool Read(const Json& j, T& out, LoadContext& c) {
    if (!j.is_number_integer()) return c.Error("a whole number"), false;
    if (!detail::IntegerFits<T>(j)) return c.Error("a whole number that fits (not " + j.dump() + ")"), false;
    out = j.get<T>();
    return true;
  }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
  static bool Read(const Json& j, T& out, LoadContext& c) {
    if (!j.is_number_integer() || !detail::IntegerFits<int>(j))
      return c.Error("a whole number (an enumeration value)"), false;
    out = static_cast<T>(j.get<int>());
    return true;
  }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static bool Read(const Json& j, T& out, LoadContext& c) {
    if (!j.is_number()) return c.Error("a number"), false;
    if (!detail::NumberFits(j)) return c.Error("a number between -1e6 and 1e6 (not " + j.dump() + ")"), false;
    out = j.get<T>();
    return true;
  }
};

template <>
struct FieldTraits<std::string> {
  static bool Read(const Json& j, std::string& out, LoadContext& c) {
    if (!j.is_string()) return c.Error("a text string"), false;
    out = j.get<std::string>();
    return true;
  }
};

namespace detail {
template <int N>
bool ReadFloats(const Json& j, float* out, LoadContext& c, const char* what) {
  if (!j.is_array() || j.size() != N) return c.Error(what), false;
  for (int i = 0; i < N; ++i)
    if (!j[static_cast<size_t>(i)].is_number()) return c.Error(what), false;
  for (int i = 0; i < N; ++i)
    if (!NumberFits(j[static_cast<size_t>(i)]))
      return c.Error(std::string(what) + " between -1e6 and 1e6 (not " + j.dump() + ")"), false;
  for (int i = 0; i < N; ++i) out[i] = j[static_cast<size_t>(i)].get<float>();
  return true;
}
}  // namespace detail

template <>
struct FieldTraits<Vec2> {
  static bool Read(const Json& j, Vec2& out, LoadContext& c) {
    return detail::ReadFloats<2>(j, &out.x, c, "an array of 2 numbers");
  }
};
template <>
struct FieldTraits<Vec3> {
  static bool Read(const Json& j, Vec3& out, LoadContext& c) {
    return detail::ReadFloats<3>(j, &out.x, c, "an array of 3 numbers");
  }
};
// Colours and 4-vectors: [r, g, b, a], [r, g, b] (alpha 1) or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldTraits<Vec4> {
  static bool Read(const Json& j, Vec4& out, LoadContext& c);
};
// Rotations are written as Euler angles in degrees, [x, y, z].
template <>
struct FieldTraits<Quat> {
  static bool Read(const Json& j, Quat& out, LoadContext& c) {
    Vec3 e;
    if (!detail::ReadFloats<3>(j, &e.x, c, "Euler angles in degrees, [x, y, z]")) return false;
    out = Euler(e);
    return true;
  }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static bool Read(const Json& j, std::vector<T>& out, LoadContext& c) {
    if (!j.is_array()) return c.Error("an array"), false;
    out.clear();
    out.resize(j.size());
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
      LoadContext::Scope s(c, i);
      ok = FieldTraits<T>::Read(j[i], out[i], c) && ok;
    }
    return ok;
  }
};

template <class T, size_t N>
struct FieldTraits<std::array<T, N>> {
  static bool Read(const Json& j, std::array<T, N>& out, LoadContext& c) {
    if (!j.is_array() || j.size() != N) return c.Error("an array of " + std::to_string(N)), false;
    bool ok = true;
    for (size_t i = 0; i < N; ++i) {
      LoadContext::Scope s(c, i);
      ok = FieldTraits<T>::Read(j[i], out[i], c) && ok;
    }
    return ok;
  }
};

// References to objects of the same file, by path; null or "" is no reference. A reference to a
// component type takes that component of the object at the path.
template <class T>
struct FieldTraits<Ref<T>> {
  static bool Read(const Json& j, Ref<T>& out, LoadContext& c) {
    if (j.is_null()) return out.reset(), true;
    if (!j.is_string()) return c.Error("an object path (text) or null"), false;
    std::string path = j.get<std::string>();
    if (path.empty()) return out.reset(), true;
    std::string place = c.place();
    Ref<T>* target = &out;
    // Resolved after every object of the file exists. The field lives in a component that outlives
    // the load, so the pointer stays good until then.
    c.Defer([target, path, place, &c] {
      GameObject* obj = c.Resolve(path);
      T* found = nullptr;
      if (obj) {
        if constexpr (std::is_same_v<T, GameObject>)
          found = obj;
        else if constexpr (std::is_same_v<T, Transform>)
          found = &obj->transform();
        else
          found = obj->GetComponent<T>();
      }
      if (!found) {
        c.Error("a path to an existing object" + std::string(obj ? " with the referenced component" : "") + " (at " +
                place + ": \"" + path + "\")");
      }
      *target = Ref<T>(found);
    });
    return true;
  }
};

// Asset references, by resource path under content/Resources/, e.g. "WeaponData/Weapon_00".
std::shared_ptr<Asset> LoadAssetForField(const std::string& path, LoadContext& c);

template <class T>
struct FieldTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static bool Read(const Json& j, std::shared_ptr<T>& out, LoadContext& c) {
    if (j.is_null()) return out.reset(), true;
    if (!j.is_string()) return c.Error("a resource path (text) or null"), false;
    auto a = LoadAssetForField(j.get<std::string>(), c);
    if (!a) return false;
    out = std::dynamic_pointer_cast<T>(a);
    if (!out) return c.Error("a resource of another type at \"" + j.get<std::string>() + "\""), false;
    return true;
  }
};

}  // namespace engine
