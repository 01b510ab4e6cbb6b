#pragma once
// UISystem: the UI layer's place in the frame loop. Its animation pass advances every UI clip player.
// (Drawing is added once the render layer's overlay batch exists.)
#include "engine/core/EngineSystem.h"

namespace engine {

class UISystem : public EngineSystem {
 public:
  void Animate() override;
};

}  // namespace engine
