#pragma once
// A navigation agent: walks its object over the scene's navigation mesh to a destination, on the
// shared crowd of NavSystem (paths and avoidance from Detour). Every frame, in scaled time, NavSystem
// steps the crowd and writes the agent's world position into its transform, and, when updateRotation
// is set, turns the object toward its velocity by at most angularSpeed degrees a second. At time
// scale 0 nothing moves.
//
// The transform follows the agent, not the other way round: move the object with Warp, not by writing
// its position. The designer fields may be changed at any time; the crowd takes them each frame.
// Disabling the component takes the agent off the mesh and forgets its path; enabling it places it
// again where its object stands.
//
// Before the scene has a mesh the agent keeps its destination and reports it pending; it is placed,
// and sets off, when the mesh arrives.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavCrowd.h"

namespace engine {

class NavMeshAgent : public Component {
 public:
  // ---- designer fields ----
  float speed = 3.5f;             // m/s
  float acceleration = 8.0f;      // m/s², also the braking rate
  float angularSpeed = 120.0f;    // degrees/s
  float stoppingDistance = 0.0f;  // brakes once the rest of the path is no longer than this
  float radius = 0.5f;
  float height = 2.0f;
  bool updateRotation = true;  // turn the object toward its velocity

  // ---- movement ----
  // False when the agent is switched off or nothing of the mesh is near the target.
  bool SetDestination(Vec3 target);
  Vec3 destination() const;  // the mesh point aimed for (the target itself before there is a mesh)
  bool isStopped() const { return stopped_; }
  void setIsStopped(bool stopped);
  void ResetPath();
  // Puts the agent (and its object) at the mesh point nearest `position`, keeping its destination.
  bool Warp(Vec3 position);

  // ---- state ----
  bool pathPending() const;
  float remainingDistance() const;
  Vec3 velocity() const;
  bool hasPath() const { return hasDestination_; }
  bool isOnNavMesh() const;

  // ---- hooks ----
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavSystem;
  NavAgentParams Params() const;
  // The crowd this agent stands in, or null when it is not placed (no mesh, or switched off).
  NavCrowd* Crowd() const;
  // Called by NavSystem: into the current crowd at the object's position, with the wanted path.
  void Place(NavCrowd& crowd, uint32_t epoch);
  // Called by NavSystem after each step: the transform follows the agent.
  void Follow(NavCrowd& crowd, float dt);

  NavAgentId id_;
  uint32_t epoch_ = 0;  // the crowd generation id_ belongs to
  NavAgentParams applied_;
  Vec3 destination_{0, 0, 0};
  bool hasDestination_ = false;
  bool stopped_ = false;
};

}  // namespace engine
