#pragma once
// CanvasGroup: settings for a whole subtree of the UI. Its alpha multiplies into everything drawn
// below it; when not interactable, the buttons below do not respond; when it does not block raycasts,
// the graphics below are invisible to pointer hit-testing (touches fall through to what lies behind).
// Groups nest (alphas multiply, the flags combine with "and") unless a group ignores its parents.
// A disabled group has no effect.
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  // ---- designer fields ----
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // The combined effect of every group on and above an object.
  struct State {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static State Combined(const GameObject& obj);
  // Folds one group into the state inherited from above.
  void Apply(State& s) const;
};

}  // namespace engine
