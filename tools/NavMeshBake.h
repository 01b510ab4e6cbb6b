#pragma once
// The content step that bakes the raid layouts' navigation meshes: each layout prefab under
// Resources/Levels is placed as the game places it, the geometry of its NavMeshSurface collected, the
// mesh built with Recast and written with its key to Resources/NavMeshes/<layoutId>.navmesh, where
// the surface loads it at scene start. Run it (`cmake --build build --target bake-navmeshes`)
// whenever a layout or its surface settings change; the game builds a stale layout's mesh at load.
//
// Needs the engine layers and the game types set up, with the content folder to bake.
#include <string>
#include <vector>

namespace farshot {

struct NavMeshBakeLine {
  std::string layoutId;
  std::string file;  // written
  int polygons = 0;
  std::string error;  // empty when written
};

class NavMeshBake {
 public:
  // Bakes every layout under Resources/Levels of the current content folder.
  static std::vector<NavMeshBakeLine> BakeLayouts();
  // True when every layout's baked file exists and matches its geometry and settings.
  static bool LayoutsUpToDate(std::vector<std::string>& stale);
};

}  // namespace farshot
