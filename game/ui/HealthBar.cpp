/*
 * Turns its object toward PlayerPost::position in LateUpdate and passes a given fraction to the
 * image's fillAmount unclamped, if there is an image.
 */
#include "game/ui/HealthBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/core/PlayerPost.h"

namespace farshot {

void HealthBar::LateUpdate() { transform().LookAt(PlayerPost::position); }

void HealthBar::UpdateHealthBarAmount(float fraction) {
  if (engine::Image* image = healthImage.get()) image->fillAmount = fraction;
}

}  // namespace farshot
