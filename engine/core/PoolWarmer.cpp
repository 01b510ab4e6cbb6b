/*
 * Reads two parallel lists, prefabs and counts, and on Start asks the pool to hold at least that
 * many instances of each. Bad entries are logged or skipped, and the rest are still warmed.
 */
#include "engine/core/PoolWarmer.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/PrefabPool.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace engine {

void PoolWarmer::RegisterType() {
  Registry::Component<PoolWarmer>("PoolWarmer")
      .Field("prefabs", &PoolWarmer::prefabs)
      .Field("counts", &PoolWarmer::counts);
}

void PoolWarmer::Start() {
  if (prefabs.size() != counts.size())
    Log::Error(transform().Path() + ": PoolWarmer: " + std::to_string(prefabs.size()) + " prefabs but " +
               std::to_string(counts.size()) + " counts; only the pairs are warmed");
  const size_t n = std::min(prefabs.size(), counts.size());
  for (size_t i = 0; i < n; ++i) {
    if (!prefabs[i]) continue;  // a missing prefab was reported when the field was read
    // Only this entry is dropped; the loop goes on with the next pair.
    if (counts[i] < 0) {
      Log::Error(transform().Path() + ": PoolWarmer: a count below 0 for \"" + prefabs[i]->path + "\"");
      continue;
    }
    // Makes only the shortfall: a count of 12 with 5 live instances builds 7.
    PrefabPool::Prewarm(prefabs[i], counts[i]);
  }
}

}  // namespace engine
