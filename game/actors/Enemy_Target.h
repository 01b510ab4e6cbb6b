#pragma once
// Enemy_Target: the contract target of a raid level. An Enemy that, on every alarm, starts a run for
// its escape point (escapeT) instead of fighting; each run that gets there stands 0.5 s ("Idle"), then
// closes the player's scope (onAim false) and reports onEnemyEscape with the escape point. Three alarms
// before it arrives make three runs, so three reports in one frame. A dead target never reports.
//
//   { "type": "Enemy_Target", "_target_id": 3, "escapeT": "Enemies/EscapePoint", ... Enemy's fields }
//
// It writes its contract number under "Target_ID" on creation.
#include <vector>

#include "game/actors/Enemy.h"

namespace farshot {

class Enemy_Target : public Enemy {
 public:
  static constexpr float kEscapeSqrDistance = 1.2f;  // arrived within about 1.1 units
  static constexpr float kEscapeStandSeconds = 0.5f;

  // ---- designer fields ----
  int _target_id = 0;  // the contract's number

  // ---- the stored contract number ("Target_ID", 0 on a fresh install) ----
  static int Target_ID();
  static void Target_ID(int value);

  // ---- hooks ----
  void Awake() override;
  void onEnemyTrigger() override;

  // ---- timed routines ----
  engine::Routine escapeCR();

 protected:
  void OnDeath() override;

 private:
  static constexpr size_t kReservedRuns = 16;  // room for the runs of a level's alarms, made at load
  std::vector<engine::RoutineHandle> escapeRuns_;
};

}  // namespace farshot
