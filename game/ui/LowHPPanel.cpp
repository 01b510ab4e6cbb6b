/*
 * Flashes an image's alpha when damage arrives. The handler sets the target and restarts a single
 * routine, which steps the alpha up, holds it, steps it down and switches the image off. aimAlpha
 * is the target and aimColor the working colour, both shared with StepTowardAim.
 */
#include "game/ui/LowHPPanel.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/core/EventManager.h"

namespace farshot {

void LowHPPanel::Awake() {
  image = gameObject().GetComponent<engine::Image>();
  if (engine::Image* i = image.get()) i->setEnabled(false);
  EventManager::onPlayerGetDamage.Subscribe(this, &LowHPPanel::onPlayerGetDamage);
}

void LowHPPanel::OnDestroy() { EventManager::onPlayerGetDamage.Unsubscribe(this, &LowHPPanel::onPlayerGetDamage); }

void LowHPPanel::onPlayerGetDamage(float) {
  aimAlpha = kFlashAlpha;
  change();
}

void LowHPPanel::change() {
  // Two flashes at once would share aimAlpha, and the older one setting it to 0 would cut the
  // newer one short.
  StopCoroutine(changeCR);
  changeCR = StartCoroutine(FlashCR());
}

bool LowHPPanel::StepTowardAim() {
  engine::Image* i = image.get();
  // The rise from 0 therefore ends at 0.5 or a little above, and the fall at 0.1 or below, where
  // the image is switched off.
  if (!i || std::fabs(aimColor.a - aimAlpha) <= kCloseEnough) return false;
  float step = kStepRate * engine::Time::deltaTime();
  // At 60 frames a second each step is about 0.067, so the pair moves the alpha by about 0.13 a
  // frame; MoveTowards does not pass the target.
  aimColor.a = engine::MoveTowards(aimColor.a, aimAlpha, step);
  aimColor.a = engine::MoveTowards(aimColor.a, aimAlpha, step);
  i->color = aimColor;
  return true;
}

// One routine without nested ones: a nested routine would be made (and allocated) halfway through.
engine::Routine LowHPPanel::FlashCR() {
  engine::Image* i = image.get();
  if (!i) co_return;
  i->setEnabled(true);
  aimColor = i->color;  // an interrupted flash goes on from where it stood
  while (StepTowardAim()) co_await engine::NextFrame();
  co_await engine::WaitSeconds(kHoldSeconds);
  aimAlpha = 0;
  while (StepTowardAim()) co_await engine::NextFrame();
  // Looked up again because the image may have been destroyed during the waits.
  if ((i = image.get())) i->setEnabled(false);
}

}  // namespace farshot
