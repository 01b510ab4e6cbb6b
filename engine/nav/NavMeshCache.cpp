/*
 * Looks up built meshes by layout id, treating an entry with different settings as a miss, and
 * builds on a miss.
 */
#include "engine/nav/NavMeshCache.h"

namespace engine {

NavMeshCache& NavMeshCache::Shared() {
  static NavMeshCache cache;
  return cache;
}

std::shared_ptr<NavMesh> NavMeshCache::Find(std::string_view layoutId, const NavBuildSettings& settings) const {
  if (layoutId.empty()) return nullptr;
  auto it = entries_.find(layoutId);
  if (it == entries_.end() || !(it->second.settings == settings)) return nullptr;
  return it->second.mesh;
}

NavBuildResult NavMeshCache::GetOrBuild(std::string_view layoutId, const NavGeometry& geometry,
                                        const NavBuildSettings& settings) {
  // A hit never looks at `geometry`, so after a layout's geometry changes its entry must be
  // removed or replaced first.
  if (auto mesh = Find(layoutId, settings)) return NavBuildResult{mesh, {}};
  ++buildCount_;
  NavBuildResult result = NavMeshBuilder::Build(geometry, settings);
  // This also replaces an entry built with other settings; holders of the old mesh keep it alive
  // through their own shared_ptr.
  if (result.ok() && !layoutId.empty()) entries_.insert_or_assign(std::string(layoutId), Entry{settings, result.mesh});
  if (!result.ok() && !layoutId.empty()) result.error += " (layout \"" + std::string(layoutId) + "\")";
  return result;
}

void NavMeshCache::Insert(std::string_view layoutId, const NavBuildSettings& settings, std::shared_ptr<NavMesh> mesh) {
  if (layoutId.empty() || !mesh) return;
  entries_.insert_or_assign(std::string(layoutId), Entry{settings, std::move(mesh)});
}

void NavMeshCache::Remove(std::string_view layoutId) {
  auto it = entries_.find(layoutId);
  // Found first, then erased by iterator, because map::erase by string_view key needs C++23.
  if (it != entries_.end()) entries_.erase(it);
}

void NavMeshCache::Clear() { entries_.clear(); }

}  // namespace engine
