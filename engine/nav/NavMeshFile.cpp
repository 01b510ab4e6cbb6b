/*
 * Writes a built mesh to disk as a fixed header followed by the raw bytes of its Detour tile, and
 * reads it back without running a build. Key hashes the level geometry and settings; Save stores
 * that value and Load compares it with the caller's, so a file baked from other input is reported
 * as stale. Load checks size and header before it gives Detour a copy of the tile.
 */
#include "engine/nav/NavMeshFile.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/nav/NavMesh.h"

namespace engine {

namespace {

constexpr char kMagic[4] = {'F', 'S', 'N', 'M'};
constexpr uint32_t kFormat = 1;

// Written and read as raw memory, so field order and sizes are the file format: 16 bytes of 4-byte
// fields, the 8-byte key, then 24 bytes of bounds, 48 in all without padding. A change here needs
// a new kFormat.
struct Header {
  char magic[4];
  uint32_t format;
  uint32_t detourVersion;
  uint32_t dataSize;
  uint64_t key;
  float boundsMin[3];
  float boundsMax[3];
};

// FNV-1a over raw bytes: stable across runs and builds of the same data.
struct Hasher {
  uint64_t h = 14695981039346656037ull;
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  // Hashes the object's own bytes, so T must have no padding and hold no pointers, or equal values
  // could hash differently.
  template <class T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
  template <class T>
  void Range(const std::vector<T>& v) {
    // The length goes in first so that neighbouring lists cannot run together: {1,2},{3} and
    // {1},{2,3} hash different bytes.
    Value(static_cast<uint64_t>(v.size()));
    if (!v.empty()) Bytes(v.data(), v.size() * sizeof(T));
  }
};

}  // namespace

// A setting left out here could change without making old files stale, so new build settings must
// be added. Reordering the calls changes the key and makes earlier files stale.
uint64_t NavMeshFile::Key(const NavGeometry& g, const NavBuildSettings& s) {
  Hasher h;
  h.Value(kFormat);
  h.Value(static_cast<uint32_t>(DT_NAVMESH_VERSION));
  for (float f : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight,
                  s.maxEdgeLength, s.maxEdgeError, s.detailSampleCells, s.detailMaxErrorCells})
    h.Value(f);
  h.Value(s.minRegionCells);
  h.Value(s.mergeRegionCells);
  h.Range(g.walkableVertices());
  h.Range(g.walkableIndices());
  h.Range(g.obstacleVertices());
  h.Range(g.obstacleIndices());
  h.Value(static_cast<uint64_t>(g.obstacleBoxes().size()));
  for (const NavBox& b : g.obstacleBoxes()) {
    h.Value(b.center);
    h.Value(b.halfExtents);
    h.Value(b.rotation);
  }
  return h.h;
}

std::filesystem::path NavMeshFile::PathFor(std::string_view layoutId) {
  return std::filesystem::path(Resources::ContentDir()) / "Resources" / "NavMeshes" /
         (std::string(layoutId) + ".navmesh");
}

bool NavMeshFile::Save(const NavMesh& mesh, uint64_t key, const std::filesystem::path& file, std::string& error) {
  const dtNavMesh* nav = mesh.detour();
  // Only tile 0 is saved, which is the whole mesh because NavMeshBuilder makes a single tile.
  const dtMeshTile* tile = nav && nav->getMaxTiles() > 0 ? nav->getTile(0) : nullptr;
  if (!tile || !tile->header || !tile->data || tile->dataSize <= 0) {
    error = "the mesh has no tile to save";
    return false;
  }
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.format = kFormat;
  h.detourVersion = DT_NAVMESH_VERSION;
  h.dataSize = static_cast<uint32_t>(tile->dataSize);
  h.key = key;
  const Vec3 lo = mesh.boundsMin(), hi = mesh.boundsMax();
  std::memcpy(h.boundsMin, &lo.x, sizeof h.boundsMin);
  std::memcpy(h.boundsMax, &hi.x, sizeof h.boundsMax);
  std::error_code ec;
  // The error code is not examined; if the directory is missing, opening the file fails and the
  // stream test below reports it.
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(&h), sizeof h);
  out.write(reinterpret_cast<const char*>(tile->data), tile->dataSize);
  if (!out) {
    error = file.string() + ": cannot write";
    return false;
  }
  return true;
}

NavMeshFile::LoadResult NavMeshFile::Load(const std::filesystem::path& file, uint64_t key,
                                          const NavBuildSettings& settings) {
  LoadResult r;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    r.error = file.string() + ": no baked navigation mesh";
    return r;
  }
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Header h{};
  // Set ahead of the checks, so each failure from here on returns Broken unless it sets another
  // status.
  r.status = Status::Broken;
  if (bytes.size() < sizeof h) {
    r.error = file.string() + ": too short for a baked navigation mesh";
    return r;
  }
  std::memcpy(&h, bytes.data(), sizeof h);
  // The size must match exactly, which also bounds the copy below: a dataSize of 1000 needs a file
  // of 1048 bytes.
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.dataSize != bytes.size() - sizeof h) {
    r.error = file.string() + ": not a baked navigation mesh, or cut short";
    return r;
  }
  if (h.format != kFormat || h.detourVersion != DT_NAVMESH_VERSION || h.key != key) {
    r.status = Status::Stale;
    r.error = file.string() + ": baked from other level data or settings";
    return r;
  }
  // Detour keeps (and frees) the tile data it is given.
  auto* data = static_cast<unsigned char*>(dtAlloc(h.dataSize, DT_ALLOC_PERM));
  if (!data) {
    r.error = "out of memory for the navigation mesh";
    return r;
  }
  std::memcpy(data, bytes.data() + sizeof h, h.dataSize);
  dtNavMesh* nav = dtAllocNavMesh();
  // The mesh owns `data` only once init succeeds, so on failure both are freed separately.
  if (!nav || dtStatusFailed(nav->init(data, static_cast<int>(h.dataSize), DT_TILE_FREE_DATA))) {
    dtFree(data);
    if (nav) dtFreeNavMesh(nav);
    r.error = file.string() + ": Detour could not load the tile";
    return r;
  }
  // The file does not hold the settings, so the caller must pass the ones its key was made from.
  // Plain new is used because make_shared cannot reach the private constructor.
  r.mesh = std::shared_ptr<NavMesh>(new NavMesh(nav, settings, Vec3(h.boundsMin[0], h.boundsMin[1], h.boundsMin[2]),
                                                Vec3(h.boundsMax[0], h.boundsMax[1], h.boundsMax[2])));
  r.status = Status::Loaded;
  r.error.clear();
  return r;
}

}  // namespace engine
