/*
 * Keeps a pressed flag from left-button downs and ups and turns it, with interactability, into a
 * tint rewritten at every late update, so a change in a canvas group above shows without any
 * notification.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Button::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::Combined(gameObject()).interactable;
}

void Button::Awake() { ApplyTint(); }

Graphic* Button::tinted() const { return targetGraphic ? targetGraphic.get() : gameObject().GetComponent<Graphic>(); }

void Button::LateUpdate() { ApplyTint(); }

void Button::OnDisable() {
  pressed_ = false;
  // Sets the colour directly: ApplyTint would pick disabledColor once isActiveAndEnabled is false.
  if (Graphic* g = tinted()) g->tint = normalColor;
}

void Button::ApplyTint() {
  Graphic* g = tinted();
  if (!g) return;
  // Being non-interactable outranks a held press, which shows again if the button recovers before
  // the release.
  g->tint = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
}

void Button::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  pressed_ = true;
  ApplyTint();
}

void Button::OnPointerUp(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  pressed_ = false;
  ApplyTint();
}

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace engine
