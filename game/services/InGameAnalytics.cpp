#include "game/services/InGameAnalytics.h"

#include "game/core/EventManager.h"
#include "game/flow/GameManager.h"
#include "game/services/kit/LumeManager.h"

namespace farshot {

using Lumera::GameUtils::LumeManager;

bool InGameAnalytics::Intersitial_10_sec() {
  LumeManager* m = LumeManager::Current();
  return m && m->abTestingManager.IsPlayerSample(kTenSecondSample);
}

// The design lets scene parts rely on the bus emptying its public events with the scene; this one
// removes its handlers itself as well, so that a reporter destroyed before its bus is never called.
void InGameAnalytics::Awake() {
  EventManager::onLevelStarted.Add(this, &InGameAnalytics::OnLevelStarted);
  EventManager::onLevelCompleted.Add(this, &InGameAnalytics::OnLevelCompleted);
}

void InGameAnalytics::OnDestroy() {
  EventManager::onLevelStarted.Remove(this, &InGameAnalytics::OnLevelStarted);
  EventManager::onLevelCompleted.Remove(this, &InGameAnalytics::OnLevelCompleted);
}

void InGameAnalytics::OnLevelStarted() {
  if (LumeManager* m = LumeManager::Current()) m->OnGameStarted(GameManager::currentLevel());
}

void InGameAnalytics::OnLevelCompleted(bool isSuccess) {
  if (LumeManager* m = LumeManager::Current()) m->OnGameFinished(isSuccess, 0);
}

}  // namespace farshot
