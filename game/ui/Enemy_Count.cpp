/*
 * Turns the bus's count of living enemies into a "killed / total" text. Start fixes the total, and
 * each event derives the kills from it by subtraction.
 */
#include "game/ui/Enemy_Count.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/actors/Enemy.h"
#include "game/core/EventManager.h"

namespace farshot {

void Enemy_Count::Awake() {
  countText = gameObject().GetComponent<engine::Text>();
  EventManager::onEnemyCount.Subscribe(this, &Enemy_Count::onEnemyCount);
}

void Enemy_Count::OnDestroy() { EventManager::onEnemyCount.Unsubscribe(this, &Enemy_Count::onEnemyCount); }

void Enemy_Count::Start() {
  allEnemyCount = Enemy::enemyCount;
  killedEnemy = 0;
  Show();
}

void Enemy_Count::onEnemyCount(int count) {
  // With 5 enemies at the start and 3 still alive this gives 2.
  killedEnemy = allEnemyCount - count;
  Show();
}

void Enemy_Count::Show() {
  engine::Text* text = countText.get();
  if (!text) return;
  char buf[32];
  // Two ints of up to 11 characters, the separator and the terminator need 26 bytes, so 32 are
  // enough.
  std::snprintf(buf, sizeof buf, "%d / %d", killedEnemy, allEnemyCount);
  text->text.assign(buf);
}

}  // namespace farshot
