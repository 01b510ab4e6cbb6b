#include "core/GameTypes.h"
#include "engine/core/Registry.h"
#include "flow/GameManager.h"

namespace farshot {

void RegisterFlowTypes() { engine::Registry::Component<GameManager>("GameManager"); }

}  // namespace farshot
