#include "engine/nav/NavMeshSurface.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshFile.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Static level geometry only: a collider on (or under) a live rigid body moves.
bool IsStaticLevel(const Collider& c) {
  if (!c.enabled() || c.isTrigger()) return false;
  const Rigidbody* rb = c.gameObject().GetComponentInParent<Rigidbody>();
  return !(rb && rb->isActiveAndEnabled());
}

NavBox WorldBox(const Transform& t, Vec3 center, Vec3 size) {
  return NavBox{t.TransformPoint(center), glm::abs(size * t.lossyScale()) * 0.5f, t.rotation()};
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
  enum class Role { None, Floor, Obstacle };
  auto roleOf = [this](const Component& c) {
    const int layer = c.gameObject().layer();
    if (obstacleLayers.Contains(layer)) return Role::Obstacle;
    if (walkableLayers.Contains(layer)) return Role::Floor;
    return Role::None;
  };
  auto addBox = [&out](Role role, const NavBox& box) {
    if (role == Role::Obstacle) out.AddObstacleBox(box);
    if (role == Role::Floor) out.AddWalkableBox(box);
  };

  std::vector<NavMeshSource*> sources;
  gameObject().GetComponentsInChildren<NavMeshSource>(sources);
  for (NavMeshSource* src : sources)
    if (src->enabled()) addBox(roleOf(*src), src->WorldBox());

  std::vector<BoxCollider*> boxes;
  gameObject().GetComponentsInChildren<BoxCollider>(boxes);
  for (BoxCollider* box : boxes)
    if (IsStaticLevel(*box)) addBox(roleOf(*box), WorldBox(box->transform(), box->center(), box->size()));

  std::vector<MeshCollider*> meshes;
  gameObject().GetComponentsInChildren<MeshCollider>(meshes);
  std::vector<Vec3> verts;
  std::vector<int> tris;
  for (MeshCollider* mesh : meshes) {
    const Role role = roleOf(*mesh);
    if (role == Role::None || !IsStaticLevel(*mesh)) continue;
    verts.clear();
    tris.assign(mesh->triangles().begin(), mesh->triangles().end());
    const Transform& t = mesh->transform();
    for (const Vec3& v : mesh->vertices()) verts.push_back(t.TransformPoint(v));
    if (role == Role::Obstacle) {
      out.AddObstacleTriangles(verts, tris);
      continue;
    }
    // Turn every triangle to face up (cross(b - a, c - a) with a positive y) so its slope decides.
    const int n = static_cast<int>(verts.size());
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
      const int a = tris[i], b = tris[i + 1], c = tris[i + 2];
      if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;  // dropped by the geometry
      if (Cross(verts[b] - verts[a], verts[c] - verts[a]).y < 0) std::swap(tris[i + 1], tris[i + 2]);
    }
    out.AddWalkableTriangles(verts, tris);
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
    if (!layoutId.empty()) {
      // The layout's baked mesh, when it was baked from this very geometry and these settings.
      NavMeshFile::LoadResult baked =
          NavMeshFile::Load(NavMeshFile::PathFor(layoutId), NavMeshFile::Key(geometry, settings), settings);
      if (baked.mesh) {
        NavMeshCache::Shared().Insert(layoutId, settings, baked.mesh);
        result.mesh = std::move(baked.mesh);
      } else {
        // Reported once a run, as the build below is cached under the layout id: a layout without a
        // baked file is only slower to load, a stale or broken one says the content step was missed.
        const std::string why =
            "NavMeshSurface at " + transform().Path() + ": " + baked.error + "; building it with Recast";
        if (baked.status == NavMeshFile::Status::Missing)
          Log::Info(why);
        else
          Log::Warning(why);
      }
    }
    if (!result.mesh) result = NavMeshCache::Shared().GetOrBuild(layoutId, geometry, settings);
  }
  if (!result.ok()) {
    lastError_ = result.error;
    Log::Error("NavMeshSurface at " + transform().Path() + ": " + result.error);
    return false;
  }
  mesh_ = result.mesh;
  if (NavSystem* sys = NavSystem::Get()) sys->SetMesh(mesh_);
  return true;
}

void NavMeshSurface::Start() {
  if (buildOnLoad && !attempted_) BuildNavMesh();
}

}  // namespace engine
