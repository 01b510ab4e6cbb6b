/*
 * Draws the player's sample on first request and answers later ones from the settings store.
 */
#include "game/services/kit/ABTestingManager.h"

#include <string_view>

#include "engine/core/Random.h"
#include "engine/platform/Prefs.h"

namespace Lumera::GameUtils {
namespace {
constexpr std::string_view kSampleKey = "Lume_ABSample";
}

std::string ABTestingManager::GetPlayerSample() {
  if (engine::Prefs::HasKey(kSampleKey)) return engine::Prefs::GetString(kSampleKey, "");
  std::string drawn;
  if (!samples.empty())
    drawn = samples[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(samples.size())))];
  // An empty draw is stored too, so the player stays in the control sample even if samples are
  // configured later.
  engine::Prefs::SetString(kSampleKey, drawn);
  return drawn;
}

bool ABTestingManager::IsPlayerSample(const std::string& name) { return !name.empty() && GetPlayerSample() == name; }

}  // namespace Lumera::GameUtils
