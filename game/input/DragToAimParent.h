#pragma once
// DragToAimParent: the "drag to aim" hint. Shown while the player may start aiming (the level is ready,
// no reload runs, the scope is down), hidden while aiming and while reloading, and hidden for good once
// the level is over. It only shows and hides its own object; hidden, it still follows the bus.
#include "engine/core/Component.h"

namespace farshot {

class DragToAimParent : public engine::Component {
 public:
  // ---- state (all start false) ----
  bool isTargetActive = false;  // the last onTargetActive
  bool isReloading = false;     // the last onReloadStatus
  bool isCompleted = false;     // the level has ended

  void Awake() override;
  void OnDestroy() override;

  // ---- bus ----
  void onTargetActive(bool state);
  void onAim(bool state);
  void onReloadStatus(bool state);
  void onLevelCompleted(bool isSuccess);

 private:
  void Show(bool on);
};

}  // namespace farshot
