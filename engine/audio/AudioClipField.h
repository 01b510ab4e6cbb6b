#pragma once
// Designer fields that hold a sound: written as the name of a clip in the ClipLibrary ("sniper_shot",
// made from content/Resources/Sounds/sniper_shot.json), or null / "" for none. A name with no recipe is
// reported with the file and place the first time it is met (later readings stay quiet), and the field
// stays empty: the sound plays nothing. A faulty recipe was reported by its own loading.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Resources.h"

namespace engine {

template <>
struct FieldTraits<std::shared_ptr<const AudioClip>> {
  static bool Read(const Json& j, std::shared_ptr<const AudioClip>& out, LoadContext& c) {
    if (j.is_null()) return out.reset(), true;
    if (!j.is_string()) return c.Error("the name of a sound clip (text) or null"), false;
    const std::string name = j.get<std::string>();
    if (name.empty()) return out.reset(), true;
    const std::string path = ClipLibrary::PathOf(name);
    const bool told = Resources::HasFailed(path);
    out = ClipLibrary::Find(name);
    if (out) return true;
    if (!told && Resources::HasFailed(path)) {
      std::string known;
      for (const std::string& n : ClipLibrary::Names()) known += (known.empty() ? "" : ", ") + n;
      c.Error("the name of a sound clip (one of " + known + "), not \"" + name + "\"");
    }
    return false;
  }
};

}  // namespace engine
