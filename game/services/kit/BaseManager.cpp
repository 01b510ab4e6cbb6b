/*
 * Holds the one shared reference to the central manager, filled by the first kit manager whose
 * Awake finds it.
 */
#include "game/services/kit/BaseManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/services/kit/LumeManager.h"

namespace Lumera::GameUtils {
namespace {
engine::Ref<LumeManager> s_lume;
}

LumeManager* BaseManager::LUMEMANAGER() { return s_lume.get(); }
void BaseManager::ForgetLumeManager() { s_lume.reset(); }

void BaseManager::FindKitManagers() {
  if (s_lume) return;
  for (const auto& obj : engine::Engine::Get().objects()) {
    // Children are skipped because the search from their root covers them.
    if (obj->isDestroying() || obj->transform().parent()) continue;
    if (LumeManager* m = obj->GetComponentInChildren<LumeManager>(true)) {
      s_lume = engine::Ref<LumeManager>(m);
      return;
    }
  }
}

void BaseManager::Awake() { FindKitManagers(); }

void BaseManager::OnDestroy() {
  // At quit the hook is skipped, so derived clean-up runs only during play.
  if (!isQuitting) OnDestroyDuringPlay();
}

}  // namespace Lumera::GameUtils
