#pragma once
// Places the level layout of a play scene. On creation, unless the scene already holds a live ground
// (LevelGround::Instance), it picks the layout from the stored raid counter "environmentLevel"
// (n mod 4, with 1 in place of 0: counters 1..9 give layouts 1 2 3 1 1 2 3 1 1), loads
// "Levels/Level_<id>" into a cache kept for the whole run, writes "levelID <id>" to the log and
// creates a copy of it at the world origin with no rotation and unit scale.
//
// A layout that cannot be loaded is reported by the resource loader; nothing is placed then.
//
// Does NOT: remove the layout again (it belongs to the scene and goes with it).
#include <array>
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"

namespace farshot {

class EnvSpawner : public engine::Component {
 public:
  static constexpr int kCacheSlots = 20;
  static constexpr int kLayoutCount = 3;  // the counter cycles through layouts 1..3 (and 1 again)
  static constexpr std::string_view kLayoutPathPrefix = "Levels/Level_";

  using LayoutCache = std::array<std::shared_ptr<engine::Prefab>, kCacheSlots>;

  // ---- state ----
  int levelID = 0;  // the layout chosen on creation; 0 when the scene brought its own ground

  // The layout number for a value of "environmentLevel". Values below 1 (a damaged store) give 1.
  static int LayoutFor(int environmentLevel);
  // The layouts loaded so far, by layout number; null until the first spawner needs it.
  static const LayoutCache* layoutCache() { return s_cache.get(); }
  // Forgets the cache (tests, or content changed on disk).
  static void ClearLayoutCache() { s_cache.reset(); }

  // The copy this spawner placed, while it lives.
  engine::GameObject* placedLayout() const { return placed_.get(); }

  void Awake() override;

 private:
  static inline std::unique_ptr<LayoutCache> s_cache;
  engine::Ref<engine::GameObject> placed_;
};

}  // namespace farshot
