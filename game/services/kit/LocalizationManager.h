#pragma once
// The kit's interface languages: the list the content ships (each with its flag picture), the current
// one kept in the settings store under "Lume_Language", and NextLanguages to move to the next.
#include <string>
#include <vector>

namespace Lumera::GameUtils {

struct Language {
  std::string code;  // "en"
  std::string flag;  // sprite name of its flag picture
};

class LocalizationManager {
 public:
  std::vector<Language> languages;

  int LanguageCount() const { return static_cast<int>(languages.size()); }
  // The current language (the first one until the player moves on); null without languages.
  const Language* Current() const;
  std::string CurrentFlag() const;
  void NextLanguages();
};

}  // namespace Lumera::GameUtils
