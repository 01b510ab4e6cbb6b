/*
 * Subscribes to a button's click for the component's lifetime and forwards each click to the
 * settings panel.
 */
#include "game/services/SettingsButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/services/kit/LumeManager.h"
#include "game/services/kit/SettingManager.h"

namespace farshot {

void SettingsButton::Awake() {
  if (!button) button = engine::Ref<engine::Button>(gameObject().GetComponent<engine::Button>());
  if (engine::Button* b = button.get()) b->onClick.Add(this, &SettingsButton::OnClick);
}

// Takes back the subscription made in Awake, so the button keeps no handler for a destroyed
// component.
void SettingsButton::OnDestroy() {
  if (engine::Button* b = button.get()) b->onClick.Remove(this, &SettingsButton::OnClick);
}

void SettingsButton::OnClick() {
  if (auto* m = Lumera::GameUtils::LumeManager::Current())
    if (auto* panel = m->settingManager.get()) panel->Show();
}

}  // namespace farshot
