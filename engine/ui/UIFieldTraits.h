#pragma once
// How the UI layer's own field types are read from data files: enumerations by name, clip tracks, and
// clips either by resource path or written inline.
#include <memory>
#include <string>

#include "engine/core/FieldTraits.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIClip.h"

namespace engine {
namespace detail {
// Reads a name from the list (any letter case) or its index; reports the list on anything else.
bool ReadEnumName(const Json& j, int& out, LoadContext& c, const char* const* names, int count);

template <class E, int N>
struct NamedEnumTraits {
  static bool Read(const Json& j, E& out, LoadContext& c, const char* const (&names)[N]) {
    int v = 0;
    if (!ReadEnumName(j, v, c, names, N)) return false;
    out = static_cast<E>(v);
    return true;
  }
};
}  // namespace detail

template <>
struct FieldTraits<Image::Type, void> {
  static bool Read(const Json& j, Image::Type& out, LoadContext& c) {
    static const char* const names[] = {"Simple", "Filled"};
    return detail::NamedEnumTraits<Image::Type, 2>::Read(j, out, c, names);
  }
};
template <>
struct FieldTraits<Image::FillMethod, void> {
  static bool Read(const Json& j, Image::FillMethod& out, LoadContext& c) {
    static const char* const names[] = {"Horizontal", "Vertical", "Radial360"};
    return detail::NamedEnumTraits<Image::FillMethod, 3>::Read(j, out, c, names);
  }
};
template <>
struct FieldTraits<TextAnchor, void> {
  static bool Read(const Json& j, TextAnchor& out, LoadContext& c) {
    static const char* const names[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                        "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
    return detail::NamedEnumTraits<TextAnchor, 9>::Read(j, out, c, names);
  }
};
template <>
struct FieldTraits<Slider::Direction, void> {
  static bool Read(const Json& j, Slider::Direction& out, LoadContext& c) {
    static const char* const names[] = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
    return detail::NamedEnumTraits<Slider::Direction, 4>::Read(j, out, c, names);
  }
};
template <>
struct FieldTraits<UIClip::Wrap, void> {
  static bool Read(const Json& j, UIClip::Wrap& out, LoadContext& c) {
    static const char* const names[] = {"once", "loop", "pingpong"};
    return detail::NamedEnumTraits<UIClip::Wrap, 3>::Read(j, out, c, names);
  }
};
template <>
struct FieldTraits<UIInterpolation, void> {
  static bool Read(const Json& j, UIInterpolation& out, LoadContext& c) {
    static const char* const names[] = {"linear", "smooth", "step"};
    return detail::NamedEnumTraits<UIInterpolation, 3>::Read(j, out, c, names);
  }
};

namespace detail {
// One key: [time, values...]. Floats take one value, 2-vectors two (or one for both), colours three or
// four numbers or a "#rrggbb[aa]" string.
bool ReadKeyValue(const Json& key, float& out, LoadContext& c);
bool ReadKeyValue(const Json& key, Vec2& out, LoadContext& c);
bool ReadKeyValue(const Json& key, Vec4& out, LoadContext& c);
}  // namespace detail

// A track: an array of keys, or {"keys": [...], "interpolation": "linear"}.
template <class V>
struct FieldTraits<UITrack<V>, void> {
  static bool Read(const Json& j, UITrack<V>& out, LoadContext& c) {
    const Json* keys = &j;
    if (j.is_object()) {
      for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "keys" && it.key() != "interpolation") {
          LoadContext::Scope s(c, it.key());
          return c.Error("\"keys\" or \"interpolation\" in a track"), false;
        }
      }
      if (!j.contains("keys")) return c.Error("a track with \"keys\""), false;
      if (j.contains("interpolation")) {
        LoadContext::Scope s(c, "interpolation");
        if (!FieldTraits<UIInterpolation>::Read(j["interpolation"], out.interpolation, c)) return false;
      }
      keys = &j["keys"];
    }
    LoadContext::Scope sk(c, "keys");
    if (!keys->is_array()) return c.Error("an array of keys [time, value...]"), false;
    std::vector<typename UITrack<V>::Key> read;
    bool ok = true;
    for (size_t i = 0; i < keys->size(); ++i) {
      LoadContext::Scope si(c, i);
      const Json& k = (*keys)[i];
      if (!k.is_array() || k.size() < 2 || !k[0].is_number()) {
        c.Error("a key: [time, value...]");
        ok = false;
        continue;
      }
      typename UITrack<V>::Key key;
      key.time = k[0].get<float>();
      if (!detail::ReadKeyValue(k, key.value, c)) {
        ok = false;
        continue;
      }
      read.push_back(key);
    }
    std::stable_sort(read.begin(), read.end(), [](auto& a, auto& b) { return a.time < b.time; });
    out.keys = std::move(read);
    return ok;
  }
};

// A clip: a resource path ("UI/ScopeIn") or the clip itself written inline.
template <>
struct FieldTraits<std::shared_ptr<UIClip>, void> {
  static bool Read(const Json& j, std::shared_ptr<UIClip>& out, LoadContext& c);
};

}  // namespace engine
