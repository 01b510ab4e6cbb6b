#pragma once
// The mark a PrefabPool puts on the root of each instance it makes: which pool it belongs to, whether
// it is out, and when a delayed release is due.
#include "engine/core/Component.h"

namespace engine {

class PooledInstance : public Component {
 public:
  int pool = -1;          // index of its pool
  bool out = false;       // handed out by Get and not yet released
  double releaseAt = -1;  // game time of a delayed release, or < 0

  void Update() override;
};

}  // namespace engine
