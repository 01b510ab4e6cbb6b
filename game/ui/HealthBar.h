#pragma once
// HealthBar: a fill bar that keeps turning to face the marksman (after every frame's updates) and
// shows whatever fraction it is given. Nothing in the game feeds it today.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class GameObject;
}  // namespace engine

namespace farshot {

class HealthBar : public engine::Component {
 public:
  // ---- designer fields ----
  engine::Ref<engine::Image> healthImage;  // a filled image
  engine::Ref<engine::GameObject> bg;      // its background; nothing reads it

  void LateUpdate() override;
  void UpdateHealthBarAmount(float fraction);
};

}  // namespace farshot
