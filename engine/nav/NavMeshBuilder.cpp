#include "engine/nav/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"

namespace engine {

namespace {

// Keeps Recast's error messages so that a failed build can say why.
class BuildContext : public rcContext {
 public:
  BuildContext() : rcContext(true) {}
  std::string lastError;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<size_t>(std::max(len, 0)));
  }
};

template <class T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactPtr = std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;
using NavMeshPtr = std::unique_ptr<dtNavMesh, Freer<dtNavMesh, dtFreeNavMesh>>;

NavBuildResult Fail(std::string what, const BuildContext* ctx = nullptr) {
  if (ctx && !ctx->lastError.empty()) what += " (" + ctx->lastError + ")";
  return NavBuildResult{nullptr, "navigation mesh build: " + what};
}

std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// What the settings must satisfy, or an empty string.
std::string CheckSettings(const NavBuildSettings& s) {
  auto positive = [](float v) { return std::isfinite(v) && v > 0; };
  if (!positive(s.cellSize)) return "cellSize must be > 0, got " + Num(s.cellSize);
  if (!positive(s.cellHeight)) return "cellHeight must be > 0, got " + Num(s.cellHeight);
  if (!positive(s.agentHeight)) return "agentHeight must be > 0, got " + Num(s.agentHeight);
  if (!(std::isfinite(s.agentRadius) && s.agentRadius >= 0))
    return "agentRadius must be >= 0, got " + Num(s.agentRadius);
  if (!(std::isfinite(s.agentMaxClimb) && s.agentMaxClimb >= 0))
    return "agentMaxClimb must be >= 0, got " + Num(s.agentMaxClimb);
  if (!(s.agentMaxSlope >= 0 && s.agentMaxSlope < 90))
    return "agentMaxSlope must be in [0, 90) degrees, got " + Num(s.agentMaxSlope);
  if (!(s.maxEdgeLength >= 0) || !(s.maxEdgeError >= 0) || s.minRegionCells < 0 || s.mergeRegionCells < 0 ||
      !(s.detailSampleCells >= 0) || !(s.detailMaxErrorCells >= 0))
    return "edge, region and detail settings must be >= 0";
  return {};
}

bool Finite(const std::vector<Vec3>& verts) {
  return std::all_of(verts.begin(), verts.end(),
                     [](const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); });
}

// The footprint of a box on the ground plane, as a convex polygon (counter-clockwise in x/z) for
// rcMarkConvexPolyArea, with the box's height range.
int BoxFootprint(const NavBox& box, float (&poly)[8 * 3], float& ymin, float& ymax) {
  Vec3 c[8];
  NavGeometry::BoxCorners(box, c);
  ymin = ymax = c[0].y;
  for (const Vec3& p : c) ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
  // Convex hull of the 8 corners projected on x/z (gift wrapping; at most 8 points).
  int hull[8];
  int n = 0;
  int start = 0;
  for (int i = 1; i < 8; ++i)
    if (c[i].x < c[start].x || (c[i].x == c[start].x && c[i].z < c[start].z)) start = i;
  int p = start;
  do {
    hull[n++] = p;
    int q = (p + 1) % 8;
    for (int r = 0; r < 8; ++r) {
      const float cross = (c[q].x - c[p].x) * (c[r].z - c[p].z) - (c[q].z - c[p].z) * (c[r].x - c[p].x);
      const float dq = glm::length(Vec3(c[q].x - c[p].x, 0, c[q].z - c[p].z));
      const float dr = glm::length(Vec3(c[r].x - c[p].x, 0, c[r].z - c[p].z));
      if (cross < 0 || (cross == 0 && dr > dq)) q = r;
    }
    p = q;
  } while (p != start && n < 8);
  for (int i = 0; i < n; ++i) {
    poly[i * 3 + 0] = c[hull[i]].x;
    poly[i * 3 + 1] = c[hull[i]].y;
    poly[i * 3 + 2] = c[hull[i]].z;
  }
  return n;
}

}  // namespace

NavBuildResult NavMeshBuilder::Build(const NavGeometry& geo, const NavBuildSettings& s) {
  if (std::string bad = CheckSettings(s); !bad.empty()) return Fail(bad);
  if (geo.empty()) return Fail("no walkable triangles");
  if (!Finite(geo.walkableVertices()) || !Finite(geo.obstacleVertices()))
    return Fail("geometry has a vertex that is not a finite number");

  BuildContext ctx;
  const auto& wv = geo.walkableVertices();
  const auto& wi = geo.walkableIndices();
  const auto& ov = geo.obstacleVertices();
  const auto& oi = geo.obstacleIndices();
  const int walkableTris = static_cast<int>(wi.size() / 3);
  const int obstacleTris = static_cast<int>(oi.size() / 3);

  // Grid over the walkable geometry; obstacles outside it cannot change the floor.
  rcConfig cfg{};
  rcCalcBounds(&wv[0].x, static_cast<int>(wv.size()), cfg.bmin, cfg.bmax);
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  // Head room above the highest floor, so that obstacles standing on it are rasterised too.
  cfg.bmax[1] += s.agentHeight;
  // Recast rounds a surface up to the next cell boundary, a whole cell when the surface lies exactly on
  // one. Starting the grid a cell below the geometry and a twentieth of a cell above a multiple of the
  // cell height keeps floors at round heights (0, 0.5, 1...) within 5% of a cell of where they are.
  cfg.bmin[1] = (std::floor(cfg.bmin[1] / s.cellHeight) - 1.0f + 0.05f) * s.cellHeight;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  if (cfg.width > kMaxGridCells || cfg.height > kMaxGridCells)
    return Fail("area of " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
                " cells is too large for cell size " + Num(s.cellSize) + " (at most " + std::to_string(kMaxGridCells) +
                " cells a side)");
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / cfg.ch)));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
  cfg.maxSimplificationError = s.maxEdgeError;
  cfg.minRegionArea = s.minRegionCells * s.minRegionCells;
  cfg.mergeRegionArea = s.mergeRegionCells * s.mergeRegionCells;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = s.detailSampleCells < 0.9f ? 0 : cfg.cs * s.detailSampleCells;
  cfg.detailSampleMaxError = cfg.ch * s.detailMaxErrorCells;

  // Rasterise: walkable triangles by slope, obstacle triangles never walkable.
  HeightfieldPtr solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return Fail("out of memory for the height field", &ctx);
  {
    std::vector<unsigned char> areas(static_cast<size_t>(walkableTris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, &wv[0].x, static_cast<int>(wv.size()), wi.data(),
                            walkableTris, areas.data());
    if (!rcRasterizeTriangles(&ctx, &wv[0].x, static_cast<int>(wv.size()), wi.data(), areas.data(), walkableTris,
                              *solid, cfg.walkableClimb))
      return Fail("could not rasterise the walkable triangles", &ctx);
  }
  if (obstacleTris > 0) {
    std::vector<unsigned char> areas(static_cast<size_t>(obstacleTris), RC_NULL_AREA);
    if (!rcRasterizeTriangles(&ctx, &ov[0].x, static_cast<int>(ov.size()), oi.data(), areas.data(), obstacleTris,
                              *solid, cfg.walkableClimb))
      return Fail("could not rasterise the obstacle triangles", &ctx);
  }
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  CompactPtr chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return Fail("could not build the compact height field", &ctx);
  solid.reset();

  // A box's footprint is no floor even where its top is within a step of the ground (a low slab
  // would otherwise merge into the floor); cut before eroding so the agent radius keeps clear of it.
  for (const NavBox& box : geo.obstacleBoxes()) {
    float poly[8 * 3];
    float ymin, ymax;
    const int n = BoxFootprint(box, poly, ymin, ymax);
    // The rasterised top can stand a cell above the box (span tops round up): reach two cells past it.
    if (n >= 3) rcMarkConvexPolyArea(&ctx, poly, n, ymin - s.agentMaxClimb, ymax + 2 * cfg.ch, RC_NULL_AREA, *chf);
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return Fail("could not erode the floor", &ctx);
  if (!rcBuildDistanceField(&ctx, *chf)) return Fail("could not build the distance field", &ctx);
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
    return Fail("could not build regions", &ctx);

  ContoursPtr cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    return Fail("could not build contours", &ctx);
  if (cset->nconts == 0) return Fail("no walkable floor is left after the agent's clearance");

  PolyMeshPtr pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
    return Fail("could not build polygons", &ctx);
  DetailPtr dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return Fail("could not build the height detail", &ctx);
  chf.reset();
  cset.reset();
  if (pmesh->npolys == 0) return Fail("no walkable polygons");
  if (pmesh->nverts >= 0xffff) return Fail("too many vertices for one tile; use a coarser cell size");

  // Every floor polygon gets area 0 and the walk flag (Detour's filters skip polygons without flags).
  for (int i = 0; i < pmesh->npolys; ++i) {
    if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->areas[i] = 0;
    pmesh->flags[i] = kNavFlagWalk;
  }

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) return Fail("Detour could not pack the mesh data");
  NavMeshPtr nav(dtAllocNavMesh());
  if (!nav) {
    dtFree(data);
    return Fail("out of memory for the Detour mesh");
  }
  // With DT_TILE_FREE_DATA the mesh owns `data` once its tile is added; a failed init never adds it.
  if (dtStatusFailed(nav->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return Fail("Detour could not load the mesh");
  }

  const Vec3 bmin{pmesh->bmin[0], pmesh->bmin[1], pmesh->bmin[2]};
  const Vec3 bmax{pmesh->bmax[0], pmesh->bmax[1], pmesh->bmax[2]};
  return NavBuildResult{std::shared_ptr<NavMesh>(new NavMesh(nav.release(), s, bmin, bmax)), {}};
}

}  // namespace engine
