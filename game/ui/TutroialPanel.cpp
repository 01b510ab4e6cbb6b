/*
 * Listens for ammo changes on level 1 only, and hides its object once the count is 1 or less.
 */
#include "game/ui/TutroialPanel.h"

#include "engine/core/GameObject.h"
#include "game/core/EventManager.h"
#include "game/flow/GameManager.h"

namespace farshot {

void TutroialPanel::Awake() {
  if (GameManager::currentLevel() == 1)
    EventManager::onAmmoCountChange.Add(this, &TutroialPanel::onAmmoCountChange);
  else
    gameObject().SetActive(false);
}

// Runs on every level, also where Awake added no listener.
void TutroialPanel::OnDestroy() { EventManager::onAmmoCountChange.Remove(this, &TutroialPanel::onAmmoCountChange); }

void TutroialPanel::onAmmoCountChange(int count) {
  if (count <= 1) gameObject().SetActive(false);
}

}  // namespace farshot
