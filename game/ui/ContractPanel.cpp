/*
 * Fills a contract card once, in Start, and switches its own object off on the first aim or at the
 * level's end. Awake hooks both events and OnDestroy unhooks the same pairs. After Awake the
 * handlers only hide the object, so nothing here brings the card back.
 */
#include "game/ui/ContractPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/economy/ContractData.h"
#include "game/flow/GameManager.h"

namespace farshot {

void ContractPanel::Awake() {
  gameObject().SetActive(true);
  EventManager::onLevelCompleted.Add(this, &ContractPanel::onLevelCompleted);
  EventManager::onAim.Add(this, &ContractPanel::onAim);
}

void ContractPanel::OnDestroy() {
  EventManager::onLevelCompleted.Remove(this, &ContractPanel::onLevelCompleted);
  EventManager::onAim.Remove(this, &ContractPanel::onAim);
}

void ContractPanel::Start() {
  if (engine::Text* t = ContractLevelText.get())
    t->text = "CONTRACT " + std::to_string(GameManager::environmentLevel());
  if (engine::Image* i = TargetSprite.get()) i->sprite = SpriteName(ContractData::GetActiveContract().GetSprite());
}

std::string ContractPanel::SpriteName(std::string_view resourcePath) {
  constexpr std::string_view kFolder = "Sprites/";
  // substr stops at the end of the text, so a path shorter than the folder name just fails the
  // comparison and comes back whole.
  if (resourcePath.substr(0, kFolder.size()) == kFolder) resourcePath.remove_prefix(kFolder.size());
  return std::string(resourcePath);
}

void ContractPanel::onLevelCompleted(bool) { gameObject().SetActive(false); }

void ContractPanel::onAim(bool state) {
  // Lowering the scope arrives here as false and leaves the card as it is.
  if (state) gameObject().SetActive(false);
}

}  // namespace farshot
