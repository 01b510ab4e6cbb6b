#pragma once
// The navigation mesh of a level layout: collects the NavMeshSource boxes of its object and the
// object's children (active ones only), sorts them into floor and obstacles by layer, builds the mesh
// with Recast (or takes it from the run's cache under `layoutId`) and gives it to NavSystem, whose
// agents then walk on it. Built when the scene has loaded, or on the surface's first frame when it
// came later (a layout placed by code), or whenever BuildNavMesh is called.
//
// A broken layout (no floor, bad settings) is logged with the surface's object path and leaves the
// scene without a mesh: agents then stand still.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavGeometry.h"

namespace engine {

class NavMesh;

class NavMeshSurface : public Component {
 public:
  // ---- designer fields ----
  std::string layoutId;                     // cache key; empty: built every time, never cached
  std::vector<std::string> walkableLayers;  // layer names whose boxes are floor; empty: every layer
  std::vector<std::string> obstacleLayers;  // layer names whose boxes are obstacles (wins over floor)
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.0f;
  float cellSize = 0.2f;
  float cellHeight = 0.1f;
  bool buildOnLoad = true;

  // ---- building ----
  // Builds (or fetches) the mesh and hands it to NavSystem. False, with the reason logged, on failure.
  bool BuildNavMesh();
  // The geometry the build would read (floor boxes and obstacle boxes of the sources).
  void CollectGeometry(NavGeometry& out) const;
  NavBuildSettings Settings() const;
  const std::shared_ptr<NavMesh>& navMesh() const { return mesh_; }
  const std::string& lastError() const { return lastError_; }
  // Built or failed once already (the automatic builds do not try again).
  bool buildAttempted() const { return attempted_; }

  // ---- hooks ----
  void Start() override;

 private:
  std::shared_ptr<NavMesh> mesh_;
  std::string lastError_;
  bool attempted_ = false;  // built or failed once; Start does not try again
};

}  // namespace engine
