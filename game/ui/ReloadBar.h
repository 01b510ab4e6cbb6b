#pragma once
// ReloadBar: a bar that fills over the reload time while the marksman reloads, then hides. A reload
// that starts after the level ended shows nothing; a bar already running when it ends runs out. Two
// reloads at once run two fills on the same value, so the bar fills faster.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Slider;
}

namespace farshot {

class ReloadBar : public engine::Component {
 public:
  // ---- designer fields ----
  engine::Ref<engine::Slider> slider;

  // ---- state ----
  bool isLevelcompleted = false;  // set by the first result, never cleared
  float reloadSpeed = 0;          // the reload time, seconds
  float reloadFiil = 0;           // 0..1

  void Awake() override;
  void OnDestroy() override;

  // ---- bus ----
  void onReloadSpeed(float reloadTime);
  void onLevelCompleted(bool isSuccess);

 private:
  engine::Routine FillCR();
};

}  // namespace farshot
