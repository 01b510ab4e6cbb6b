#pragma once
// The raid mode: a plain assault with no timer. Every sniper shot alarms the enemies; the level is won
// the moment the last enemy dies (which also advances the stored layout counter "environmentLevel")
// and lost when a contract target escapes or the player dies (the base's rule).
//
// First frame: onSniperCamera(0.3), then 0.5 s of game time later onTargetActive(true) and onGameStart.
//
// Does NOT: run the level timer, free prisoners, or guard against a second result (the result screen
// keeps the first).
#include "engine/core/Routine.h"
#include "game/flow/GamesManager.h"

namespace engine {
class Transform;
}

namespace farshot {

class GameManager_Raid : public GamesManager {
 public:
  static constexpr float kSniperFovRatio = 0.3f;
  static constexpr float kLeadIn = 0.5f;  // seconds of game time before aiming is enabled

  // ---- lifecycle ----
  void Awake() override;      // base first, then the four subscriptions
  void OnDestroy() override;  // own removals, then the base's
  void Start() override;

  // ---- bus handlers ----
  void onLevelCompleted(bool isSuccess);  // a win advances "environmentLevel"
  void onEnemyEscape(engine::Transform* escapeT);
  void onPlayerShoot(bool isOnTarget);
  void onEnemyCount(int count);

  // ---- timed routines ----
  engine::Routine StartCR();
};

}  // namespace farshot
