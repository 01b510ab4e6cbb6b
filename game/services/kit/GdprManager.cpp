/*
 * Runs the consent overlay. Show keeps the callback and turns the screen on, a button press goes
 * through OnAccept or OnDecline to Close, and Close stores the answer, hides the screen and runs
 * the callback.
 */
#include "game/services/kit/GdprManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/services/kit/BaseManager.h"
#include "game/services/kit/LumeManager.h"

namespace Lumera::GameUtils {

void GdprManager::Awake() {
  if (engine::GameObject* s = screen.get()) s->SetActive(false);
  if (engine::Button* b = bAccept.get()) b->onClick.Add(this, &GdprManager::OnAccept);
  if (engine::Button* b = bDecline.get()) b->onClick.Add(this, &GdprManager::OnDecline);
}

void GdprManager::OnDestroy() {
  if (engine::Button* b = bAccept.get()) b->onClick.Remove(this, &GdprManager::OnAccept);
  if (engine::Button* b = bDecline.get()) b->onClick.Remove(this, &GdprManager::OnDecline);
}

bool GdprManager::isShown() const {
  engine::GameObject* s = screen.get();
  return s && s->activeSelf();
}

void GdprManager::Show(std::function<void()> onClose) {
  onClose_ = std::move(onClose);
  // Without a screen no button can answer, so the call closes at once with the stored answer and
  // the callback still runs.
  if (engine::GameObject* s = screen.get())
    s->SetActive(true);
  else
    Close(LumeManager::Current() ? LumeManager::Current()->dataManager.HasAdsConsent() : true);
}

void GdprManager::Close(bool consent) {
  if (LumeManager* m = LumeManager::Current()) m->dataManager.SetAdsConsent(consent);
  if (engine::GameObject* s = screen.get()) s->SetActive(false);
  // The callback is taken out and the member cleared before the call, so a callback that calls
  // Show again keeps the new one it sets.
  auto done = std::move(onClose_);
  onClose_ = nullptr;
  if (done) done();
}

}  // namespace Lumera::GameUtils
