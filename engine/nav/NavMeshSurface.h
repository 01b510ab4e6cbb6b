#pragma once
// The navigation mesh of a level layout. It collects the level geometry of its object and the
// object's children (active, enabled components only):
//   - BoxCollider and MeshCollider of the physics layer that are static (no enabled Rigidbody on them
//     or above them) and not triggers; spheres and capsules (characters, props) are never level;
//   - NavMeshSource boxes, for geometry that has no collider.
// The object's layer sorts each piece: obstacleLayers first (never walked on or through, its footprint
// cut out of the floor), then walkableLayers (floor wherever it faces up and is flat enough);
// anything else is left out. Mesh collider triangles count as facing up whichever way they are wound
// (collision meshes carry no facing).
//
// The mesh is taken from the run's cache under `layoutId`, else loaded with Detour from the layout's
// baked file (NavMeshFile, when it was baked from the same geometry and settings), else built with
// Recast (reported once a run: a missing baked file as information, a stale or broken one as a
// warning), and given to NavSystem, whose agents then walk on it. Built when the scene has loaded,
// or on the surface's first frame when it came later (a layout placed by code), or whenever
// BuildNavMesh is called.
//
// A broken layout (no floor, bad settings) is logged with the surface's object path and leaves the
// scene without a mesh: agents then stand still.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavGeometry.h"
#include "engine/physics/LayerMask.h"

namespace engine {

class NavMesh;

class NavMeshSurface : public Component {
 public:
  // ---- designer fields ----
  std::string layoutId;                              // cache key; empty: built every time, never cached
  LayerMask walkableLayers = LayerMask::Everything;  // layers whose geometry is floor
  LayerMask obstacleLayers = 0;                      // layers whose geometry blocks (wins over floor)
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
  // The geometry the build would read.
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
