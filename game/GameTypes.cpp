#include "game/GameTypes.h"

#include "engine/runtime/Runtime.h"
#include "game/actors/Enemy.h"
#include "game/actors/RegisterActorsTypes.h"
#include "game/core/EventManager.h"
#include "game/core/PlayerPost.h"
#include "game/core/RegisterCoreTypes.h"
#include "game/economy/ContractData.h"
#include "game/economy/RegisterEconomyTypes.h"
#include "game/economy/WeaponData.h"
#include "game/flow/EnvSpawner.h"
#include "game/flow/LevelGround.h"
#include "game/flow/RegisterFlowTypes.h"
#include "game/input/RegisterInputTypes.h"
#include "game/player/RegisterPlayerTypes.h"
#include "game/services/RegisterServicesTypes.h"
#include "game/ui/RegisterUiTypes.h"

namespace farshot {

void RegisterGameTypes() {
  RegisterCoreTypes();
  RegisterEconomyTypes();
  RegisterFlowTypes();
  RegisterActorsTypes();
  RegisterPlayerTypes();
  RegisterInputTypes();
  RegisterUiTypes();
  RegisterServicesTypes();
  // A fresh engine is a fresh run of the game: no enemies counted, no marksman posted, nobody on the
  // public events, and the catalogues and caches read again from the content in use.
  engine::Runtime::AddResetHook("game", [] {
    Enemy::enemyCount = 0;
    PlayerPost::position = engine::Vec3(0.0f);
    PlayerPost::head.reset();
    EventManager::ClearPublicEvents();
    WeaponData::ResetCatalogue();
    ContractData::ResetCatalogue();
    EnvSpawner::ClearLayoutCache();
    LevelGround::ClearSkyCache();
  });
}

}  // namespace farshot
