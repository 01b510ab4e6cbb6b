#pragma once
// Built navigation meshes by layout id, for the length of a run: a layout loaded again (a retry, the
// next level on the same layout) reuses its mesh instead of building it again.
//
// The key is the layout id together with the build settings: the same id with other settings builds
// (and replaces) its entry. An empty id is never cached. Failed builds are not kept.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/nav/NavMeshBuilder.h"

namespace engine {

class NavMeshCache {
 public:
  // The run's cache.
  static NavMeshCache& Shared();

  // The cached mesh of `layoutId` built with `settings`, or null.
  std::shared_ptr<NavMesh> Find(std::string_view layoutId, const NavBuildSettings& settings) const;
  // The cached mesh if there is one, otherwise a fresh build (cached when it succeeds).
  NavBuildResult GetOrBuild(std::string_view layoutId, const NavGeometry& geometry, const NavBuildSettings& settings);

  // Keeps a mesh made elsewhere (a baked file) under `layoutId`; an empty id keeps nothing.
  void Insert(std::string_view layoutId, const NavBuildSettings& settings, std::shared_ptr<NavMesh> mesh);

  void Remove(std::string_view layoutId);
  void Clear();
  int size() const { return static_cast<int>(entries_.size()); }
  // How many builds this cache has run (tests and diagnostics).
  int buildCount() const { return buildCount_; }

 private:
  struct Entry {
    NavBuildSettings settings;
    std::shared_ptr<NavMesh> mesh;
  };
  std::map<std::string, Entry, std::less<>> entries_;
  int buildCount_ = 0;
};

}  // namespace engine
