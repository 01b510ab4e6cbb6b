#pragma once
// Designer fields that hold a sound: written as the name of a clip in the ClipLibrary ("sniper_shot"),
// or null / "" for none. An unknown name is reported with the file and place, and the field stays empty.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/FieldTraits.h"

namespace engine {

template <>
struct FieldTraits<std::shared_ptr<const AudioClip>> {
  static bool Read(const Json& j, std::shared_ptr<const AudioClip>& out, LoadContext& c) {
    if (j.is_null()) return out.reset(), true;
    if (!j.is_string()) return c.Error("the name of a sound clip (text) or null"), false;
    const std::string name = j.get<std::string>();
    if (name.empty()) return out.reset(), true;
    auto clip = ClipLibrary::Find(name);
    if (!clip) {
      std::string known;
      for (const std::string& n : ClipLibrary::Names()) known += (known.empty() ? "" : ", ") + n;
      return c.Error("the name of a sound clip (one of " + known + "), not \"" + name + "\""), false;
    }
    out = std::move(clip);
    return true;
  }
};

}  // namespace engine
