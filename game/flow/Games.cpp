/*
 * Supplies the play order from one function-local static; each list needs an entry, since the
 * sequencer reads element 0 unchecked.
 */
#include "game/flow/Games.h"

namespace farshot {

const std::vector<std::vector<SceneIndex>>& Games::sortedList() {
  using enum SceneIndex;
  static const std::vector<std::vector<SceneIndex>> lists = {
      {Game_Main_Raid, Game_Main_Raid, Game_Roof, Game_Train},
      {Game_Main_Raid, Game_Roof, Game_Main_Raid, Game_Train},
  };
  return lists;
}

}  // namespace farshot
