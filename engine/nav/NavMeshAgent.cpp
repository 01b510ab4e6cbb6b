/*
 * Ties one object's transform to one agent in a crowd that may not exist yet or may be replaced.
 * The destination and stop flag are also kept here, so Place can hand them to whichever crowd
 * comes next. The public calls ask Crowd() first and fall back on this remembered state when it
 * returns null.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavSystem.h"

namespace engine {

namespace {
// Below this horizontal speed the heading is left alone (an agent standing still keeps facing its way).
constexpr float kTurnMinSpeed = 0.1f;
}  // namespace

NavAgentParams NavMeshAgent::Params() const {
  return NavAgentParams{.radius = radius,
                        .height = height,
                        .speed = speed,
                        .acceleration = acceleration,
                        .stoppingDistance = stoppingDistance,
                        .avoidance = true};
}

// Looked up on every call and never stored, so a replaced crowd leaves no dangling pointer. The
// epoch is compared because a newer crowd could hold another agent under the same id.
NavCrowd* NavMeshAgent::Crowd() const {
  NavSystem* sys = NavSystem::Get();
  NavCrowd* crowd = sys ? sys->crowd() : nullptr;
  return crowd && epoch_ == sys->crowdEpoch() && crowd->Contains(id_) ? crowd : nullptr;
}

void NavMeshAgent::OnEnable() {
  if (NavSystem* sys = NavSystem::Get()) sys->Register(this);
}

void NavMeshAgent::OnDisable() {
  // Removal needs id_, so it comes before the id is cleared. stopped_ is not reset, so a stopped
  // agent is still stopped when enabled again.
  if (NavCrowd* crowd = Crowd()) crowd->RemoveAgent(id_);
  id_ = {};
  hasDestination_ = false;
  if (NavSystem* sys = NavSystem::Get()) sys->Unregister(this);
}

void NavMeshAgent::Place(NavCrowd& crowd, uint32_t epoch) {
  applied_ = Params();
  id_ = crowd.AddAgent(transform().position(), applied_);
  epoch_ = epoch;
  if (!crowd.Contains(id_)) {
    Log::Warning("NavMeshAgent at " + transform().Path() + ": the crowd is full (" + std::to_string(crowd.capacity()) +
                 " agents); it stands still");
    // With no agent behind id_, Crowd() stays null and a wanted destination goes on being reported
    // as pending.
    return;
  }
  crowd.SetStopped(id_, stopped_);
  // A destination that is off this mesh is dropped, as SetDestination would have refused it.
  if (hasDestination_ && !crowd.SetDestination(id_, destination_)) hasDestination_ = false;
  if (hasDestination_) destination_ = crowd.destination(id_);
}

void NavMeshAgent::Follow(NavCrowd& crowd, float dt) {
  Transform& t = transform();
  t.SetPosition(crowd.position(id_));
  if (!updateRotation || dt <= 0) return;
  const Vec3 v = crowd.velocity(id_);
  // Height is dropped so that slopes do not tilt the object. With angularSpeed 120 and dt 0.02,
  // the step below is 2.4 degrees.
  const Vec3 heading{v.x, 0, v.z};
  if (Length(heading) < kTurnMinSpeed) return;
  t.SetRotation(RotateTowards(t.rotation(), LookRotation(heading, kUp), angularSpeed * dt));
}

bool NavMeshAgent::SetDestination(Vec3 target) {
  if (!isActiveAndEnabled()) return false;
  if (NavCrowd* crowd = Crowd()) {
    if (!crowd->SetDestination(id_, target)) return false;
    destination_ = crowd->destination(id_);
    hasDestination_ = true;
    return true;
  }
  // No mesh yet: remembered, and asked for when the agent is placed.
  destination_ = target;
  hasDestination_ = true;
  return true;
}

Vec3 NavMeshAgent::destination() const { return destination_; }

void NavMeshAgent::setIsStopped(bool stopped) {
  stopped_ = stopped;
  if (NavCrowd* crowd = Crowd()) crowd->SetStopped(id_, stopped);
}

void NavMeshAgent::ResetPath() {
  hasDestination_ = false;
  if (NavCrowd* crowd = Crowd()) crowd->ResetPath(id_);
}

bool NavMeshAgent::Warp(Vec3 position) {
  if (NavCrowd* crowd = Crowd()) {
    // A refused warp leaves the transform untouched; without a crowd any position is accepted, and
    // Place later starts from it.
    if (!crowd->Warp(id_, position)) return false;
    transform().SetPosition(crowd->position(id_));
    return true;
  }
  transform().SetPosition(position);
  return true;
}

bool NavMeshAgent::pathPending() const {
  if (NavCrowd* crowd = Crowd()) return crowd->pathPending(id_);
  return hasDestination_;
}

// Outside a crowd this is the straight-line distance, not a path length: from (0,0,0) to (3,0,4)
// it gives 5.
float NavMeshAgent::remainingDistance() const {
  if (NavCrowd* crowd = Crowd()) return crowd->remainingDistance(id_);
  return hasDestination_ ? Distance(transform().position(), destination_) : 0.0f;
}

Vec3 NavMeshAgent::velocity() const {
  if (NavCrowd* crowd = Crowd()) return crowd->velocity(id_);
  return Vec3{0, 0, 0};
}

bool NavMeshAgent::isOnNavMesh() const {
  NavCrowd* crowd = Crowd();
  return crowd && crowd->onNavMesh(id_);
}

}  // namespace engine
