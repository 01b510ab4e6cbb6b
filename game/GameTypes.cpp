#include "game/GameTypes.h"

#include "game/actors/RegisterActorsTypes.h"
#include "game/core/RegisterCoreTypes.h"
#include "game/economy/RegisterEconomyTypes.h"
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
}

}  // namespace farshot
