#pragma once
// The scene's lighting settings for the whole run: the current sky and the environment the renderer
// draws with (sky, sun, ambient, fog). Game code changes the sky at run time:
//
//   RenderSettings::SetSky(Resources::Load<Skybox>("Levels/Skyboxes/Dusk"));
//   RenderSettings::UpdateAmbientFromSky();
//
// The values stay until changed (scene loads keep them); Reset goes back to the defaults.
#include <memory>

#include "engine/render/Environment.h"
#include "engine/render/Skybox.h"

namespace engine {

class RenderSettings {
 public:
  // Makes sky the current sky (its gradient, sun and fog take effect at once). The ambient light
  // follows only with UpdateAmbientFromSky, or when updateAmbient is set. Null goes back to the
  // default sky.
  static void SetSky(std::shared_ptr<const Skybox> sky, bool updateAmbient = false);
  static const std::shared_ptr<const Skybox>& sky();
  // Takes the ambient light from the current sky's gradient.
  static void UpdateAmbientFromSky();

  // The values drawn with; fog and ambient may be changed directly.
  static Environment& environment();
  static void Reset();
};

}  // namespace engine
