#pragma once
// PoolWarmer: fills prefab pools as its object starts (a level or a scene loading), so that the
// short-lived things a level makes many times a second (shots, muzzle flashes, impacts) are built
// before play and a steady frame builds none. The counts are the designer's: how many of each the
// level has out at once at its busiest. A pool still grows past them when a level needs more.
//
//   { "type": "PoolWarmer", "prefabs": ["Prefabs/Projectile", "Prefabs/BulletImpact"], "counts": [12, 6] }
//
// Each count is a floor: a pool that already holds as many (from an earlier level) is left as it is.
// It warms in Start, once the level's own objects are awake: the systems under the instances (the
// physics world's records) then make room for the level and its pools at their fullest together.
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Prefab;

class PoolWarmer : public Component {
 public:
  std::vector<std::shared_ptr<Prefab>> prefabs;
  std::vector<int> counts;  // one per prefab

  static void RegisterType();
  void Start() override;
};

}  // namespace engine
