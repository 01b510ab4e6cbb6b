/*
 * Resolves a sound name to a clip, looking first among the clips added in code and then among the
 * recipe resources. Find registers the recipe type itself before it loads, so it works without an
 * earlier Preload.
 */
#include "engine/audio/ClipLibrary.h"

#include <filesystem>
#include <map>
#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

// std::less<> lets Find search with a string_view without building a string.
std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>& Added() {
  static std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;
  return clips;
}

// The recipe type must be known before the first recipe is read, whoever asks first.
void EnsureRegistered() {
  if (!Registry::Find(typeid(SoundRecipe))) RegisterSoundRecipe();
}

}  // namespace

void ClipLibrary::Preload() {
  EnsureRegistered();
  (void)Resources::LoadAll<SoundRecipe>(kFolder);
}

std::string ClipLibrary::PathOf(std::string_view name) {
  if (name.find('/') != std::string_view::npos) return std::string(name);
  return std::string(kFolder) + "/" + std::string(name);
}

std::shared_ptr<const AudioClip> ClipLibrary::Find(std::string_view name) {
  if (name.empty()) return nullptr;
  if (auto it = Added().find(name); it != Added().end()) return it->second;
  EnsureRegistered();
  auto recipe = Resources::Load<SoundRecipe>(PathOf(name));
  return recipe ? recipe->clip() : nullptr;
}

void ClipLibrary::Add(std::shared_ptr<const AudioClip> clip) {
  if (!clip) return;
  // std::move only casts here, so name() is read before the map takes the pointer.
  Added().insert_or_assign(clip->name(), std::move(clip));
}

std::vector<std::string> ClipLibrary::Names() {
  // The set sorts the names and merges a recipe with an added clip of the same name.
  std::set<std::string> names;
  for (const auto& [name, clip] : Added()) names.insert(name);
  // With the error code a missing folder skips the loop instead of throwing, and the added names
  // are still returned.
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::path(Resources::ContentDir()) / "Resources" / kFolder;
  for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json") names.insert(it->path().stem().string());
  return {names.begin(), names.end()};
}

}  // namespace engine
