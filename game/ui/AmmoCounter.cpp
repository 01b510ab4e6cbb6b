/*
 * Rewrites the text on its own object at each onAmmoCountChange event, pairing the event's count
 * with the capacity from UpgradeManager.
 */
#include "game/ui/AmmoCounter.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/economy/UpgradeManager.h"

namespace farshot {

void AmmoCounter::Awake() {
  ammoText = gameObject().GetComponent<engine::Text>();
  EventManager::onAmmoCountChange.Add(this, &AmmoCounter::onAmmoCountChange);
}

void AmmoCounter::OnDestroy() { EventManager::onAmmoCountChange.Remove(this, &AmmoCounter::onAmmoCountChange); }

void AmmoCounter::onAmmoCountChange(int count) {
  engine::Text* text = ammoText.get();
  if (!text) return;
  // Two 32-bit ints take at most 11 characters each, so with the slash and the terminator 24 bytes
  // are enough.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d/%d", count, UpgradeManager::Magazine_Capacity());
  text->text.assign(buf);
}

}  // namespace farshot
