/*
 * Publishes the most recently constructed UISystem through Get and forwards the animation step to
 * UIAnimation.
 */
#include "engine/ui/UISystem.h"

#include "engine/ui/UIAnimation.h"

namespace engine {

namespace {
UISystem* g_current = nullptr;
}

UISystem::UISystem() { g_current = this; }

UISystem::~UISystem() {
  // Destroying an older instance leaves a newer one's pointer in place.
  if (g_current == this) g_current = nullptr;
}

UISystem* UISystem::Get() { return g_current; }

void UISystem::Animate() { UIAnimation::AdvanceAll(); }

}  // namespace engine
