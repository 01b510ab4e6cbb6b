#pragma once
// Clips by name, for components whose designer fields name a clip ("sniper_shot"). The synthesised clips
// are made once, on the first look-up or at start-up through BuildSynthesised; other clips can be added.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;

class ClipLibrary {
 public:
  // Makes every synthesised clip that is not in the library yet.
  static void BuildSynthesised();
  // The clip of that name; nullptr if there is none.
  static std::shared_ptr<const AudioClip> Find(std::string_view name);
  // Adds a clip, replacing one of the same name (voices already playing the old one keep it).
  static void Add(std::shared_ptr<const AudioClip> clip);
  static std::vector<std::string> Names();
};

}  // namespace engine
