/*
 * Answers static queries by forwarding them to the current PhysicsSystem's world and turning the
 * raw collider handles into components. Both overlap forms collect handles in one shared scratch
 * array before filling the caller's storage. Without a system the queries find nothing and the
 * setters do nothing.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
// Scratch handles for overlaps; grows only when a query fills it.
std::vector<ColliderId>& Scratch() {
  // It must not start empty: OverlapIds grows it by doubling, and doubling zero would loop
  // forever. The array is shared by the overlap queries, so its ids must be used up before the
  // next one runs.
  static std::vector<ColliderId> ids(256);
  return ids;
}

// Runs the overlap into the scratch array, growing it until everything fitted.
int OverlapIds(PhysicsSystem& s, Vec3 center, float radius, uint32_t mask) {
  auto& ids = Scratch();
  for (;;) {
    const int n = s.world().OverlapSphere(center, radius, mask, ids);
    // A completely full array may have cut the result short, so only a smaller count is accepted.
    // Exactly 256 hits in 256 slots runs again with 512.
    if (n < int(ids.size())) return n;
    ids.resize(ids.size() * 2);
  }
}
}  // namespace

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
  PhysicsSystem* s = PhysicsSystem::Get();
  if (!s) return false;
  RayHit raw;
  if (!s->world().Raycast(origin, direction, maxDistance, layerMask, raw)) return false;
  Collider* c = s->ColliderOf(raw.collider);
  // `hit` is written only after this last check, which keeps it unchanged on every failing path.
  if (!c) return false;
  hit.point = raw.point;
  hit.normal = raw.normal;
  hit.distance = raw.distance;
  hit.collider = Ref<Collider>(c);
  hit.rigidbody = Ref<Rigidbody>(c->attachedRigidbody());
  return true;
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask);
}

int Physics::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& results, uint32_t layerMask) {
  results.clear();
  PhysicsSystem* s = PhysicsSystem::Get();
  if (!s) return 0;
  const int n = OverlapIds(*s, center, radius, layerMask);
  for (int i = 0; i < n; ++i)
    if (Collider* c = s->ColliderOf(Scratch()[size_t(i)])) results.push_back(c);
  return int(results.size());
}

// A full span ends the copying early, so a return value equal to results.size() can mean that more
// colliders were touched.
int Physics::OverlapSphere(Vec3 center, float radius, std::span<Collider*> results, uint32_t layerMask) {
  PhysicsSystem* s = PhysicsSystem::Get();
  if (!s || results.empty()) return 0;
  const int n = OverlapIds(*s, center, radius, layerMask);
  int written = 0;
  for (int i = 0; i < n && written < int(results.size()); ++i)
    if (Collider* c = s->ColliderOf(Scratch()[size_t(i)])) results[size_t(written++)] = c;
  return written;
}

Vec3 Physics::gravity() {
  PhysicsSystem* s = PhysicsSystem::Get();
  // Without a system this is a fixed default; a value passed to setGravity at that time is not
  // kept.
  return s ? s->world().Gravity() : Vec3(0, -9.81f, 0);
}
void Physics::setGravity(Vec3 g) {
  if (PhysicsSystem* s = PhysicsSystem::Get()) s->world().SetGravity(g);
}
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  PhysicsSystem* s = PhysicsSystem::Get();
  if (!s) return;
  // Edits a copy and passes it back through SetLayers, so that the world receives the changed
  // matrix.
  PhysicsLayers layers = s->layers();
  layers.SetCollides(a, b, !ignore);
  s->SetLayers(layers);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
  PhysicsSystem* s = PhysicsSystem::Get();
  // Collides is false for a layer outside 0 to 31, so such a pair reads as ignored while a system
  // exists.
  return s ? !s->layers().Collides(a, b) : false;
}

}  // namespace engine
