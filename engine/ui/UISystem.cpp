#include "engine/ui/UISystem.h"

#include "engine/ui/UIAnimation.h"

namespace engine {

void UISystem::Animate() { UIAnimation::AdvanceAll(); }

}  // namespace engine
