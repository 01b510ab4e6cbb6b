/*
 * Answers point, path and ray queries on a finished Detour mesh. Each query first snaps its input
 * to a polygon through FindPoly, then runs Detour with the one shared filter, and reports failure
 * if nothing is near or the query object could not be set up. FindPath and Raycast write their
 * polygons into the same member buffer, so queries on one mesh must not overlap.
 */
#include "engine/nav/NavMesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace engine {

// FindPoly also hands its unsigned int reference to Detour as a dtPolyRef, which a build with
// 64-bit refs would break.
static_assert(sizeof(dtPolyRef) == sizeof(unsigned int), "scratch arrays hold 32-bit polygon refs");

namespace {
constexpr int kQueryNodes = 2048;  // A* node pool of the mesh's own query
}

// Adds up the legs between neighbouring corners; a path with no corner or just one has length 0.
float NavPath::Length() const {
  float total = 0;
  for (int i = 1; i < cornerCount; ++i) total += glm::length(corners[i] - corners[i - 1]);
  return total;
}

void NavMesh::MeshDeleter::operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }

// Takes ownership of the mesh, which MeshDeleter later frees.
NavMesh::NavMesh(dtNavMesh* mesh, const NavBuildSettings& settings, Vec3 boundsMin, Vec3 boundsMax)
    : mesh_(mesh),
      query_(dtAllocNavMeshQuery()),
      filter_(std::make_unique<dtQueryFilter>()),
      settings_(settings),
      boundsMin_(boundsMin),
      boundsMax_(boundsMax) {
  filter_->setIncludeFlags(kNavFlagWalk);
  filter_->setExcludeFlags(0);
  // A failed init leaves the query unusable; every query below then reports "not found".
  if (query_ && dtStatusFailed(query_->init(mesh_.get(), kQueryNodes))) query_.reset();
}

NavMesh::~NavMesh() = default;

int NavMesh::polygonCount() const {
  int count = 0;
  const dtNavMesh* m = mesh_.get();
  for (int i = 0; i < m->getMaxTiles(); ++i) {
    const dtMeshTile* tile = m->getTile(i);
    // Tile slots that hold no data have a null header and are skipped.
    if (tile && tile->header) count += tile->header->polyCount;
  }
  return count;
}

// Half extents for snapping, scaled to the agent but with a lower limit: radius 0.5 and height 2
// give 2 in each direction, while radius 0.2 gives 1 sideways rather than 0.8.
Vec3 NavMesh::searchExtents() const {
  const float r = std::max(settings_.agentRadius * 4.0f, 1.0f);
  return {r, std::max(settings_.agentHeight, 2.0f), r};
}

bool NavMesh::FindPoly(Vec3 point, Vec3 halfExtents, unsigned int& ref, Vec3& nearest) const {
  ref = 0;
  if (!query_) return false;
  const dtStatus st = query_->findNearestPoly(&point.x, &halfExtents.x, filter_.get(), &ref, &nearest.x);
  // Detour reports success with ref 0 when the box touches no polygon; nearest is meaningful only
  // if this returns true.
  return dtStatusSucceed(st) && ref != 0;
}

bool NavMesh::NearestPoint(Vec3 source, Vec3 halfExtents, Vec3& nearest) {
  unsigned int ref;
  Vec3 p;
  // Negative extents are accepted by their size, and the caller's nearest is left alone on
  // failure.
  if (!FindPoly(source, glm::abs(halfExtents), ref, p)) return false;
  nearest = p;
  return true;
}

bool NavMesh::SamplePosition(Vec3 source, float maxDistance, NavHit& hit) {
  // Rejects negative distances and NaN alike.
  if (!(maxDistance >= 0)) return false;
  unsigned int ref;
  Vec3 p;
  if (!FindPoly(source, Vec3(maxDistance), ref, p)) return false;
  const float d = glm::length(p - source);
  // The search covers a box, whose corners lie beyond the radius: with maxDistance 1, a point
  // offset by 0.9 in both x and z is about 1.27 away and is refused.
  if (d > maxDistance) return false;
  // The normal is a fixed up vector, not the slope of the floor there.
  hit = NavHit{p, Vec3{0, 1, 0}, d};
  return true;
}

// Returns true for a partial path too, so callers must read the status to know whether the goal is
// reached. Clearing the path first means a failure leaves it Invalid with no corners.
bool NavMesh::FindPath(Vec3 from, Vec3 to, NavPath& path) {
  path.cornerCount = 0;
  path.status = NavPathStatus::Invalid;
  unsigned int startRef, endRef;
  Vec3 start, end;
  if (!FindPoly(from, searchExtents(), startRef, start) || !FindPoly(to, searchExtents(), endRef, end)) return false;

  int polyCount = 0;
  const dtStatus st =
      query_->findPath(startRef, endRef, &start.x, &end.x, filter_.get(), polys_.data(), &polyCount, kMaxPolys);
  if (dtStatusFailed(st) || polyCount == 0) return false;

  // A partial path ends on the reachable polygon nearest to the goal: aim for the closest point on it.
  const bool partial =
      polys_[polyCount - 1] != endRef || dtStatusDetail(st, DT_PARTIAL_RESULT) || dtStatusDetail(st, DT_OUT_OF_NODES);
  Vec3 goal = end;
  // Without this the goal would lie outside the polygon list given to findStraightPath.
  if (polys_[polyCount - 1] != endRef) query_->closestPointOnPoly(polys_[polyCount - 1], &end.x, &goal.x, nullptr);

  int corners = 0;
  const dtStatus sst =
      query_->findStraightPath(&start.x, &goal.x, polys_.data(), polyCount, &path.corners[0].x, cornerFlags_.data(),
                               cornerPolys_.data(), &corners, NavPath::kMaxCorners);
  if (dtStatusFailed(sst) || corners == 0) return false;
  path.cornerCount = corners;
  // Too many corners for the array also means the path stops short of the goal.
  path.status = partial || dtStatusDetail(sst, DT_BUFFER_TOO_SMALL) ? NavPathStatus::Partial : NavPathStatus::Complete;
  return true;
}

// True means the ray was blocked. False covers both a clear way and a start with no mesh nearby;
// in the second case hit keeps its defaults.
bool NavMesh::Raycast(Vec3 from, Vec3 to, NavHit& hit) {
  hit = NavHit{};
  unsigned int startRef;
  Vec3 start;
  if (!FindPoly(from, searchExtents(), startRef, start)) return false;

  // Detour casts in the xz plane, so the target's height is replaced by that of the start.
  Vec3 end{to.x, start.y, to.z};
  float t = 0;
  Vec3 normal{0, 0, 0};
  int polyCount = 0;
  const dtStatus st =
      query_->raycast(startRef, &start.x, &end.x, filter_.get(), &t, &normal.x, polys_.data(), &polyCount, kMaxPolys);
  if (dtStatusFailed(st)) return false;

  const bool blocked = t <= 1.0f;  // FLT_MAX when the ray reached its end
  // t is the fraction of the ray covered: with t = 0.25 on an 8 m ray, the stop is 2 m along.
  Vec3 stop = blocked ? start + (end - start) * t : end;
  // The ray walks in the plane; lift the stop point onto the last polygon it crossed.
  if (polyCount > 0) {
    Vec3 onPoly;
    if (dtStatusSucceed(query_->closestPointOnPoly(polys_[polyCount - 1], &stop.x, &onPoly.x, nullptr)))
      stop.y = onPoly.y;
  }
  hit.position = stop;
  hit.normal = blocked ? normal : Vec3{0, 0, 0};
  // Measured from the snapped start, not from the caller's point, and after the lift, so a height
  // difference adds to it.
  hit.distance = glm::length(stop - start);
  return blocked;
}

}  // namespace engine
