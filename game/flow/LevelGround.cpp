/*
 * Awake publishes this ground through a static reference, settles on a sky and hands it to the
 * render settings; the skies it can draw from sit in a static cache shared by every ground.
 */
#include "game/flow/LevelGround.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/render/RenderSettings.h"

namespace farshot {

const std::vector<std::shared_ptr<engine::Skybox>>& LevelGround::skyBoxes() {
  if (s_skyBoxes.empty()) s_skyBoxes = engine::Resources::LoadAll<engine::Skybox>(kSkyboxFolder);
  return s_skyBoxes;
}

void LevelGround::ClearSkyCache() { s_skyBoxes.clear(); }

void LevelGround::Awake() {
  s_instance = engine::Ref<LevelGround>(this);
  if (!skyBox) {
    const auto& skies = skyBoxes();
    if (skies.empty()) {
      engine::Log::Error(engine::Resources::ContentDir() + "/Resources/" + std::string(kSkyboxFolder) +
                         ": no Skybox asset (ground \"" + gameObject().name() +
                         "\" has no sky of its own); the current sky stays");
      // The ground is already registered as the live one; only the sky and ambient steps are
      // skipped.
      return;
    }
    skyBox = skies[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(skies.size())))];
  }
  engine::RenderSettings::SetSky(skyBox);
  // Ambient light is derived from the sky, so the sky has to be set first.
  engine::RenderSettings::UpdateAmbientFromSky();
}

}  // namespace farshot
