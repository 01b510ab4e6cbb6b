#include "game/ui/player_HealthCanvas.h"

#include "engine/ui/Slider.h"
#include "game/core/EventManager.h"

namespace farshot {

void player_HealthCanvas::Awake() {
  curHP = maxHP ? maxHP->value : 0.0f;
  EventManager::onPlayerGetDamage.Subscribe(this, &player_HealthCanvas::onPlayerGetDamage);
}

void player_HealthCanvas::OnDestroy() {
  EventManager::onPlayerGetDamage.Unsubscribe(this, &player_HealthCanvas::onPlayerGetDamage);
}

void player_HealthCanvas::onPlayerGetDamage(float damage) {
  curHP -= damage;
  // A missing or zero maximum would divide by zero: the bar then reads empty.
  float max = maxHP ? maxHP->value : 0.0f;
  UpdateHealthBarAmount(max > 0 ? curHP / max : 0.0f);
}

void player_HealthCanvas::UpdateHealthBarAmount(float fraction) {
  if (engine::Slider* s = p_Slider.get()) s->SetValue(fraction);
}

}  // namespace farshot
