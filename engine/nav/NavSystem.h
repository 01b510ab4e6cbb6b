#pragma once
// The navigation layer's place in the frame loop: it owns the scene's navigation mesh and the crowd
// on it, knows every enabled NavMeshAgent, and once per frame (in the animation pass, after the Update
// hooks and timed routines, before LateUpdate) hands the agents' designer values to the crowd, steps it
// by the frame's scaled time, and moves the agents' transforms. Game code sets destinations in its
// Update hooks and routines and sees the result from LateUpdate on.
//
// When a scene has loaded it builds the mesh of every NavMeshSurface in it (from the navigation mesh
// cache when the layout was built before); the last surface built gives the scene its mesh. When a
// scene unloads the mesh and crowd go with it.
//
// The engine's Runtime makes the one system (before the animation system: both work in the animation
// pass, and animators should see this frame's positions); Get() reaches it, null while none exists.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavMeshAgent;

class NavSystem : public EngineSystem {
 public:
  NavSystem();
  ~NavSystem() override;
  NavSystem(const NavSystem&) = delete;
  NavSystem& operator=(const NavSystem&) = delete;
  static NavSystem* Get();

  // ---- the scene's mesh ----
  // Replaces the mesh and makes a fresh crowd on it (null: no mesh); every enabled agent is placed
  // again where its object stands, keeping its destination.
  void SetMesh(std::shared_ptr<NavMesh> mesh);
  const std::shared_ptr<NavMesh>& mesh() const { return mesh_; }
  NavCrowd* crowd() const { return crowd_.get(); }
  uint32_t crowdEpoch() const { return epoch_; }
  // Capacity of the crowds made from now on.
  void SetCrowdSettings(const NavCrowdSettings& settings) { crowdSettings_ = settings; }

  // ---- agents (NavMeshAgent's enable and disable hooks) ----
  void Register(NavMeshAgent* agent);
  void Unregister(NavMeshAgent* agent);
  int agentCount() const { return static_cast<int>(agents_.size()); }

  // ---- frame loop ----
  void Animate() override;
  void OnSceneLoaded(int buildIndex) override;
  void OnSceneUnloading() override;

 private:
  std::shared_ptr<NavMesh> mesh_;
  std::unique_ptr<NavCrowd> crowd_;
  NavCrowdSettings crowdSettings_;
  uint32_t epoch_ = 1;
  std::vector<Ref<NavMeshAgent>> agents_;
};

}  // namespace engine
