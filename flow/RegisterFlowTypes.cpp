#include "core/GameTypes.h"
#include "engine/core/Registry.h"
#include "flow/GameManager.h"
#include "flow/Train.h"

namespace farshot {

void RegisterFlowTypes() {
  engine::Registry::Component<GameManager>("GameManager");

  // The train of the train mode.
  engine::Registry::Component<Train>("Train").Field("speed", &Train::speed);
}

}  // namespace farshot
