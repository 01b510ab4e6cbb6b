#pragma once
// An enemy soldier. For now only the live-enemy counter, which the level sequencer resets before every
// scene load; the soldier's behaviour joins this class later.

namespace farshot {

class Enemy {
 public:
  // Enemies alive in the current level: +1 on creation, -1 on death, 0 before every scene load.
  static inline int enemyCount = 0;
};

}  // namespace farshot
