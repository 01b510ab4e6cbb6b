#include "engine/core/PrefabPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/PooledInstance.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

struct Pool {
  std::shared_ptr<Prefab> prefab;
  std::vector<Ref<PooledInstance>> all;   // every instance made (some may have been destroyed since)
  std::vector<Ref<PooledInstance>> free;  // switched off, ready for Get
};

std::vector<Pool>& Pools() {
  static std::vector<Pool> pools;
  return pools;
}

int FindPool(const Prefab* prefab) {
  std::vector<Pool>& pools = Pools();
  for (size_t i = 0; i < pools.size(); ++i)
    if (pools[i].prefab.get() == prefab) return static_cast<int>(i);
  return -1;
}

int PoolOf(const std::shared_ptr<Prefab>& prefab) {
  int i = FindPool(prefab.get());
  if (i >= 0) return i;
  Pools().push_back(Pool{prefab, {}, {}});
  return static_cast<int>(Pools().size()) - 1;
}

// A new instance of pool i, switched on or off.
PooledInstance* Make(int i, bool active, const Vec3* position, const Quat* rotation) {
  // The prefab is held here: a component waking in the new instance may make pools of its own, which
  // moves the pool list.
  const std::shared_ptr<Prefab> prefab = Pools()[i].prefab;
  GameObject* obj = position ? Prefab::Instantiate(*prefab, *position, *rotation) : Prefab::Instantiate(*prefab);
  if (!obj) return nullptr;
  Pool& pool = Pools()[i];
  PooledInstance* mark = obj->AddComponent<PooledInstance>();
  mark->pool = i;
  mark->out = active;
  // The list may still hold instances a scene unload took; their places are reused first.
  bool placed = false;
  for (Ref<PooledInstance>& r : pool.all)
    if (!r) {
      r = Ref<PooledInstance>(mark);
      placed = true;
      break;
    }
  if (!placed) pool.all.emplace_back(mark);
  if (!active) {
    obj->SetActive(false);
    pool.free.emplace_back(mark);
  }
  return mark;
}

// Makes count instances, all switched on together before any goes off: the systems under them (the
// physics world's slots, their lists) then hold room for as many at once as the pool will hand out.
void Grow(const std::shared_ptr<Prefab>& prefab, int count) {
  if (!prefab || count <= 0) return;
  const int i = PoolOf(prefab);
  std::vector<PooledInstance*> made;
  made.reserve(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    PooledInstance* mark = Make(i, true, nullptr, nullptr);
    if (!mark) break;
    mark->out = false;
    made.push_back(mark);
  }
  for (PooledInstance* mark : made) {
    mark->gameObject().SetActive(false);
    Pools()[i].free.emplace_back(mark);
  }
}

}  // namespace

GameObject* PrefabPool::Get(const std::shared_ptr<Prefab>& prefab, Vec3 position, Quat rotation) {
  if (!prefab) return nullptr;
  const int i = PoolOf(prefab);
  std::vector<Ref<PooledInstance>>& free = Pools()[i].free;
  while (!free.empty()) {
    PooledInstance* mark = free.back().get();
    free.pop_back();
    if (!mark || mark->isDestroying() || mark->gameObject().isDestroying()) continue;
    GameObject& obj = mark->gameObject();
    obj.transform().SetPosition(position);
    obj.transform().SetRotation(rotation);
    mark->out = true;
    mark->releaseAt = -1;
    obj.SetActive(true);
    for (size_t k = 0; k < obj.components().size(); ++k)
      if (Component* c = obj.components()[k].get(); !c->isDestroying()) c->OnReuse();
    return &obj;
  }
  PooledInstance* made = Make(i, true, &position, &rotation);
  return made ? &made->gameObject() : nullptr;
}

void PrefabPool::Release(GameObject* obj, float delay) {
  if (!obj || obj->isDestroying()) return;
  PooledInstance* mark = obj->GetComponent<PooledInstance>();
  if (!mark || mark->pool < 0 || mark->pool >= static_cast<int>(Pools().size())) {
    GameObject::Destroy(obj, delay);
    return;
  }
  if (!mark->out) return;  // already back in its pool
  if (delay > 0) {
    mark->releaseAt = Time::time() + delay;
    return;
  }
  mark->out = false;
  mark->releaseAt = -1;
  obj->SetActive(false);
  Pools()[mark->pool].free.emplace_back(mark);
}

void PrefabPool::Prewarm(const std::shared_ptr<Prefab>& prefab, int count) {
  if (!prefab) return;
  Grow(prefab, count - InstanceCount(prefab.get()));
}

void PrefabPool::Reserve(const std::shared_ptr<Prefab>& prefab, int count) { Grow(prefab, count); }

bool PrefabPool::IsPooled(const GameObject* obj) {
  const PooledInstance* mark = obj ? obj->GetComponent<PooledInstance>() : nullptr;
  return mark && mark->pool >= 0 && mark->pool < static_cast<int>(Pools().size());
}

int PrefabPool::FreeCount(const Prefab* prefab) {
  const int i = FindPool(prefab);
  if (i < 0) return 0;
  int n = 0;
  for (const Ref<PooledInstance>& r : Pools()[i].free) n += r && !r->isDestroying();
  return n;
}

int PrefabPool::InstanceCount(const Prefab* prefab) {
  const int i = FindPool(prefab);
  if (i < 0) return 0;
  int n = 0;
  for (const Ref<PooledInstance>& r : Pools()[i].all) n += r && !r->isDestroying();
  return n;
}

void PrefabPool::ForEachPool(const std::function<void(const Prefab&, int, int)>& fn) {
  for (const Pool& p : Pools())
    if (p.prefab) fn(*p.prefab, InstanceCount(p.prefab.get()), FreeCount(p.prefab.get()));
}

void PrefabPool::Clear() { Pools().clear(); }

}  // namespace engine
