#include "game/flow/EnvSpawner.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelGround.h"

namespace farshot {

int EnvSpawner::LayoutFor(int environmentLevel) {
  // Every fourth counter value maps to layout 1 in place of 0, so layout 1 comes twice in a row.
  // A negative remainder (a damaged store) would index before the cache: it gives layout 1 too.
  const int id = environmentLevel % (kLayoutCount + 1);
  return id <= 0 ? 1 : id;
}

void EnvSpawner::Awake() {
  if (LevelGround::Instance()) return;  // the scene brings its own ground
  if (!s_cache) s_cache = std::make_unique<LayoutCache>();
  levelID = LayoutFor(GameManager::environmentLevel());
  auto& slot = (*s_cache)[static_cast<size_t>(levelID)];
  if (!slot) {
    const std::string path = std::string(kLayoutPathPrefix) + std::to_string(levelID);
    std::shared_ptr<engine::Asset> asset = engine::Resources::LoadAsset(path);
    slot = std::dynamic_pointer_cast<engine::Prefab>(asset);
    if (asset && !slot)
      engine::Log::Error(engine::Resources::ContentDir() + "/Resources/" + path +
                         ".json: type: expected a Prefab (a level layout)");
  }
  engine::Log::Info("levelID " + std::to_string(levelID));
  if (!slot) return;  // the loader said what is missing
  engine::GameObject* layout = engine::Prefab::Instantiate(*slot, engine::Vec3(0.0f), engine::Quat(1, 0, 0, 0));
  if (!layout) return;
  layout->transform().SetLocalScale(engine::Vec3(1.0f));
  layout->transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
  placed_ = engine::Ref<engine::GameObject>(layout);
}

}  // namespace farshot
