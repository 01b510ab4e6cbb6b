#pragma once
// The scenes, numbered by their place in the scene list (content/scenes.json). The level sequencer
// loads scenes by this number.
#include <cstdint>

namespace farshot {

enum class SceneIndex : int32_t {
  Intro = 0,
  Transition = 1,
  Game_Main_Raid = 2,
  Game_Train = 3,
  Game_Roof = 4,
};

// True for the three scenes a level is played in (raid, train, roof).
constexpr bool IsPlayScene(int value) {
  return value == static_cast<int>(SceneIndex::Game_Main_Raid) || value == static_cast<int>(SceneIndex::Game_Train) ||
         value == static_cast<int>(SceneIndex::Game_Roof);
}
constexpr bool IsSceneIndex(int value) { return value >= 0 && value <= static_cast<int>(SceneIndex::Game_Roof); }

}  // namespace farshot
