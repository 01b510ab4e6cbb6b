/*
 * Finds the current language by matching a stored code against the languages list, and steps
 * through that list in order.
 */
#include "game/services/kit/LocalizationManager.h"

#include <string_view>

#include "engine/platform/Prefs.h"

namespace Lumera::GameUtils {
namespace {
constexpr std::string_view kLanguageKey = "Lume_Language";
}

// The result points into languages, so it is valid only until that vector changes.
const Language* LocalizationManager::Current() const {
  if (languages.empty()) return nullptr;
  const std::string code = engine::Prefs::GetString(kLanguageKey, languages.front().code);
  for (const Language& l : languages)
    if (l.code == code) return &l;
  return &languages.front();  // a stored language the content no longer ships
}

std::string LocalizationManager::CurrentFlag() const {
  const Language* l = Current();
  return l ? l->flag : std::string();
}

void LocalizationManager::NextLanguages() {
  const Language* l = Current();
  if (!l) return;
  // Subtracting the start of the array gives the index, and the modulo wraps it: with 3 languages,
  // index 2 gives (2 + 1) % 3 = 0.
  const size_t next = (static_cast<size_t>(l - languages.data()) + 1) % languages.size();
  engine::Prefs::SetString(kLanguageKey, languages[next].code);
}

}  // namespace Lumera::GameUtils
