#pragma once
// The mode rotation: the lists of play scenes that the level sequencer walks through, one list after
// another. "Level_Loop_ID" in the settings store says which list is in use.
#include <vector>

#include "game/core/SceneIndex.h"

namespace farshot {

class Games {
 public:
  // Built once on first use and never changed.
  static const std::vector<std::vector<SceneIndex>>& sortedList();
};

}  // namespace farshot
