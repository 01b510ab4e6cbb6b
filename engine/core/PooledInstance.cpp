/*
 * Returns its object to the pool on the first update at or after the due time.
 */
#include "engine/core/PooledInstance.h"

#include "engine/core/GameObject.h"
#include "engine/core/PrefabPool.h"
#include "engine/core/Time.h"

namespace engine {

void PooledInstance::Update() {
  if (releaseAt >= 0 && Time::time() >= releaseAt) PrefabPool::Release(&gameObject());
}

}  // namespace engine
