/*
 * Builds and saves a navigation mesh file for each layout surface that has an id, or tests whether
 * the saved files still load. Both operations share one walk over the layout prefabs, and both
 * derive the file's key from freshly collected geometry and the surface's settings, so saving and
 * loading must keep computing it alike.
 */
#include "tools/NavMeshBake.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshFile.h"
#include "engine/nav/NavMeshSurface.h"

namespace farshot {

namespace {

// The layout prefabs, by resource path, in name order.
std::vector<std::string> LayoutPaths() {
  namespace fs = std::filesystem;
  std::vector<std::string> out;
  std::error_code ec;
  // With an error code, a missing folder yields an empty walk instead of an exception. Directory
  // order is unspecified, hence the sort.
  for (const auto& e : fs::directory_iterator(fs::path(engine::Resources::ContentDir()) / "Resources" / "Levels", ec))
    if (e.is_regular_file() && e.path().extension() == ".json") out.push_back("Levels/" + e.path().stem().string());
  std::sort(out.begin(), out.end());
  return out;
}

// Places each layout at the origin as the raid does, calls `fn` on each of its surfaces with a layout
// id, then takes the layout away again.
template <class Fn>
void ForEachSurface(Fn&& fn) {
  for (const std::string& path : LayoutPaths()) {
    auto prefab = std::dynamic_pointer_cast<engine::Prefab>(engine::Resources::LoadAsset(path));
    if (!prefab) continue;
    engine::GameObject* layout = engine::Prefab::Instantiate(*prefab, engine::Vec3(0.0f), engine::Quat(1, 0, 0, 0));
    if (!layout) continue;
    layout->transform().SetLocalScale(engine::Vec3(1.0f));
    std::vector<engine::NavMeshSurface*> surfaces;
    layout->GetComponentsInChildren(surfaces);
    for (engine::NavMeshSurface* s : surfaces)
      if (!s->layoutId.empty()) fn(*s);
    // Removed at once, so the next layout does not share the origin with this one. The surfaces go
    // with it, so fn must not keep a reference.
    engine::Engine::Get().DestroyImmediate(layout);
  }
}

}  // namespace

std::vector<NavMeshBakeLine> NavMeshBake::BakeLayouts() {
  std::vector<NavMeshBakeLine> lines;
  ForEachSurface([&lines](const engine::NavMeshSurface& s) {
    NavMeshBakeLine line;
    line.layoutId = s.layoutId;
    engine::NavGeometry geometry;
    s.CollectGeometry(geometry);
    const engine::NavBuildSettings settings = s.Settings();
    engine::NavBuildResult built = engine::NavMeshBuilder::Build(geometry, settings);
    const auto file = engine::NavMeshFile::PathFor(s.layoutId);
    line.file = file.string();
    // A failed build is not saved, and a failed save puts its reason in line.error; polygons is
    // set only after a successful save.
    if (!built.ok())
      line.error = built.error;
    else if (engine::NavMeshFile::Save(*built.mesh, engine::NavMeshFile::Key(geometry, settings), file, line.error))
      line.polygons = built.mesh->polygonCount();
    lines.push_back(std::move(line));
  });
  return lines;
}

// Each stale entry reads as the layout id, a colon and the load error. With no surfaces to test,
// the result is true.
bool NavMeshBake::LayoutsUpToDate(std::vector<std::string>& stale) {
  stale.clear();
  ForEachSurface([&stale](const engine::NavMeshSurface& s) {
    engine::NavGeometry geometry;
    s.CollectGeometry(geometry);
    const engine::NavBuildSettings settings = s.Settings();
    auto loaded = engine::NavMeshFile::Load(engine::NavMeshFile::PathFor(s.layoutId),
                                            engine::NavMeshFile::Key(geometry, settings), settings);
    if (!loaded.mesh) stale.push_back(s.layoutId + ": " + loaded.error);
  });
  return stale.empty();
}

}  // namespace farshot
