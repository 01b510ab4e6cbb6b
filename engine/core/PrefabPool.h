#pragma once
// Pools of prefab instances for short-lived things made many times a second (shots, muzzle flashes,
// impact effects). Get hands out a switched-off instance kept from before, moved into place, switched
// on and told so (Component::OnReuse), or a new one when none is free: a pool grows only as far as the
// level needs. Release switches a pooled instance off and keeps it for the next Get; anything that did
// not come from a pool is destroyed as usual, so code that releases need not know where a thing came
// from. Prewarm makes instances ahead (at load), so that a steady frame makes none.
//
// A pooled instance is an ordinary object of the scene: a scene unload or an engine reset destroys it,
// and the pool forgets it. Switching an instance off and on runs OnDisable and OnEnable (a body and its
// colliders leave the physics world and join it again, at the place Get gave) but never Awake or Start
// again: what a component must put back for a new life it does in OnReuse.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Prefab;
class Transform;

class PrefabPool {
 public:
  // A switched-on instance at this place (a new one when the pool has none free); null when the
  // prefab cannot be built.
  static GameObject* Get(const std::shared_ptr<Prefab>& prefab, Vec3 position, Quat rotation);
  // Switches a pooled instance off and keeps it, after delay seconds of game time when given;
  // destroys anything else (GameObject::Destroy).
  static void Release(GameObject* obj, float delay = 0);
  // Makes switched-off instances until the pool holds at least count.
  static void Prewarm(const std::shared_ptr<Prefab>& prefab, int count);
  // Adds count switched-off instances to what the pool holds (one user's share, e.g. per enemy).
  static void Reserve(const std::shared_ptr<Prefab>& prefab, int count);

  static bool IsPooled(const GameObject* obj);
  static int FreeCount(const Prefab* prefab);
  static int InstanceCount(const Prefab* prefab);  // free and in use, still alive
  // Every pool in the order made, with its instances (free and in use, still alive) and free ones.
  static void ForEachPool(const std::function<void(const Prefab& prefab, int instances, int free)>& fn);
  // Forgets every pool (the runtime's fresh start); the instances stay scene objects.
  static void Clear();
};

}  // namespace engine
