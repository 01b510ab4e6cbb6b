#pragma once
// Enemy: the armed opponent of a level, an Agent that walks on the navigation mesh.
//
// It stands ("Idle") or patrols between its waypoints, pausing 2 to 4 s at each, until the alarm
// (onEnemyTrigger) sounds. Then it runs (speed x 1.2) to the waypoint it was heading for (a standing
// enemy to waypoint 0), turns to the player, and fires projectiles at the player's head in bursts of
// its magazine with 2 s reloads, until it dies. Any hit kills it; a head hit pays the headshot bonus.
// Its death pays the level reward, drops its weapon and lowers the live-enemy counter.
//
//   { "type": "Enemy", "Patrol": true, "projectile": "Prefabs/Projectile",
//     "muzzleFlash": "Prefabs/MuzzleFlash", "WeaponContainer": "Weapon",
//     "waypoints": ["Enemies/Route_A/WP0", "Enemies/Route_A/WP1"], "escapeT": null }
//   (on a humanoid figure with a NavMeshAgent, and optionally an Outline)
//
// With escapeT set the alarm starts no attack: the target and the bomber run there instead.
//
// Several routines run side by side on one enemy (patrol walk, waypoint pause, attack, turn, reload,
// outline guard); they only read and set the flags below, and all of them end or stand still once the
// enemy is alarmed or dead.
//
// Content faults are reported once with the object's path and never crash: without waypoints the
// enemy treats the spot it stands on as its only waypoint; without a projectile, or while there is no
// player, it holds its fire; without a navigation agent it stays where it is.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "game/actors/Agent.h"

namespace engine {
class Collider;
class GameObject;
class NavMeshAgent;
class Outline;
class Transform;
}  // namespace engine

namespace farshot {

class Enemy : public Agent {
 public:
  // Enemies alive in the current level: +1 on creation, -1 on death, 0 before every scene load.
  static inline int enemyCount = 0;

  static constexpr float kArriveSqrDistance = 4.0f;  // a waypoint counts as reached within 2 units
  static constexpr int kMinPauseSeconds = 2;         // waypoint pause: 2, 3 or 4 whole seconds
  static constexpr int kMaxPauseSeconds = 4;
  static constexpr float kRunSpeedFactor = 1.2f;
  static constexpr float kTurnRate = 3.0f;  // fraction of the turn per second of game time
  static constexpr float kReloadSeconds = 2.0f;
  static constexpr float kMuzzleFlashSeconds = 2.0f;
  static constexpr int kLevelReward = 100;    // Level_Wallet per kill
  static constexpr int kHeadshotReward = 50;  // Headshot_Wallet per head hit

  // ---- designer fields ----
  engine::Ref<engine::GameObject> WeaponContainer;        // holds the weapon model; dropped at death
  bool Patrol = false;                                    // patrol from the first frame, or stand idle
  std::shared_ptr<engine::Prefab> muzzleFlash;            // shown at the muzzle for 2 s per shot
  engine::Ref<engine::Transform> escapeT;                 // set: the alarm starts no attack (target, bomber)
  std::shared_ptr<engine::Prefab> projectile;             // copied for each shot
  std::vector<engine::Ref<engine::Transform>> waypoints;  // the patrol route

  // ---- found or drawn on creation ----
  engine::Ref<engine::NavMeshAgent> navMeshAgent;
  engine::Ref<engine::Outline> outline;      // may be absent
  engine::Ref<engine::Collider> weaponMesh;  // the weapon's collider: off until the weapon drops
  float baseSpeed = 0.0f;
  int baseBullletCount = 0;      // shots per magazine, 5..19
  float timeBetweenAttacks = 0;  // pause after each shot, 0.6..1.2 s
  float inaccuracy = 0;          // radius of the aim error, 0.9..1.5 units

  // ---- state ----
  int bulletCount = 0;            // shots left before the next reload
  bool isAttacking = false;       // heard the alarm; never set back
  bool enemyStopped = false;      // Stop ran: no shot afterwards
  bool alreadyAttacked = false;   // a shot's pause is running
  bool reload = false;            // a reload is running
  std::string currentState;       // the state last played through changeAnimationState
  bool isEnemyAttacking = false;  // firing phase: drives the look-at
  int waypointIndex = 0;
  engine::Vec3 patrolTarget{0.0f};
  bool checkOut = false;  // standing at a waypoint, pausing

  // ---- hooks ----
  void Awake() override;   // extends Agent's creation step
  void Start() override;   // patrol, or stand "Idle"
  void Update() override;  // runs the delayed resetAttack when it is due
  void OnAnimatorIK(int layer) override;
  void OnDestroy() override;

  // ---- damage and death ----
  // Every hit kills; a hit on a "Head" collider raises onSuccess and pays the headshot bonus.
  void GetDamage(AttackDef& attackDef) override;
  // Freezes the pose, ends the patrol walks, takes the navigation agent off the mesh; no shot after.
  void Stop() override;

  // ---- behaviour ----
  // The alarm (bound to onEnemyTrigger). Only the first does anything.
  virtual void onEnemyTrigger();
  // Jumps the animator to the state, unless it is the state last asked for.
  virtual void changeAnimationState(std::string_view newState);
  void resetAttack() { alreadyAttacked = false; }
  // One step of the firing loop: a shot when the pause is over, then a reload when the magazine is out.
  void FireProjectile();

  // ---- timed routines ----
  engine::Routine patrolDestiantionCR();
  engine::Routine IterateWaypointIndex();
  engine::Routine Attack_CR();
  engine::Routine rotateCR();
  engine::Routine ReloadCR();
  engine::Routine outlineDisabledCR();

  // ---- the player, as enemies see it ----
  // The player's post and head point, as the player's shooter publishes them (PlayerPost). False
  // while there is no player's head to aim at.
  static bool PlayerPos(engine::Vec3& out);
  static bool PlayerHead(engine::Vec3& out);

 protected:
  void OnDeath() override;  // extends Agent's
  void WeaponDrop();
  void ContentWarning(const char* what) const;
  // The waypoint at waypointIndex (the enemy's own spot when it has none).
  engine::Vec3 WaypointPosition() const;
  void SetNavSpeed(float speed);
  void SetAnimatorBool(std::string_view name, bool value);

 private:
  void StartPatrolWalk();
  std::vector<engine::RoutineHandle> patrolWalks_;  // running patrol walks (Stop ends them)
  bool resetPending_ = false;                       // resetAttack is due at resetAt_ (a delayed call, in game time)
  float resetAt_ = 0.0f;
  bool reportedNoProjectile_ = false;
};

}  // namespace farshot
