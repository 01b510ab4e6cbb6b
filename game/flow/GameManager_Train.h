#pragma once
// The train mode: a one-chance rescue. Every sniper shot alarms every enemy and loses the level on
// the spot if any enemy is still alive after it; the shot that kills the last one wins, since that
// death has brought the count to 0 before the shot is judged. However the last enemy dies (a shot, a
// barrel's blast, the train), the prisoner is freed at once and 2 s later the level is won with 300
// more in the level's purse. There is no level timer.
//
// First frame: onSniperCamera(0.3); onGameStart 0.5 s later, then after 0.3 s more onTargetActive(true)
// and the headline.
//
// Machine-gun fire raises no onPlayerShoot, so it is never judged here.
//
// Does NOT: stop the completion routine when the level is lost during the 2 s (the purse still grows
// and the success follows the failure; the result screen keeps the first result).
#include "engine/core/Routine.h"
#include "game/flow/GamesManager.h"

namespace farshot {

class GameManager_Train : public GamesManager {
 public:
  static constexpr float kSniperFovRatio = 0.3f;
  static constexpr float kCameraLeadIn = 0.5f;  // seconds of game time before onGameStart
  static constexpr float kAimLeadIn = 0.3f;     // then this long before aiming is enabled
  static constexpr float kWinDelay = 2.0f;      // from the last kill to the win
  static constexpr int kRescueBonus = 300;      // added to "Level_Wallet" with the win
  static constexpr const char* kActionText = "SAVE THE PRISIONER";

  // ---- lifecycle ----
  void Awake() override;      // base first, then the two subscriptions
  void OnDestroy() override;  // own removals, then the base's
  void Start() override;

  // ---- bus handlers ----
  void onPlayerShoot(bool isOnTarget);
  void onEnemyCount(int count);

  // ---- timed routines ----
  engine::Routine StartCR();
  engine::Routine LevelCompeletedCR();
};

}  // namespace farshot
