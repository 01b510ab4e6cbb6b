/*
 * Runs an armed opponent as a set of coroutines that steer each other through shared flags. A
 * patrol walk hands over to a pause at the waypoint, and the pause starts the next walk. The alarm
 * sets isAttacking, which breaks this cycle, and Attack_CR waits for checkOut to learn that the
 * waypoint is reached. From then on FireProjectile is called once a frame and decides by its own
 * flags whether to shoot or reload, while Update ends the pause between shots. Death goes through
 * OnDeath and Stop, and the attack loops leave by testing isDeath.
 */
#include "game/actors/Enemy.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefabPool.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Outline.h"
#include "game/actors/Projectile.h"
#include "game/core/AnimParameters.h"
#include "game/core/EventManager.h"
#include "game/core/PlayerPost.h"
#include "game/core/Tags.h"
#include "game/core/Taptic.h"
#include "game/economy/UpgradeManager.h"

namespace farshot {

namespace {
float SqrDistance(engine::Vec3 a, engine::Vec3 b) {
  const engine::Vec3 d = a - b;
  return glm::dot(d, d);
}
}  // namespace

// ---------------------------------------------------------------- creation

void Enemy::Awake() {
  Agent::Awake();
  navMeshAgent = engine::Ref<engine::NavMeshAgent>(gameObject().GetComponent<engine::NavMeshAgent>());
  // The agent's own speed is kept before anything changes it, because pauses set it to 0 and both
  // patrol and run are derived from it: 3.5 here gives a run at 4.2.
  if (engine::NavMeshAgent* nav = navMeshAgent.get())
    baseSpeed = nav->speed;
  else
    ContentWarning("no NavMeshAgent on its object: it stays where it is");
  enemyCount += 1;
  if (waypoints.empty()) ContentWarning("no waypoints: the spot it stands on is its only waypoint");
  waypointIndex = engine::Random::Range(0, static_cast<int>(waypoints.size()));
  outline = engine::Ref<engine::Outline>(gameObject().GetComponent<engine::Outline>());
  EventManager::onEnemyTrigger.Add(this, &Enemy::onEnemyTrigger);
  if (engine::GameObject* weapon = WeaponContainer.get()) {
    weaponMesh = engine::Ref<engine::Collider>(weapon->GetComponent<engine::Collider>());
    if (engine::Collider* c = weaponMesh.get()) c->setEnabled(false);
  }
  inaccuracy = engine::Random::Range(0.9f, 1.5f);
  timeBetweenAttacks = engine::Random::Range(0.6f, 1.2f);
  baseBullletCount = bulletCount = engine::Random::Range(5, 20);
  patrolWalks_.reserve(4);
}

void Enemy::Start() {
  if (Patrol)
    StartPatrolWalk();
  else
    changeAnimationState(AnimParameters::Idle);
}

void Enemy::OnDestroy() {
  // The bus empties the public events with the scene; an enemy destroyed before that leaves nothing behind.
  EventManager::onEnemyTrigger.Remove(this, &Enemy::onEnemyTrigger);
}

void Enemy::ContentWarning(const char* what) const {
  engine::Log::Error(typeName() + " on \"" + transform().Path() + "\": " + what);
}

// ---------------------------------------------------------------- every frame

void Enemy::Update() {
  // resetAttack, called timeBetweenAttacks seconds of game time after each shot.
  if (resetPending_ && engine::Time::time() >= resetAt_) {
    resetPending_ = false;
    resetAttack();
  }
}

void Enemy::OnAnimatorIK(int) {
  if (!isEnemyAttacking) return;
  engine::Animator* a = mAnimator.get();
  engine::Vec3 head;
  if (!a || !PlayerHead(head)) return;
  a->SetLookAtWeight(0.6f, 1.0f, 1.0f);
  a->SetLookAtPosition(head);
}

// ---------------------------------------------------------------- patrol

engine::Vec3 Enemy::WaypointPosition() const {
  if (waypoints.empty()) return transform().position();
  // The modulo keeps the index inside the list, and a waypoint that no longer exists falls through
  // to the enemy's own position, which counts as reached at once.
  const size_t i = static_cast<size_t>(waypointIndex) % waypoints.size();
  if (const engine::Transform* t = waypoints[i].get()) return t->position();
  return transform().position();
}

void Enemy::StartPatrolWalk() {
  std::erase_if(patrolWalks_, [](const engine::RoutineHandle& h) { return !h.running(); });
  engine::RoutineHandle h = StartCoroutine(patrolDestiantionCR());
  if (h.running()) patrolWalks_.push_back(h);
}

engine::Routine Enemy::patrolDestiantionCR() {
  // A waypoint pause is not among the handles Stop ends, so it can run out after death and call
  // for a new walk; this test refuses it.
  if (isDeath) co_return;
  patrolTarget = WaypointPosition();
  if (engine::NavMeshAgent* nav = navMeshAgent.get()) nav->SetDestination(patrolTarget);
  while (SqrDistance(transform().position(), patrolTarget) > kArriveSqrDistance) co_await engine::NextFrame();
  StartCoroutine(IterateWaypointIndex());
}

engine::Routine Enemy::IterateWaypointIndex() {
  checkOut = true;
  changeAnimationState(AnimParameters::Idle);
  SetNavSpeed(0.0f);
  co_await engine::WaitSeconds(static_cast<float>(engine::Random::Range(kMinPauseSeconds, kMaxPauseSeconds + 1)));
  // checkOut stays true on this exit, so an alarm heard during the pause lets Attack_CR go
  // straight on to firing.
  if (isAttacking) co_return;  // an alarmed enemy does not walk on
  SetNavSpeed(baseSpeed);
  checkOut = false;
  changeAnimationState(AnimParameters::WalkIdle);
  waypointIndex += 1;
  if (waypointIndex >= static_cast<int>(waypoints.size())) waypointIndex = 0;
  StartPatrolWalk();
}

// ---------------------------------------------------------------- alarm and attack

void Enemy::onEnemyTrigger() {
  if (isAttacking) return;
  isAttacking = true;
  EventManager::Fire_OnScreenIndicatorActive(&gameObject());
  if (engine::Outline* o = outline.get()) o->setEnabled(true);
  if (!escapeT) StartCoroutine(Attack_CR());
}

engine::Routine Enemy::Attack_CR() {
  if (!Patrol) waypointIndex = 0;  // a standing enemy runs to its first waypoint
  SetNavSpeed(baseSpeed * kRunSpeedFactor);
  StartPatrolWalk();  // a walk already under way goes on too: both lead to the same waypoint
  SetAnimatorBool(AnimParameters::Run, true);
  changeAnimationState(AnimParameters::Run);
  // Stop ends the walks that would lead to checkOut, so without the death test this loop could
  // wait forever.
  while (!checkOut) {
    if (isDeath) co_return;
    co_await engine::NextFrame();
  }
  SetNavSpeed(0.0f);
  while (navMeshAgent && navMeshAgent->pathPending()) co_await engine::NextFrame();
  // Turning starts only here, since rotateCR takes rotation away from the navigation agent, which
  // needs it to face along its path until the enemy has arrived.
  StartCoroutine(rotateCR());
  SetAnimatorBool(AnimParameters::Run, false);
  isEnemyAttacking = true;
  for (;;) {
    if (isDeath) co_return;
    FireProjectile();
    changeAnimationState(AnimParameters::Fire);
    co_await engine::NextFrame();
  }
}

// Each frame covers a share of the angle that is left, so the turn starts fast and eases out: at
// 60 frames a second the share is 3 / 60 = 0.05, which takes 90 degrees to 85.5 and then to about
// 81.2.
engine::Routine Enemy::rotateCR() {
  if (engine::NavMeshAgent* nav = navMeshAgent.get()) nav->updateRotation = false;
  while (!isDeath) {
    engine::Vec3 player;
    engine::Transform& t = transform();
    if (PlayerPos(player)) {
      const engine::Vec3 toPlayer = player - t.position();
      if (glm::dot(toPlayer, toPlayer) > 1e-8f)
        t.SetRotation(
            engine::Slerp(t.rotation(), engine::LookRotation(toPlayer), kTurnRate * engine::Time::deltaTime()));
    }
    co_await engine::NextFrame();
  }
  if (engine::NavMeshAgent* nav = navMeshAgent.get()) nav->updateRotation = true;
}

// A shot needs the pause to be over, no damage animation, no reload, no earlier Stop and a
// player's head to aim at. alreadyAttacked is set only when a shot is made, so a call that fails
// one of these tests is tried again next frame.
void Enemy::FireProjectile() {
  if (!alreadyAttacked) {
    engine::Animator* a = mAnimator.get();
    const bool hurt = a && a->currentStateName() == AnimParameters::GetDamageAnimation;
    engine::Vec3 head;
    if (!hurt && !reload && !enemyStopped && PlayerHead(head)) {
      if (!projectile) {
        if (!reportedNoProjectile_) ContentWarning("no projectile: it holds its fire");
        reportedNoProjectile_ = true;
      } else {
        const engine::Vec3 muzzle = GetAimPos();
        // The vector is not normalised, so its length carries the distance into Projectile::Fire.
        // The error is added at the head: with inaccuracy 1.2 the aim point lies within 1.2 units
        // of it, which is a wide angle up close and a small one from afar.
        const engine::Vec3 direction = (head - muzzle) + engine::Random::InsideUnitSphere() * inaccuracy;
        engine::GameObject* shot = engine::PrefabPool::Get(projectile, muzzle, engine::Identity());
        if (Projectile* p = shot ? shot->GetComponent<Projectile>() : nullptr) p->Fire(direction, &transform());
        alreadyAttacked = true;
        bulletCount -= 1;
        if (muzzleFlash) {
          engine::GameObject* flash = engine::PrefabPool::Get(muzzleFlash, muzzle, engine::Identity());
          if (flash) engine::PrefabPool::Release(flash, kMuzzleFlashSeconds);
        }
        resetPending_ = true;
        resetAt_ = engine::Time::time() + timeBetweenAttacks;
      }
    }
  }
  // This stands outside the shot test, so the call that fires the last round also starts the
  // reload. With a magazine of 5 the fifth shot brings the count to 0; the reload flag then keeps
  // the following frames from starting a second one.
  if (bulletCount <= 0 && !reload) StartCoroutine(ReloadCR());
}

engine::Routine Enemy::ReloadCR() {
  reload = true;
  changeAnimationState(AnimParameters::Reload);
  SetAnimatorBool(AnimParameters::Reload, true);
  co_await engine::WaitSeconds(kReloadSeconds);
  reload = false;
  bulletCount = baseBullletCount;
  changeAnimationState(AnimParameters::Fire);
  SetAnimatorBool(AnimParameters::Reload, false);
}

// ---------------------------------------------------------------- damage and death

void Enemy::GetDamage(AttackDef& attackDef) {
  if (isDeath) return;
  CurrentHP = 0.0f;  // every hit kills
  if (engine::Collider* c = attackDef.aimInfo.collider.get(); c && c->CompareTag(Tags::Head)) {
    EventManager::Fire_onSuccess();
    UpgradeManager::Headshot_Wallet(UpgradeManager::Headshot_Wallet() + kHeadshotReward);
    Taptic::Medium();
  }
  EventManager::Fire_onHitMarker();
  Agent::GetDamage(attackDef);
}

void Enemy::OnDeath() {
  Agent::OnDeath();
  UpgradeManager::Level_Wallet(UpgradeManager::Level_Wallet() + kLevelReward);
  StartCoroutine(outlineDisabledCR());
  Stop();
  if (engine::Collider* h = head()) h->gameObject().setTag(std::string(Tags::DamageCollider));
  // Lowered before the event, so listeners get the number still alive: with 3 enemies, one death
  // reports 2.
  enemyCount -= 1;
  EventManager::Fire_onEnemyCount(enemyCount);
  if (WeaponContainer) WeaponDrop();
}

engine::Routine Enemy::outlineDisabledCR() {
  // Repeated every frame because the first alarm can come after death, and onEnemyTrigger switches
  // the outline on for a dead enemy too; the next turn of this loop puts it out again.
  while (isDeath) {
    if (engine::Outline* o = outline.get()) o->setEnabled(false);
    co_await engine::NextFrame();
  }
}

void Enemy::WeaponDrop() {
  engine::GameObject* weapon = WeaponContainer.get();
  if (!weapon) return;
  // The held weapon's body is switched off (it would fall out of the hands); dropping switches it on.
  if (engine::Rigidbody* body = weapon->GetComponent<engine::Rigidbody>()) body->setEnabled(true);
  if (engine::Collider* c = weaponMesh.get()) c->setEnabled(true);
  weapon->transform().SetParent(nullptr, true);
}

void Enemy::Stop() {
  Agent::Stop();
  enemyStopped = true;
  for (const engine::RoutineHandle& h : patrolWalks_) StopCoroutine(h);
  patrolWalks_.clear();
  engine::NavMeshAgent* nav = navMeshAgent.get();
  // The agent is disabled last, after its speeds are cleared, and a second call of Stop finds it
  // disabled and leaves it alone.
  if (nav && nav->enabled()) {
    nav->speed = 0.0f;
    nav->acceleration = 0.0f;
    nav->setIsStopped(true);
    nav->angularSpeed = 0.0f;
    nav->setEnabled(false);
  }
}

// ---------------------------------------------------------------- animation

void Enemy::changeAnimationState(std::string_view newState) {
  if (newState == currentState) return;
  if (engine::Animator* a = mAnimator.get()) a->Play(newState);
  currentState = std::string(newState);
}

void Enemy::SetAnimatorBool(std::string_view name, bool value) {
  if (engine::Animator* a = mAnimator.get()) a->SetBool(name, value);
}

void Enemy::SetNavSpeed(float speed) {
  if (engine::NavMeshAgent* nav = navMeshAgent.get()) nav->speed = speed;
}

// ---------------------------------------------------------------- the player

bool Enemy::PlayerPos(engine::Vec3& out) {
  // The head only tells whether there is a player; the point handed out is the separately
  // published position. On false, out is left untouched, so callers must test the result before
  // they read it.
  if (!PlayerPost::head) return false;
  out = PlayerPost::position;
  return true;
}

bool Enemy::PlayerHead(engine::Vec3& out) {
  engine::Transform* head = PlayerPost::head.get();
  if (!head) return false;
  out = head->position();
  return true;
}

}  // namespace farshot
