#pragma once
// The ground of a level layout (or of a scene that brings its own ground). On creation it becomes the
// live ground (so the layout spawner knows the scene needs no layout) and makes its sky the scene's
// sky, with the ambient light taken from it. Without a designer sky it draws one at random from every
// Skybox asset under "Levels/Skyboxes" (loaded once per run).
//
// An empty sky folder is reported and leaves the current sky as it is.
//
// Does NOT: give the sky back when the ground goes (the next ground sets its own).
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Skybox.h"

namespace farshot {

class LevelGround : public engine::Component {
 public:
  static constexpr std::string_view kSkyboxFolder = "Levels/Skyboxes";

  // The ground created last while it lives; null before any and once it is destroyed.
  static LevelGround* Instance() { return s_instance.get(); }

  // ---- designer fields ----
  std::shared_ptr<engine::Skybox> skyBox;  // drawn at random when empty

  // Every sky under "Levels/Skyboxes", loaded on first use (loaded again while it is empty).
  static const std::vector<std::shared_ptr<engine::Skybox>>& skyBoxes();
  // Forgets the loaded skies (tests, or content changed on disk).
  static void ClearSkyCache();

  void Awake() override;

 private:
  static inline engine::Ref<LevelGround> s_instance;
  static inline std::vector<std::shared_ptr<engine::Skybox>> s_skyBoxes;
};

}  // namespace farshot
