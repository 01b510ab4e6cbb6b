#pragma once
// The roof mode: a rescue against the clock. The level timer starts in the first frame; every sniper
// shot sets the prisoner running to safety and alarms every enemy. The level is won half a second
// after the last enemy dies, and lost when the timer runs out (or, through their own rules, when the
// prisoner or the player dies).
//
// First frame: onSniperCamera(0.25), the start routine up to its first wait, onTimerTick(gamerTime),
// onTimerSetActive(true), then the timer itself (onTimerSetActive(true) again and at once
// onTimerTick(playerTime), so the 25 shown first becomes 20 within the frame). The start routine
// raises onGameStart 0.2 s in and onTargetActive(true) with the headline 0.7 s after that: 0.9 s of
// the timer pass before the player can aim.
//
// Does NOT: stop the completion routine when the level is lost meanwhile (a success raised after a
// failure is the result screen's to ignore), or reset the timer between shots.
#include "engine/core/Routine.h"
#include "game/flow/GamesManager.h"

namespace farshot {

class GameManager_Roof : public GamesManager {
 public:
  static constexpr float kSniperFovRatio = 0.25f;
  static constexpr float kCameraLeadIn = 0.2f;  // seconds of game time before onGameStart
  static constexpr float kAimLeadIn = 0.7f;     // then this long before aiming is enabled
  static constexpr float kWinDelay = 0.5f;      // from the last kill to the win
  static constexpr const char* kActionText = "SAVE THE PRISIONER";

  // ---- lifecycle ----
  void Awake() override;      // base first, then the two subscriptions
  void OnDestroy() override;  // own removals, then the base's
  void Start() override;

  // ---- rules ----
  void onPlayerTimeEnd() override;  // the time ran out: the level is lost

  // ---- bus handlers ----
  void onPlayerShoot(bool isOnTarget);
  void onEnemyCount(int count);

  // ---- timed routines ----
  engine::Routine StartCR();
  engine::Routine LevelCompeletedCR();
};

}  // namespace farshot
