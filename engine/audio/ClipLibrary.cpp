#include "engine/audio/ClipLibrary.h"

#include <algorithm>
#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthesisedClips.h"

namespace engine {
namespace {

struct Library {
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;
  bool built = false;
};

Library& L() {
  static Library lib;
  return lib;
}

}  // namespace

void ClipLibrary::BuildSynthesised() {
  Library& lib = L();
  if (lib.built) return;
  lib.built = true;
  for (std::string_view name : SynthesisedClips::Names())
    if (lib.clips.find(name) == lib.clips.end()) lib.clips.emplace(std::string(name), SynthesisedClips::Make(name));
}

std::shared_ptr<const AudioClip> ClipLibrary::Find(std::string_view name) {
  BuildSynthesised();
  auto it = L().clips.find(name);
  return it == L().clips.end() ? nullptr : it->second;
}

void ClipLibrary::Add(std::shared_ptr<const AudioClip> clip) {
  if (!clip) return;
  L().clips.insert_or_assign(clip->name(), std::move(clip));
}

std::vector<std::string> ClipLibrary::Names() {
  BuildSynthesised();
  std::vector<std::string> names;
  for (const auto& [name, clip] : L().clips) names.push_back(name);
  return names;
}

}  // namespace engine
