#pragma once
// A navigation mesh baked ahead of time: Detour's tile data written to a file with the key of what it
// was built from, so that a level loads its mesh instead of running Recast at load.
//
// The key is a 64-bit hash of the collected level geometry and the build settings: any change to a
// layout's floor, obstacles or the agent makes the file stale. A stale, missing or broken file is
// never used; the caller builds with Recast instead.
//
// Baked files of a layout live in the content folder as Resources/NavMeshes/<layoutId>.navmesh.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavGeometry.h"

namespace engine {

class NavMesh;

class NavMeshFile {
 public:
  enum class Status { Loaded, Missing, Stale, Broken };
  struct LoadResult {
    std::shared_ptr<NavMesh> mesh;  // set when Loaded
    Status status = Status::Missing;
    std::string error;  // why it was not loaded
  };

  // What a mesh built from `geometry` with `settings` is keyed by.
  static uint64_t Key(const NavGeometry& geometry, const NavBuildSettings& settings);
  // The baked file of a layout in the current content folder.
  static std::filesystem::path PathFor(std::string_view layoutId);

  static bool Save(const NavMesh& mesh, uint64_t key, const std::filesystem::path& file, std::string& error);
  // Reads the file and hands its tile data to Detour, when its key is `key`.
  static LoadResult Load(const std::filesystem::path& file, uint64_t key, const NavBuildSettings& settings);
};

}  // namespace engine
