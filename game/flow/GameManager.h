#pragma once
// The level sequencer: the one object that lives for the whole run. Created in the intro scene, it keeps
// itself across scene loads, picks the next play scene from the mode rotation (Games) and loads it by
// way of the transition scene, and keeps the stored progress counters.
//
// It does nothing during play: it acts only on five private bus events (loadLevel, increaseLevel,
// increaseEnvironmenLevel, onNextLevel, onReloadLevel), subscribed on creation and removed on
// destruction.
//
// Before every load (PrepareSceneData) the live-enemy counter and the two level purses are set to 0,
// so they read 0 when the objects of the next play scene are created.
//
// Does NOT: check that a scene load succeeded (the load always completes), or keep the position in the
// rotation list across runs (sceneİndex starts at 0 in every run).
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/SceneIndex.h"

namespace farshot {

class GameManager : public engine::Component {
 public:
  struct Constants {
    static constexpr std::string_view last_scene = "last_scene";
  };
  static constexpr std::string_view kCurrentLevelKey = "currentLevel";
  static constexpr std::string_view kEnvironmentLevelKey = "environmentLevel";
  static constexpr std::string_view kLevelLoopIdKey = "Level_Loop_ID";
  static constexpr int kTargetFrameRate = 60;

  // ---- shared state (static properties) ----
  // The sequencer, or null before it is created and after it is gone.
  static GameManager* instance();
  // The play scene that the last finished transition loaded (Intro at start).
  static SceneIndex currentGameScene();
  // Stored progress: each read reads the store, each write goes to the store at once.
  static int currentLevel();      // "currentLevel", default 1
  static int environmentLevel();  // "environmentLevel", default 1
  static int Level_Loop_ID();     // "Level_Loop_ID", default 0
  static void Level_Loop_ID(int value);

  // ---- fields ----
  SceneIndex nextGameScene = SceneIndex::Intro;  // what the next transition loads
  int sceneİndex = 0;                            // position in the rotation list of the scene chosen last

  // ---- hooks ----
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // ---- bus handlers ----
  void loadLevel(SceneIndex sceneIndex);
  void increaseLevel();
  void increaseEnvironmenLevel();
  void onNextLevel();
  void onReloadLevel();

  // ---- scene flow ----
  // Waits a frame, prepares the scene data, loads the transition scene and then nextGameScene, and
  // stores it as "last_scene".
  engine::Routine SceneLoad_Transition_CR();
  // Sets the live-enemy counter and the purses "Level_Wallet" and "Headshot_Wallet" to 0.
  static void PrepareSceneData();
  // Chooses nextGameScene from the rotation after a won level.
  void SetNextScene();

 private:
  engine::Routine FirstFrameCR();
  // The rotation list in use: the entry at the stored "Level_Loop_ID", or the first when that is not a
  // valid index.
  static const std::vector<SceneIndex>& SortedGamesList();
  void Subscribe();
  void Unsubscribe();

  static inline engine::Ref<GameManager> s_instance;
  static inline SceneIndex s_currentGameScene = SceneIndex::Intro;
  bool duplicate_ = false;  // a second sequencer made by loading the intro again; it removes itself
};

}  // namespace farshot
