#include "game/ui/CoinPanel.h"

#include "engine/core/GameObject.h"
#include "game/core/EventManager.h"

namespace farshot {

void CoinPanel::Awake() {
  EventManager::onLevelStarted.Add(this, &CoinPanel::onLevelStarted);
  EventManager::onLevelCompleted.Add(this, &CoinPanel::onLevelCompleted);
  subscribed_ = true;
  // The level may have started before the panel was made: it begins out of sight either way.
  gameObject().SetActive(false);
}

void CoinPanel::OnDestroy() {
  if (!subscribed_) return;
  subscribed_ = false;
  EventManager::onLevelStarted.Remove(this, &CoinPanel::onLevelStarted);
  EventManager::onLevelCompleted.Remove(this, &CoinPanel::onLevelCompleted);
}

void CoinPanel::onLevelStarted() { gameObject().SetActive(false); }
void CoinPanel::onLevelCompleted(bool) { gameObject().SetActive(true); }

}  // namespace farshot
