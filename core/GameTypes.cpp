/*
 * Runs each game folder's registration function in turn, starting with core's own types.
 */
#include "core/GameTypes.h"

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
