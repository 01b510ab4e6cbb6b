#pragma once
// player_HealthCanvas: the marksman's health as a slider, lowered by every hit he takes. The fraction
// is handed to the slider as it is (the slider keeps what it shows within its range).
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/FloatValue.h"

namespace engine {
class Slider;
}

namespace farshot {

class player_HealthCanvas : public engine::Component {
 public:
  // ---- designer fields ----
  engine::Ref<engine::Slider> p_Slider;
  std::shared_ptr<FloatValue> maxHP;  // the marksman's maximum hit points

  // ---- state ----
  float curHP = 0;

  void Awake() override;
  void OnDestroy() override;

  // ---- bus ----
  void onPlayerGetDamage(float damage);

  void UpdateHealthBarAmount(float fraction);
};

}  // namespace farshot
