#include "engine/nav/NavMeshSurface.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavSystem.h"

namespace engine {

namespace {

// The mask of the named layers; an unknown name is reported (and adds nothing).
uint32_t Mask(const std::vector<std::string>& names, const NavMeshSurface& s, const char* field) {
  uint32_t mask = 0;
  for (const std::string& n : names) {
    const int layer = LayerNames::NameToLayer(n);
    if (layer < 0) {
      Log::Warning("NavMeshSurface at " + s.transform().Path() + ": " + field + ": no layer named \"" + n + "\"");
      continue;
    }
    mask |= 1u << layer;
  }
  return mask;
}

}  // namespace

NavBuildSettings NavMeshSurface::Settings() const {
  NavBuildSettings s;
  s.agentRadius = agentRadius;
  s.agentHeight = agentHeight;
  s.agentMaxClimb = agentMaxClimb;
  s.agentMaxSlope = agentMaxSlope;
  s.cellSize = cellSize;
  s.cellHeight = cellHeight;
  return s;
}

void NavMeshSurface::CollectGeometry(NavGeometry& out) const {
  const uint32_t walkable = walkableLayers.empty() ? ~0u : Mask(walkableLayers, *this, "walkableLayers");
  const uint32_t obstacle = Mask(obstacleLayers, *this, "obstacleLayers");
  std::vector<NavMeshSource*> sources;
  gameObject().GetComponentsInChildren<NavMeshSource>(sources);
  for (NavMeshSource* src : sources) {
    if (!src->enabled()) continue;
    const int layer = src->gameObject().layer();
    const uint32_t bit = layer >= 0 && layer < 32 ? 1u << layer : 0u;
    if (obstacle & bit)
      out.AddObstacleBox(src->WorldBox());
    else if (walkable & bit)
      out.AddWalkableBox(src->WorldBox());
  }
}

bool NavMeshSurface::BuildNavMesh() {
  attempted_ = true;
  lastError_.clear();
  const NavBuildSettings settings = Settings();
  NavBuildResult result;
  if (auto cached = NavMeshCache::Shared().Find(layoutId, settings)) {
    result.mesh = std::move(cached);
  } else {
    NavGeometry geometry;
    CollectGeometry(geometry);
    result = NavMeshCache::Shared().GetOrBuild(layoutId, geometry, settings);
  }
  if (!result.ok()) {
    lastError_ = result.error;
    Log::Error("NavMeshSurface at " + transform().Path() + ": " + result.error);
    return false;
  }
  mesh_ = result.mesh;
  NavSystem::Get().SetMesh(mesh_);
  return true;
}

void NavMeshSurface::Start() {
  if (buildOnLoad && !attempted_) BuildNavMesh();
}

}  // namespace engine
