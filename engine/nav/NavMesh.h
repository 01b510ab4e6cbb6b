#pragma once
// A built navigation mesh and the queries on it: nearest point, sampled position, path corners, and a
// ray cast along the surface. Queries use one Detour query object owned by the mesh, so they are for the
// frame loop's thread only, and they allocate nothing.
//
// Made by NavMeshBuilder; shared (std::shared_ptr) by the mesh cache, crowds and whoever queries it, so
// it lives as long as its last user.
#include <array>
#include <memory>
#include <span>

#include "engine/core/Math.h"
#include "engine/nav/NavBuildSettings.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

// Polygon flag that every walkable polygon carries (Detour's default filter rejects flag-less polygons).
inline constexpr unsigned short kNavFlagWalk = 0x01;

struct NavHit {
  Vec3 position{0, 0, 0};  // the point found (on the mesh)
  Vec3 normal{0, 0, 0};    // for a ray cast: the normal of the edge that stopped it
  float distance = 0;      // from the query's start point
};

enum class NavPathStatus {
  Complete,  // the path reaches the end point
  Partial,   // the end cannot be reached; the path ends at the nearest reachable point
  Invalid,   // no path (start or end is off the mesh)
};

// Corner points of a path, start and end included; a fixed array, so a caller keeps one and reuses it.
struct NavPath {
  static constexpr int kMaxCorners = 128;

  std::array<Vec3, kMaxCorners> corners{};
  int cornerCount = 0;
  NavPathStatus status = NavPathStatus::Invalid;

  std::span<const Vec3> points() const { return {corners.data(), static_cast<size_t>(cornerCount)}; }
  float Length() const;
};

class NavMesh {
 public:
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // sampling
  // The point of the mesh nearest to `source` inside the box `source ± halfExtents`.
  bool NearestPoint(Vec3 source, Vec3 halfExtents, Vec3& nearest);
  // The point of the mesh nearest to `source`, if it lies within `maxDistance` of it.
  bool SamplePosition(Vec3 source, float maxDistance, NavHit& hit);

  // paths
  // Corner points from `from` to `to`, both first snapped to the mesh (within searchExtents()).
  // Returns false when there is no path at all (status Invalid); a partial path returns true.
  bool FindPath(Vec3 from, Vec3 to, NavPath& path);

  // ray cast along the surface
  // Walks the mesh from `from` (snapped to the mesh) straight toward `to` (height ignored). Returns true
  // when an edge of the mesh stops it before `to`; `hit` is where it stopped, or `to` projected on the
  // mesh when nothing was in the way. False with a zero hit when `from` is off the mesh.
  bool Raycast(Vec3 from, Vec3 to, NavHit& hit);

  // description
  const NavBuildSettings& settings() const { return settings_; }
  Vec3 boundsMin() const { return boundsMin_; }
  Vec3 boundsMax() const { return boundsMax_; }
  int polygonCount() const;
  // How far around a point the queries look for the mesh when snapping it.
  Vec3 searchExtents() const;

  // for the crowd (engine/nav internals)
  dtNavMesh* detour() const { return mesh_.get(); }
  const dtQueryFilter& filter() const { return *filter_; }

 private:
  friend class NavMeshBuilder;
  friend class NavMeshFile;
  NavMesh(dtNavMesh* mesh, const NavBuildSettings& settings, Vec3 boundsMin, Vec3 boundsMax);
  bool FindPoly(Vec3 point, Vec3 halfExtents, unsigned int& ref, Vec3& nearest) const;

  static constexpr int kMaxPolys = 256;
  struct MeshDeleter {
    void operator()(dtNavMesh* m) const;
  };
  struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const;
  };

  std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
  std::unique_ptr<dtQueryFilter> filter_;
  NavBuildSettings settings_;
  Vec3 boundsMin_, boundsMax_;
  // scratch for one query at a time, sized up front
  std::array<unsigned int, kMaxPolys> polys_{};
  std::array<unsigned int, NavPath::kMaxCorners> cornerPolys_{};
  std::array<unsigned char, NavPath::kMaxCorners> cornerFlags_{};
};

}  // namespace engine
