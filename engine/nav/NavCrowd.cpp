/*
 * Wraps a dtCrowd behind ids that are checked against a slot's generation. AddAgent ties a free
 * slot to a Detour agent index, and the other calls turn an id back into its slot through Find,
 * which also fails when the crowd could not be set up. The slot keeps the caller's wishes:
 * parameters, snapped destination, and the stopped and braking flags that become a top speed of 0.
 * Step runs Detour first and then decides braking from the resulting corners, so a change acts on
 * the following step. Readers take position, velocity and path state from Detour's agent.
 */
#include "engine/nav/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Both the size of straight_ and the limit given to findStraightPath; a limit above the size would
// let Detour write past the vector.
constexpr int kMaxStraightCorners = 256;

Vec3 V(const float* p) { return {p[0], p[1], p[2]}; }

// While this holds, the agent's corners do not yet lead to the requested target, so callers must
// not measure along them.
bool Pending(const dtCrowdAgent& ag) {
  return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Speed comes separately from p so that a standing agent can be given 0 while its slot still
// remembers the real top speed.
dtCrowdAgentParams ToDetour(const NavAgentParams& p, float speed) {
  dtCrowdAgentParams d{};
  d.radius = std::max(0.0f, p.radius);
  d.height = std::max(0.01f, p.height);
  d.maxAcceleration = std::max(0.0f, p.acceleration);
  d.maxSpeed = std::max(0.0f, speed);
  // Both ranges scale with the radius but have a floor for small agents: radius 0.5 gives 6 and
  // 15, while radius 0.1 gives 2 and 5 instead of 1.2 and 3.
  d.collisionQueryRange = std::max(d.radius * 12.0f, 2.0f);
  d.pathOptimizationRange = std::max(d.radius * 30.0f, 5.0f);
  d.separationWeight = 2.0f;
  d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  if (p.avoidance) d.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  // Index 0, here and for the filter below, selects the entries the constructor configures.
  d.obstacleAvoidanceType = 0;
  d.queryFilterType = 0;
  d.userData = nullptr;
  return d;
}

}  // namespace

void NavCrowd::CrowdDeleter::operator()(dtCrowd* c) const { dtFreeCrowd(c); }

NavCrowd::NavCrowd(std::shared_ptr<NavMesh> mesh, const NavCrowdSettings& settings)
    : mesh_(std::move(mesh)), crowd_(dtAllocCrowd()), straight_(kMaxStraightCorners) {
  const int maxAgents = std::max(1, settings.maxAgents);
  // Sized once, before the crowd is checked, so capacity() holds even if setup fails and Slot
  // pointers are not moved by a later growth.
  slots_.resize(static_cast<size_t>(maxAgents));
  if (!mesh_ || !crowd_ || !crowd_->init(maxAgents, std::max(0.1f, settings.maxAgentRadius), mesh_->detour())) {
    crowd_.reset();  // every call below then does nothing
    return;
  }
  // Warp and SetDestination search with this same filter, so they snap to polygons the agents may
  // walk on.
  crowd_->getEditableFilter(0)->setIncludeFlags(kNavFlagWalk);
  crowd_->getEditableFilter(0)->setExcludeFlags(0);
  // Adaptive velocity sampling, 22 samples an agent: good enough for soldiers on a phone.
  dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
  avoid.velBias = 0.5f;
  avoid.adaptiveDivs = 5;
  avoid.adaptiveRings = 2;
  avoid.adaptiveDepth = 2;
  crowd_->setObstacleAvoidanceParams(0, &avoid);
}

NavCrowd::~NavCrowd() = default;

// ---- agents

const NavCrowd::Slot* NavCrowd::Find(NavAgentId id) const {
  // A default id fails here by its slot of -1. Generations start at 1, so its generation of 0 does
  // not match a fresh slot either.
  if (!crowd_ || id.slot < 0 || id.slot >= static_cast<int>(slots_.size())) return nullptr;
  const Slot& s = slots_[static_cast<size_t>(id.slot)];
  return s.agent >= 0 && s.generation == id.generation ? &s : nullptr;
}

NavCrowd::Slot* NavCrowd::Find(NavAgentId id) {
  return const_cast<Slot*>(static_cast<const NavCrowd*>(this)->Find(id));
}

NavAgentId NavCrowd::AddAgent(Vec3 position, const NavAgentParams& params) {
  if (!crowd_) return {};
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    // The first free slot is taken, so a removed agent's slot is soon reused; the generation is
    // what tells the two apart.
    if (s.agent >= 0) continue;
    const dtCrowdAgentParams d = ToDetour(params, params.speed);
    const int agent = crowd_->addAgent(&position.x, &d);
    if (agent < 0) return {};
    // Resets destination, stopped and braking left by the previous occupant, but carries the
    // generation over so that older ids stay invalid.
    s = Slot{agent, s.generation, params};
    ++agentCount_;
    return NavAgentId{static_cast<int>(i), s.generation};
  }
  return {};
}

void NavCrowd::RemoveAgent(NavAgentId id) {
  Slot* s = Find(id);
  if (!s) return;
  crowd_->removeAgent(s->agent);
  s->agent = -1;
  ++s->generation;  // every id of the old agent now reads as gone
  --agentCount_;
}

bool NavCrowd::Contains(NavAgentId id) const { return Find(id) != nullptr; }

// Has to follow any change to params, stopped or braking, since Detour works from its own copy of
// the parameters.
void NavCrowd::Apply(Slot& s) {
  const float speed = s.stopped || s.braking ? 0.0f : s.params.speed;
  const dtCrowdAgentParams d = ToDetour(s.params, speed);
  crowd_->updateAgentParameters(s.agent, &d);
}

bool NavCrowd::SetParams(NavAgentId id, const NavAgentParams& params) {
  Slot* s = Find(id);
  if (!s) return false;
  s->params = params;
  Apply(*s);
  return true;
}

const NavAgentParams* NavCrowd::params(NavAgentId id) const {
  const Slot* s = Find(id);
  return s ? &s->params : nullptr;
}

// The mesh point is looked up before anything is removed, so a warp to a place with no mesh nearby
// leaves the agent as it was.
bool NavCrowd::Warp(NavAgentId id, Vec3 position) {
  Slot* s = Find(id);
  if (!s) return false;
  Vec3 onMesh;
  dtPolyRef ref = 0;
  const Vec3 ext = mesh_->searchExtents();
  // Finding nothing in the box still counts as success in Detour, with a ref of 0, so both must be
  // tested.
  if (dtStatusFailed(
          crowd_->getNavMeshQuery()->findNearestPoly(&position.x, &ext.x, crowd_->getFilter(0), &ref, &onMesh.x)) ||
      ref == 0)
    return false;
  // Detour has no teleport: the agent is placed again, which also clears its velocity and path.
  crowd_->removeAgent(s->agent);
  const float speed = s->stopped || s->braking ? 0.0f : s->params.speed;
  const dtCrowdAgentParams d = ToDetour(s->params, speed);
  s->agent = crowd_->addAgent(&onMesh.x, &d);  // Detour's index just freed is free again
  // The agent is already out of the crowd here, so the slot is retired just as RemoveAgent does it
  // and the caller's id reads as gone.
  if (s->agent < 0) {
    ++s->generation;
    --agentCount_;
    return false;
  }
  // The re-added agent has no target, so the kept destination is requested anew and its path is
  // pending again.
  if (s->hasDestination) {
    dtPolyRef target = 0;
    Vec3 p;
    if (dtStatusSucceed(crowd_->getNavMeshQuery()->findNearestPoly(&s->destination.x, &ext.x, crowd_->getFilter(0),
                                                                   &target, &p.x)) &&
        target != 0)
      crowd_->requestMoveTarget(s->agent, target, &p.x);
  }
  return true;
}

// ---- movement

bool NavCrowd::SetDestination(NavAgentId id, Vec3 target) {
  Slot* s = Find(id);
  if (!s) return false;
  dtPolyRef ref = 0;
  Vec3 p;
  const Vec3 ext = mesh_->searchExtents();
  if (dtStatusFailed(crowd_->getNavMeshQuery()->findNearestPoly(&target.x, &ext.x, crowd_->getFilter(0), &ref, &p.x)) ||
      ref == 0)
    return false;
  // The slot is written only after Detour accepts the request, which is what keeps the old
  // destination on failure.
  if (!crowd_->requestMoveTarget(s->agent, ref, &p.x)) return false;
  s->destination = p;
  s->hasDestination = true;
  // Gives the top speed back before the next update; otherwise an agent resting at its old goal
  // would spend that update at speed 0.
  if (s->braking) {
    s->braking = false;
    Apply(*s);
  }
  return true;
}

void NavCrowd::ResetPath(NavAgentId id) {
  Slot* s = Find(id);
  if (!s) return;
  crowd_->resetMoveTarget(s->agent);
  s->hasDestination = false;
  // Step skips agents without a destination, so a braking flag left set here would not be cleared
  // by it.
  s->braking = false;
  Apply(*s);
}

void NavCrowd::SetStopped(NavAgentId id, bool stopped) {
  Slot* s = Find(id);
  if (!s || s->stopped == stopped) return;
  s->stopped = stopped;
  Apply(*s);
}

void NavCrowd::Step(float dt) {
  // Written as a negated comparison so that a NaN dt is turned away too.
  if (!crowd_ || !(dt > 0)) return;
  crowd_->update(dt, nullptr);
  // Brake inside the stopping distance (Detour itself only slows down on the last couple of radii).
  for (Slot& s : slots_) {
    if (s.agent < 0 || !s.hasDestination || s.params.stoppingDistance <= 0) continue;
    const dtCrowdAgent& ag = *crowd_->getAgent(s.agent);
    bool reachesEnd = false;
    const float rest = Pending(ag) ? 0.0f : CornerDistance(s, reachesEnd);
    // With a stopping distance of 2, a final stretch of 1.5 brakes; if the agent is pushed back to
    // 3, the flag clears and it walks on. Corners that stop short of the end do not brake, however
    // near they are.
    const bool braking = !Pending(ag) && reachesEnd && rest <= s.params.stoppingDistance;
    // Parameters go to Detour only when the decision flips, not on each step.
    if (braking != s.braking) {
      s.braking = braking;
      Apply(s);
    }
  }
}

// ---- reading

Vec3 NavCrowd::position(NavAgentId id) const {
  const Slot* s = Find(id);
  return s ? V(crowd_->getAgent(s->agent)->npos) : Vec3{0, 0, 0};
}

Vec3 NavCrowd::velocity(NavAgentId id) const {
  const Slot* s = Find(id);
  return s ? V(crowd_->getAgent(s->agent)->vel) : Vec3{0, 0, 0};
}

Vec3 NavCrowd::destination(NavAgentId id) const {
  const Slot* s = Find(id);
  return s && s->hasDestination ? s->destination : Vec3{0, 0, 0};
}

bool NavCrowd::hasDestination(NavAgentId id) const {
  const Slot* s = Find(id);
  return s && s->hasDestination;
}

bool NavCrowd::isStopped(NavAgentId id) const {
  const Slot* s = Find(id);
  return s && s->stopped;
}

bool NavCrowd::onNavMesh(NavAgentId id) const {
  const Slot* s = Find(id);
  return s && crowd_->getAgent(s->agent)->state != DT_CROWDAGENT_STATE_INVALID;
}

bool NavCrowd::pathPending(NavAgentId id) const {
  const Slot* s = Find(id);
  return s && s->hasDestination && Pending(*crowd_->getAgent(s->agent));
}

bool NavCrowd::pathPartial(NavAgentId id) const {
  const Slot* s = Find(id);
  if (!s || !s->hasDestination) return false;
  const dtCrowdAgent& ag = *crowd_->getAgent(s->agent);
  // A request that failed outright counts as partial as well. A pending one does not, as its
  // outcome is still open.
  return ag.targetState == DT_CROWDAGENT_TARGET_FAILED || (!Pending(ag) && ag.partial);
}

// Sums the legs from the agent through its steering corners: from (0,0,0) by (3,0,0) to (3,0,4) is
// 3 + 4 = 7. Detour keeps only the next few corners, so reachesEnd tells whether the sum covers
// the whole path.
float NavCrowd::CornerDistance(const Slot& s, bool& reachesEnd) const {
  const dtCrowdAgent& ag = *crowd_->getAgent(s.agent);
  Vec3 at = V(ag.npos);
  if (ag.ncorners == 0) {
    // No corner left: the agent stands on its goal (corners that close are pruned).
    reachesEnd = ag.targetState == DT_CROWDAGENT_TARGET_VALID;
    return reachesEnd ? glm::length(V(ag.corridor.getTarget()) - at) : 0.0f;
  }
  float total = 0;
  for (int i = 0; i < ag.ncorners; ++i) {
    const Vec3 c = V(&ag.cornerVerts[i * 3]);
    total += glm::length(c - at);
    at = c;
  }
  reachesEnd = (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
  return total;
}

// Tries the cheap corner sum first and straightens the corridor only when that falls short. It
// writes the shared straight_ buffer although it is const, so calls on one crowd must not overlap.
float NavCrowd::remainingDistance(NavAgentId id) const {
  const Slot* s = Find(id);
  if (!s || !s->hasDestination) return 0.0f;
  const dtCrowdAgent& ag = *crowd_->getAgent(s->agent);
  const Vec3 at = V(ag.npos);
  // Without a valid target and a walking agent there is no path to measure, so the direct distance
  // stands in, also after a failed request.
  if (ag.targetState != DT_CROWDAGENT_TARGET_VALID || ag.state != DT_CROWDAGENT_STATE_WALKING)
    return glm::length(s->destination - at);

  bool reachesEnd = false;
  const float near = CornerDistance(*s, reachesEnd);
  if (reachesEnd) return near;
  // The steering corners stop short of the end: straighten the whole corridor.
  int count = 0;
  const float* target = ag.corridor.getTarget();
  const dtStatus st =
      crowd_->getNavMeshQuery()->findStraightPath(ag.npos, target, ag.corridor.getPath(), ag.corridor.getPathCount(),
                                                  &straight_[0].x, nullptr, nullptr, &count, kMaxStraightCorners);
  if (dtStatusFailed(st) || count == 0) return near;
  float total = 0;
  // The first point is the agent's own position, so the legs start at index 1.
  for (int i = 1; i < count; ++i) total += glm::length(straight_[i] - straight_[i - 1]);
  return total;
}

}  // namespace engine
