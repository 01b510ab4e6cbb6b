#include "game/flow/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Screen.h"
#include "game/actors/Enemy.h"
#include "game/core/EventManager.h"
#include "game/economy/UpgradeManager.h"
#include "game/flow/Games.h"

namespace farshot {

// ---------------------------------------------------------------- shared state

GameManager* GameManager::instance() { return s_instance.get(); }
SceneIndex GameManager::currentGameScene() { return s_currentGameScene; }
int GameManager::currentLevel() { return engine::Prefs::GetInt(kCurrentLevelKey, 1); }
int GameManager::environmentLevel() { return engine::Prefs::GetInt(kEnvironmentLevelKey, 1); }
int GameManager::Level_Loop_ID() { return engine::Prefs::GetInt(kLevelLoopIdKey, 0); }
void GameManager::Level_Loop_ID(int value) { engine::Prefs::SetInt(kLevelLoopIdKey, value); }

const std::vector<SceneIndex>& GameManager::SortedGamesList() {
  const auto& lists = Games::sortedList();
  const int id = Level_Loop_ID();
  return id >= 0 && id < static_cast<int>(lists.size()) ? lists[static_cast<size_t>(id)] : lists.front();
}

// ---------------------------------------------------------------- hooks

void GameManager::Awake() {
  // Only the intro makes a sequencer, and the intro is never loaded again by the game itself; a jump
  // to it (loadLevel) would make a second one that would answer every event twice. The first one
  // stays in charge.
  if (s_instance && s_instance.get() != this) {
    duplicate_ = true;
    engine::GameObject::Destroy(&gameObject());
    return;
  }
  s_instance = engine::Ref<GameManager>(this);
  // One sequencer per run: the run begins in the intro.
  s_currentGameScene = SceneIndex::Intro;
  engine::Screen::setSleepTimeout(engine::Screen::NeverSleep);
  engine::Time::setTargetFrameRate(kTargetFrameRate);
  gameObject().DontDestroyOnLoad();
  Subscribe();
}

void GameManager::Start() {
  if (duplicate_) return;
  StartCoroutine(FirstFrameCR());
}

void GameManager::OnDestroy() {
  if (duplicate_) return;
  Unsubscribe();
  if (s_instance.get() == this) s_instance.reset();
}

void GameManager::Subscribe() {
  EventManager::loadLevel.Subscribe(this, &GameManager::loadLevel);
  EventManager::increaseLevel.Subscribe(this, &GameManager::increaseLevel);
  EventManager::increaseEnvironmenLevel.Subscribe(this, &GameManager::increaseEnvironmenLevel);
  EventManager::onNextLevel.Subscribe(this, &GameManager::onNextLevel);
  EventManager::onReloadLevel.Subscribe(this, &GameManager::onReloadLevel);
}

void GameManager::Unsubscribe() {
  EventManager::loadLevel.Unsubscribe(this, &GameManager::loadLevel);
  EventManager::increaseLevel.Unsubscribe(this, &GameManager::increaseLevel);
  EventManager::increaseEnvironmenLevel.Unsubscribe(this, &GameManager::increaseEnvironmenLevel);
  EventManager::onNextLevel.Unsubscribe(this, &GameManager::onNextLevel);
  EventManager::onReloadLevel.Unsubscribe(this, &GameManager::onReloadLevel);
}

engine::Routine GameManager::FirstFrameCR() {
  co_await engine::EndOfFrame();
  // "last_scene" is only ever written with a play scene, but a damaged or hand-edited store can hold
  // anything; loading the intro again (or a scene that does not exist) would stall the run, so any
  // value that is not a play scene starts in the raid.
  const int stored = engine::Prefs::GetInt(Constants::last_scene, static_cast<int>(SceneIndex::Game_Main_Raid));
  nextGameScene = IsPlayScene(stored) ? static_cast<SceneIndex>(stored) : SceneIndex::Game_Main_Raid;
  StartCoroutine(SceneLoad_Transition_CR());
}

// ---------------------------------------------------------------- bus handlers

void GameManager::loadLevel(SceneIndex sceneIndex) {
  StopAllCoroutines();  // a transition in progress included
  nextGameScene = sceneIndex;
  StartCoroutine(SceneLoad_Transition_CR());
}

// Counters stop at the largest int rather than wrap.
void GameManager::increaseLevel() { engine::Prefs::AddInt(kCurrentLevelKey, 1, 1); }

void GameManager::increaseEnvironmenLevel() { engine::Prefs::AddInt(kEnvironmentLevelKey, 1, 1); }

void GameManager::onNextLevel() {
  SetNextScene();
  StartCoroutine(SceneLoad_Transition_CR());
}

// nextGameScene still names the scene being played, so the same level is loaded again.
void GameManager::onReloadLevel() { StartCoroutine(SceneLoad_Transition_CR()); }

// ---------------------------------------------------------------- scene flow

engine::Routine GameManager::SceneLoad_Transition_CR() {
  co_await engine::NextFrame();
  PrepareSceneData();
  // Single mode: the play scene that was running goes, and its bus object with it.
  // The waits are named rather than temporaries: GCC 12 destroys a temporary awaiter that holds a
  // capturing lambda twice when it is written inside the co_await expression.
  auto transition = engine::SceneManager::LoadSceneAsync(static_cast<int>(SceneIndex::Transition));
  engine::WaitWhile transitionLoading([transition] { return !transition->isDone; });
  co_await transitionLoading;
  co_await engine::EndOfFrame();
  auto level = engine::SceneManager::LoadSceneAsync(static_cast<int>(nextGameScene));
  engine::WaitWhile levelLoading([level] { return !level->isDone; });
  co_await levelLoading;
  s_currentGameScene = nextGameScene;
  engine::Prefs::SetInt(Constants::last_scene, static_cast<int>(s_currentGameScene));
}

void GameManager::PrepareSceneData() {
  Enemy::enemyCount = 0;
  UpgradeManager::Level_Wallet(0);
  UpgradeManager::Headshot_Wallet(0);
}

// The match only tells whether the current scene ends its list; the scene that follows comes from the
// position counter sceneİndex, which lets a list hold the same scene twice and still move on. The list
// is read again at every use, so it follows a change of "Level_Loop_ID" made during the scan.
void GameManager::SetNextScene() {
  auto moveToNextList = [this] {
    const int loop = Level_Loop_ID();
    if (loop + 1 < static_cast<int>(Games::sortedList().size())) Level_Loop_ID(loop + 1);
    sceneİndex = 0;
    nextGameScene = SortedGamesList()[0];
  };
  if (currentLevel() == 1) nextGameScene = SortedGamesList()[0];
  for (size_t i = 0; i < SortedGamesList().size(); ++i) {
    const std::vector<SceneIndex>& list = SortedGamesList();
    if (list[i] != s_currentGameScene) continue;
    if (i + 1 < list.size()) {
      if (sceneİndex + 1 >= 0 && sceneİndex + 1 < static_cast<int>(list.size())) {
        ++sceneİndex;
        nextGameScene = list[static_cast<size_t>(sceneİndex)];
      } else {
        // The counter ran ahead of the matched place (after a jump with loadLevel, or a list change
        // made outside the rotation): reading past the list's end would be out of bounds, so this is
        // taken as the end of the list.
        moveToNextList();
      }
      return;
    }
    // The current scene ends its list. The scan goes on over the list now in use (with lists of
    // equal length it ends here).
    moveToNextList();
  }
}

}  // namespace farshot
