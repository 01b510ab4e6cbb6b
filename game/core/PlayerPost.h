#pragma once
// Where the marksman stands and where his head is, for whoever aims at him. The player's shooter
// fills it (its Player_Soldier::Pos and Player_Soldier::headerT are this record seen from the
// player); enemies and other actors read it without knowing the player's classes.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace farshot {

struct PlayerPost {
  static inline engine::Vec3 position{0.0f};          // every frame, also after his death
  static inline engine::Ref<engine::Transform> head;  // his head bone; empty while there is none
};

}  // namespace farshot
