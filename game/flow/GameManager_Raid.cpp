#include "game/flow/GameManager_Raid.h"

#include "game/core/EventManager.h"

namespace farshot {

void GameManager_Raid::Awake() {
  GamesManager::Awake();
  EventManager::onLevelCompleted.Add(this, &GameManager_Raid::onLevelCompleted);
  EventManager::onEnemyEscape.Subscribe(this, &GameManager_Raid::onEnemyEscape);
  EventManager::onPlayerShoot.Add(this, &GameManager_Raid::onPlayerShoot);
  EventManager::onEnemyCount.Subscribe(this, &GameManager_Raid::onEnemyCount);
}

void GameManager_Raid::OnDestroy() {
  EventManager::onPlayerShoot.Remove(this, &GameManager_Raid::onPlayerShoot);
  EventManager::onEnemyCount.Unsubscribe(this, &GameManager_Raid::onEnemyCount);
  EventManager::onEnemyEscape.Unsubscribe(this, &GameManager_Raid::onEnemyEscape);
  // The bus would drop this one with the scene, but the controller can go before the bus does (an
  // unload destroys the scene's objects one by one): a result raised in between must not reach it.
  EventManager::onLevelCompleted.Remove(this, &GameManager_Raid::onLevelCompleted);
  GamesManager::OnDestroy();
}

void GameManager_Raid::Start() {
  EventManager::Fire_onSniperCamera(kSniperFovRatio);
  StartCoroutine(StartCR());
}

engine::Routine GameManager_Raid::StartCR() {
  co_await engine::WaitSeconds(kLeadIn);
  EventManager::Fire_onTargetActive(true);
  EventManager::Fire_onGameStart();
}

void GameManager_Raid::onLevelCompleted(bool isSuccess) {
  if (isSuccess) EventManager::Fire_increaseEnvironmenLevel();
}

void GameManager_Raid::onEnemyEscape(engine::Transform*) { EventManager::Fire_onLevelCompleted(false); }

void GameManager_Raid::onPlayerShoot(bool) { EventManager::Fire_onEnemyTrigger(); }

void GameManager_Raid::onEnemyCount(int count) {
  if (count == 0) EventManager::Fire_onLevelCompleted(true);
}

}  // namespace farshot
