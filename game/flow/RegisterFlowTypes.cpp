#include "game/flow/RegisterFlowTypes.h"

#include "engine/core/Prefab.h"
#include "engine/core/Registry.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderTypes.h"
#include "game/flow/EnvSpawner.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManager_Raid.h"
#include "game/flow/GameManager_Roof.h"
#include "game/flow/GameManager_Train.h"
#include "game/flow/LevelGround.h"
#include "game/flow/Train.h"

namespace farshot {

namespace {
// Every mode controller carries the base's designer values.
template <class Mode>
void RegisterMode(const char* name) {
  engine::Registry::Component<Mode>(name)
      .Field("gamerTime", &GamesManager::gamerTime)
      .Field("playerTime", &GamesManager::playerTime)
      .Field("basePlayerTime", &GamesManager::basePlayerTime)
      .Field("slowdownFactor", &GamesManager::slowdownFactor)
      .Field("slowdownLenght", &GamesManager::slowdownLenght);
}
}  // namespace

void RegisterFlowTypes() {
  // The level layouts are prefabs built of shapes and static colliders, and the grounds name sky
  // assets: the engine types they use are known wherever the game's types are (every one of these
  // registrations may run again harmlessly).
  engine::RegisterCoreTypes();
  engine::RegisterPhysicsTypes();
  engine::RegisterRenderTypes();

  engine::Registry::Component<GameManager>("GameManager");
  RegisterMode<GameManager_Raid>("GameManager_Raid");
  RegisterMode<GameManager_Roof>("GameManager_Roof");
  RegisterMode<GameManager_Train>("GameManager_Train");
  engine::Registry::Component<EnvSpawner>("EnvSpawner");
  engine::Registry::Component<LevelGround>("LevelGround").Field("skyBox", &LevelGround::skyBox);

  // The train of the train mode.
  engine::Registry::Component<Train>("Train").Field("speed", &Train::speed, engine::Limits::AtLeast(0, 1e3));
}

}  // namespace farshot
