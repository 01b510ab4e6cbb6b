#pragma once
// Builds a Detour navigation mesh from level geometry with Recast (one tile covering the geometry's
// bounds). The build is synchronous and allocates; it runs when a level has loaded, never per frame.
//
// Does not: stream tiles, carve moving obstacles, or keep the input geometry.
#include <memory>
#include <string>

#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavGeometry.h"

namespace engine {

class NavMesh;

struct NavBuildResult {
  std::shared_ptr<NavMesh> mesh;  // null when the build failed
  std::string error;              // what went wrong, when it failed

  bool ok() const { return mesh != nullptr; }
};

class NavMeshBuilder {
 public:
  // Largest grid side in cells; a bigger area needs a coarser cell size (or tiles, which we do not build).
  static constexpr int kMaxGridCells = 2048;

  static NavBuildResult Build(const NavGeometry& geometry, const NavBuildSettings& settings = {});
};

}  // namespace engine
