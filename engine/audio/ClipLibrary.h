#pragma once
// Clips by name, for components whose designer fields name a sound ("sniper_shot"). A name is that of a
// recipe file under content/Resources/Sounds/ (see SoundRecipe); a name with a folder in it
// ("Sounds/sniper_shot") is taken as the resource path itself. Clips added in code are found first.
// A clip is made when its recipe is first loaded (all of them at start-up through Preload) and then
// kept with the loaded resources.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;

class ClipLibrary {
 public:
  static constexpr std::string_view kFolder = "Sounds";

  // Loads every recipe under the sounds folder, so that no clip is made during play.
  static void Preload();
  // The clip of that name; nullptr if there is none or its recipe is faulty (reported once, by the loader).
  static std::shared_ptr<const AudioClip> Find(std::string_view name);
  // The resource path a name stands for: "sniper_shot" -> "Sounds/sniper_shot".
  static std::string PathOf(std::string_view name);
  // Adds a clip, replacing one of the same name (voices already playing the old one keep it).
  static void Add(std::shared_ptr<const AudioClip> clip);
  // Every name there is: the added clips and the recipe files, sorted.
  static std::vector<std::string> Names();
};

}  // namespace engine
