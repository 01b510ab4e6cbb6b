#pragma once
// TutroialPanel: the hint of the very first level. It stays up until the magazine is down to its last
// shot (after the third shot of the starting four); in any later level it hides at once.
#include "engine/core/Component.h"

namespace farshot {

class TutroialPanel : public engine::Component {
 public:
  void Awake() override;
  void OnDestroy() override;

  // ---- bus ----
  void onAmmoCountChange(int count);
};

}  // namespace farshot
