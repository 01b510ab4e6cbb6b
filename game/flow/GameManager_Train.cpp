/*
 * Turns shots and enemy counts into the train level's result. Start only runs the timed opening;
 * from then on the two handlers decide. A shot can lose the level at once, while a count of 0
 * starts the delayed win, and both end in onLevelCompleted.
 */
#include "game/flow/GameManager_Train.h"

#include "game/actors/Enemy.h"
#include "game/core/EventManager.h"
#include "game/economy/UpgradeManager.h"

namespace farshot {

void GameManager_Train::Awake() {
  GamesManager::Awake();
  EventManager::onPlayerShoot.Add(this, &GameManager_Train::onPlayerShoot);
  EventManager::onEnemyCount.Subscribe(this, &GameManager_Train::onEnemyCount);
}

void GameManager_Train::OnDestroy() {
  EventManager::onPlayerShoot.Remove(this, &GameManager_Train::onPlayerShoot);
  EventManager::onEnemyCount.Unsubscribe(this, &GameManager_Train::onEnemyCount);
  GamesManager::OnDestroy();
}

void GameManager_Train::Start() {
  EventManager::Fire_onSniperCamera(kSniperFovRatio);
  StartCoroutine(StartCR());
}

engine::Routine GameManager_Train::StartCR() {
  co_await engine::WaitSeconds(kCameraLeadIn);
  EventManager::Fire_onGameStart();
  co_await engine::WaitSeconds(kAimLeadIn);
  EventManager::Fire_onTargetActive(true);
  EventManager::Fire_onActionText(kActionText);
}

engine::Routine GameManager_Train::LevelCompeletedCR() {
  // Qualified with engine:: since a plain WaitSeconds would name the base's member, which leaves
  // out headshot time.
  co_await engine::WaitSeconds(kWinDelay);
  // Paid before the win is raised, so a handler of onLevelCompleted that reads the purse finds the
  // bonus included: 120 becomes 420.
  UpgradeManager::Level_Wallet(UpgradeManager::Level_Wallet() + kRescueBonus);
  EventManager::Fire_onLevelCompleted(true);
}

void GameManager_Train::onPlayerShoot(bool) {
  EventManager::Fire_onEnemyTrigger();
  // The shot is judged after its damage: a shot that killed the last enemy finds the count at 0.
  if (Enemy::enemyCount != 0) EventManager::Fire_onLevelCompleted(false);
}

void GameManager_Train::onEnemyCount(int count) {
  if (count != 0) return;
  EventManager::Fire_onPrisonerEscape();
  StartCoroutine(LevelCompeletedCR());
}

}  // namespace farshot
