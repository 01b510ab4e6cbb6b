/*
 * Shows level texts in answer to events. Action and info texts share one path through ShowInfo
 * onto the info line, while a success puts a random praise text on the action panel. Awake looks
 * up the animations, subscribes and hides both displays; OnDestroy removes the same three
 * subscriptions.
 */
#include "game/ui/ActionTextPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAnimation.h"
#include "game/core/EventManager.h"

namespace farshot {

namespace {
// A null component gives a null animation, so an unset designer field leaves its reference empty
// and the handlers skip it.
engine::UIAnimation* AnimOf(const engine::Component* c) {
  return c ? c->gameObject().GetComponent<engine::UIAnimation>() : nullptr;
}
}  // namespace

void ActionTextPanel::Awake() {
  infoTextAnimComp = AnimOf(infoText.get());
  actionTextAnimComp = AnimOf(actionText.get());
  if (engine::GameObject* p = actionPanel.get()) actionPanelAnimComp = p->GetComponent<engine::UIAnimation>();
  EventManager::onActionText.Add(this, &ActionTextPanel::onActionText);
  EventManager::onInfoText.Add(this, &ActionTextPanel::onInfoText);
  EventManager::onSuccess.Add(this, &ActionTextPanel::onSuccess);
  if (engine::GameObject* p = actionPanel.get()) p->SetActive(false);
  // Only the text component is switched off here, not its object, which is why ShowInfo uses
  // setEnabled rather than SetActive.
  if (engine::Text* t = infoText.get()) t->setEnabled(false);
}

void ActionTextPanel::OnDestroy() {
  EventManager::onActionText.Remove(this, &ActionTextPanel::onActionText);
  EventManager::onInfoText.Remove(this, &ActionTextPanel::onInfoText);
  EventManager::onSuccess.Remove(this, &ActionTextPanel::onSuccess);
}

void ActionTextPanel::onActionText(std::string text) { ShowInfo(text); }
void ActionTextPanel::onInfoText(std::string text) { ShowInfo(text); }

void ActionTextPanel::ShowInfo(const std::string& text) {
  engine::Text* t = infoText.get();
  if (!t) return;
  t->text = text;
  // The info line starts switched off; showing a text switches it on, and its animation fades it.
  t->setEnabled(true);
  if (engine::UIAnimation* a = infoTextAnimComp.get()) a->Play();
}

void ActionTextPanel::onSuccess() {
  // The 5 matches the size of successTexts, whose valid indices are 0 to 4, so a change to that
  // list needs a change here too.
  std::string_view praise = successTexts[static_cast<size_t>(engine::Random::Range(0, 5))];
  // The panel was hidden in Awake and is switched on before its animation plays. Nothing in this
  // class hides it again; a later success replaces the text and replays the animation.
  if (engine::GameObject* p = actionPanel.get()) p->SetActive(true);
  if (engine::Text* t = actionText.get()) t->text.assign(praise);
  if (engine::UIAnimation* a = actionPanelAnimComp.get()) a->Play();
}

}  // namespace farshot
