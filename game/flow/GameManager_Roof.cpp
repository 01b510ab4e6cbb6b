#include "game/flow/GameManager_Roof.h"

#include "game/core/EventManager.h"

namespace farshot {

void GameManager_Roof::Awake() {
  GamesManager::Awake();
  EventManager::onEnemyCount.Subscribe(this, &GameManager_Roof::onEnemyCount);
  EventManager::onPlayerShoot.Add(this, &GameManager_Roof::onPlayerShoot);
}

void GameManager_Roof::OnDestroy() {
  EventManager::onPlayerShoot.Remove(this, &GameManager_Roof::onPlayerShoot);
  EventManager::onEnemyCount.Unsubscribe(this, &GameManager_Roof::onEnemyCount);
  GamesManager::OnDestroy();
}

void GameManager_Roof::Start() {
  EventManager::Fire_onSniperCamera(kSniperFovRatio);
  StartCoroutine(StartCR());
  // The longer time flashes up first and gives way to the real count within the frame.
  EventManager::Fire_onTimerTick(gamerTime);
  EventManager::Fire_onTimerSetActive(true);
  SetActiveTimer_Player(true);
}

engine::Routine GameManager_Roof::StartCR() {
  co_await engine::WaitSeconds(kCameraLeadIn);
  EventManager::Fire_onGameStart();
  co_await engine::WaitSeconds(kAimLeadIn);
  EventManager::Fire_onTargetActive(true);
  EventManager::Fire_onActionText(kActionText);
}

engine::Routine GameManager_Roof::LevelCompeletedCR() {
  co_await engine::WaitSeconds(kWinDelay);
  EventManager::Fire_onLevelCompleted(true);
}

void GameManager_Roof::onPlayerTimeEnd() { EventManager::Fire_onLevelCompleted(false); }

void GameManager_Roof::onPlayerShoot(bool) {
  // Hit or miss, the shot is heard: the prisoner runs for it and every enemy is alarmed.
  EventManager::Fire_onPrisonerEscape();
  EventManager::Fire_onEnemyTrigger();
}

void GameManager_Roof::onEnemyCount(int count) {
  if (count == 0) StartCoroutine(LevelCompeletedCR());
}

}  // namespace farshot
