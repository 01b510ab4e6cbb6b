/*
 * Wraps each advert request in a callback that restarts the game if needed and then runs the
 * caller's action, and hands that callback to the plugged-in service. With no service the callback
 * runs at once, inside the request.
 */
#include "game/core/AdsManager.h"

#include <utility>

#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"

namespace farshot {
namespace {
AdsManager::Service* g_service = nullptr;
}

void AdsManager::SetService(Service* service) { g_service = service; }
AdsManager::Service* AdsManager::service() { return g_service; }

void AdsManager::ShowInterstitial(Action action) {
  if (pauseAroundAdverts) Pause();
  auto done = [action = std::move(action)] {
    // Resume comes before the action, so a time scale set by the action is not overwritten with 1.
    if (pauseAroundAdverts) Resume();
    if (action) action();
  };
  if (!g_service) return done();  // no ad unit: the request is over at once
  g_service->ShowInterstitial(std::move(done));
}

void AdsManager::ShowRewarded(Action action) {
  if (pauseAroundAdverts) Pause();
  auto done = [action = std::move(action)](bool earned) {
    if (pauseAroundAdverts) Resume();
    if (earned && action) action();
  };
  // Goes through done rather than just returning, so a pause made above is undone.
  if (!g_service) return done(false);  // no ad unit: nothing to watch, no reward
  g_service->ShowRewarded(std::move(done));
}

void AdsManager::Pause() {
  engine::Time::setTimeScale(0);
  engine::AudioListener::setPaused(true);
}

void AdsManager::Resume() {
  engine::Time::setTimeScale(1);
  engine::AudioListener::setPaused(false);
}

}  // namespace farshot
