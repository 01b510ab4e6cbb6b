#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

void CanvasGroup::Apply(State& s) const {
  if (ignoreParentGroups) s = State{};
  s.alpha *= Clamp01(alpha);
  s.interactable = s.interactable && interactable;
  s.blocksRaycasts = s.blocksRaycasts && blocksRaycasts;
}

CanvasGroup::State CanvasGroup::Combined(const GameObject& obj) {
  // Collect the chain top-down without allocating: walk up once to find the depth, then apply from
  // the top by walking again for each level (UI hierarchies are shallow).
  int depth = 0;
  for (const Transform* t = &obj.transform(); t; t = t->parent()) ++depth;
  State s;
  for (int level = depth - 1; level >= 0; --level) {
    const Transform* t = &obj.transform();
    for (int i = 0; i < level; ++i) t = t->parent();
    const GameObject& o = t->gameObject();
    for (auto& c : o.components())
      if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled() && !g->isDestroying()) g->Apply(s);
  }
  return s;
}

}  // namespace engine
