#pragma once
// A prefab: an object tree kept as data, instantiated as often as wanted.
//   { "type": "Prefab", "root": { "name": ..., "components": [...], "children": [...] } }
#include "engine/core/Asset.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Transform;

class Prefab : public Asset {
 public:
  Json root;

  // Creates the tree (awoken) in the active scene.
  static GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
  static GameObject* Instantiate(const Prefab& prefab, Vec3 position, Quat rotation, Transform* parent = nullptr);
};

void RegisterCoreTypes();

}  // namespace engine
