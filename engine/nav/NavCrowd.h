#pragma once
// Agents that walk a navigation mesh together, on DetourCrowd: Detour plans their paths (a few A*
// iterations per step, so a new destination is "pending" for a frame or more), steers them along the
// path corners, and keeps them out of each other's way (velocity-sampling avoidance and separation).
//
// Agents are named by NavAgentId, a slot plus a generation: an id whose agent was removed (or whose
// crowd slot was reused) reads as gone, so a stale id never touches another agent.
// Capacity is fixed when the crowd is made; Step allocates nothing.
//
// Does not: move transforms (NavMeshAgent does), traverse off-mesh links, or plan in 3D beyond the mesh.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"

class dtCrowd;

namespace engine {

struct NavAgentId {
  int slot = -1;
  uint32_t generation = 0;

  bool operator==(const NavAgentId&) const = default;
};

struct NavAgentParams {
  float radius = 0.5f;
  float height = 2.0f;
  float speed = 3.5f;             // top speed, m/s
  float acceleration = 8.0f;      // m/s², also the braking rate
  float stoppingDistance = 0.0f;  // brakes once the rest of its path is no longer than this
  bool avoidance = true;          // steer around other agents

  bool operator==(const NavAgentParams&) const = default;
};

struct NavCrowdSettings {
  int maxAgents = 256;
  float maxAgentRadius = 1.0f;  // sizes Detour's neighbour grid; larger agents still work, less precisely
};

class NavCrowd {
 public:
  explicit NavCrowd(std::shared_ptr<NavMesh> mesh, const NavCrowdSettings& settings = {});
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  // agents
  // Places an agent on the mesh point nearest `position`. An invalid id (slot -1) when the crowd is full.
  // An agent placed off the mesh exists but stands still (onNavMesh() is false) until warped onto it.
  NavAgentId AddAgent(Vec3 position, const NavAgentParams& params);
  void RemoveAgent(NavAgentId id);
  bool Contains(NavAgentId id) const;
  int agentCount() const { return agentCount_; }
  int capacity() const { return static_cast<int>(slots_.size()); }
  bool SetParams(NavAgentId id, const NavAgentParams& params);
  const NavAgentParams* params(NavAgentId id) const;
  // Moves the agent to the mesh point nearest `position` at once, with no velocity, keeping its
  // destination. False when nothing of the mesh is near.
  bool Warp(NavAgentId id, Vec3 position);

  // movement
  // Asks for a path to the mesh point nearest `target`. False (and the old destination kept) when no
  // mesh is near the target or the id is gone.
  bool SetDestination(NavAgentId id, Vec3 target);
  // Forgets the destination; the agent brakes to a stop.
  void ResetPath(NavAgentId id);
  // A stopped agent brakes and stands, keeping its path; unstopped it walks on.
  void SetStopped(NavAgentId id, bool stopped);
  // Advances every agent by dt seconds of game time. dt <= 0 changes nothing at all (no planning,
  // no pushing apart), so a paused game stands still.
  void Step(float dt);

  // reading (a gone id reads as zero / false)
  Vec3 position(NavAgentId id) const;
  Vec3 velocity(NavAgentId id) const;
  Vec3 destination(NavAgentId id) const;  // the mesh point asked for
  bool hasDestination(NavAgentId id) const;
  bool isStopped(NavAgentId id) const;
  bool onNavMesh(NavAgentId id) const;
  // A destination was set and its path is still being planned.
  bool pathPending(NavAgentId id) const;
  // The path ends short of the destination (it cannot be reached).
  bool pathPartial(NavAgentId id) const;
  // Length of the rest of the path; 0 without a destination; while the path is pending, the straight
  // distance to the destination (its least possible length).
  float remainingDistance(NavAgentId id) const;

  NavMesh& mesh() const { return *mesh_; }

 private:
  struct Slot {
    int agent = -1;  // Detour's agent index, -1 when the slot is free
    uint32_t generation = 1;
    NavAgentParams params;
    Vec3 destination{0, 0, 0};
    bool hasDestination = false;
    bool stopped = false;
    bool braking = false;  // inside the stopping distance
  };
  struct CrowdDeleter {
    void operator()(dtCrowd* c) const;
  };

  const Slot* Find(NavAgentId id) const;
  Slot* Find(NavAgentId id);
  void Apply(Slot& slot);  // pushes the slot's params (speed 0 when stopped or braking) to Detour
  float CornerDistance(const Slot& slot, bool& reachesEnd) const;

  std::shared_ptr<NavMesh> mesh_;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
  std::vector<Slot> slots_;
  int agentCount_ = 0;
  // scratch for remainingDistance, sized up front
  mutable std::vector<Vec3> straight_;
};

}  // namespace engine
