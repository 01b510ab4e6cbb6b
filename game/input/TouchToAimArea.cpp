#include "game/input/TouchToAimArea.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/core/EventManager.h"
#include "game/input/EasyJoystick.h"

namespace farshot {

namespace {
TarnGames::EasyJoystick* FirstJoystick() {
  TarnGames::EasyJoystick* found = nullptr;
  engine::Engine::Get().ForEachObject([&found](engine::GameObject& obj) {
    if (!found) found = obj.GetComponent<TarnGames::EasyJoystick>();
  });
  return found;
}
}  // namespace

void TouchToAimArea::Awake() {
  if (TarnGames::EasyJoystick* j = FirstJoystick()) {
    j->showJoystick = false;
    joystick = engine::Ref<TarnGames::EasyJoystick>(j);
  }
  std::vector<engine::Image*> found;
  gameObject().GetComponentsInChildren<engine::Image>(found);
  images.reserve(found.size());
  imageAlphas.reserve(found.size());
  for (engine::Image* i : found) {
    images.emplace_back(i);
    imageAlphas.push_back(i->color.a);
  }

  EventManager::onLevelCompleted.Add(this, &TouchToAimArea::onLevelCompleted);
  EventManager::onAim.Add(this, &TouchToAimArea::onAim);
  EventManager::onTargetActive.Add(this, &TouchToAimArea::onTargetActive);
  EventManager::onReloadStatus.Add(this, &TouchToAimArea::onReloadStatus);
  EventManager::onHeadshotBulletTimeBegin.Subscribe(this, &TouchToAimArea::onHeadshotBulletTimeBegin);
  EventManager::onHeadshotBulletTimeEnd.Subscribe(this, &TouchToAimArea::onHeadshotBulletTimeEnd);
  EventManager::onPlayerDeath.Add(this, &TouchToAimArea::onPlayerDeath);
  EventManager::onEnemyEscape.Subscribe(this, &TouchToAimArea::onEnemyEscape);
  gameObject().SetActive(false);
}

void TouchToAimArea::OnDestroy() {
  // The private events outlive the scene; the public ones are removed too, so that nothing reaches a
  // destroyed area even where the bus outlives it.
  EventManager::onHeadshotBulletTimeBegin.Unsubscribe(this, &TouchToAimArea::onHeadshotBulletTimeBegin);
  EventManager::onHeadshotBulletTimeEnd.Unsubscribe(this, &TouchToAimArea::onHeadshotBulletTimeEnd);
  EventManager::onEnemyEscape.Unsubscribe(this, &TouchToAimArea::onEnemyEscape);
  EventManager::onLevelCompleted.Remove(this, &TouchToAimArea::onLevelCompleted);
  EventManager::onAim.Remove(this, &TouchToAimArea::onAim);
  EventManager::onTargetActive.Remove(this, &TouchToAimArea::onTargetActive);
  EventManager::onReloadStatus.Remove(this, &TouchToAimArea::onReloadStatus);
  EventManager::onPlayerDeath.Remove(this, &TouchToAimArea::onPlayerDeath);
}

// ---- pointer ----

void TouchToAimArea::OnPointerDown(engine::PointerEventData& e) {
  if (TarnGames::EasyJoystick* j = joystick.get()) j->OnPointerDown(e);
  EventManager::Fire_onAim(true);
  SetPictures(false);
}

void TouchToAimArea::OnPointerUp(engine::PointerEventData& e) {
  if (TarnGames::EasyJoystick* j = joystick.get()) j->OnPointerUp(e);
}

void TouchToAimArea::OnBeginDrag(engine::PointerEventData& e) {
  if (TarnGames::EasyJoystick* j = joystick.get()) j->OnBeginDrag(e);
}

void TouchToAimArea::OnEndDrag(engine::PointerEventData& e) {
  if (TarnGames::EasyJoystick* j = joystick.get()) j->OnEndDrag(e);
}

void TouchToAimArea::OnPointerCancel(engine::PointerEventData& e) {
  if (TarnGames::EasyJoystick* j = joystick.get()) j->OnPointerCancel(e);
}

// ---- bus ----

void TouchToAimArea::onTargetActive(bool state) {
  cachedAimStatus = state;
  Show(state && !isReloading);
}

void TouchToAimArea::onReloadStatus(bool status) {
  isReloading = status;
  Show(!status && cachedAimStatus);
}

void TouchToAimArea::onAim(bool state) {
  if (isLevelCompleted) return;
  if (playerDeath || targetEscape)
    Show(false);
  else if (!state)
    SetPictures(true);
}

void TouchToAimArea::onHeadshotBulletTimeBegin(Bullet*, AimInfo) { Show(false); }

// Back as aiming allows: a reload that started meanwhile keeps the area hidden until it ends.
void TouchToAimArea::onHeadshotBulletTimeEnd() { Show(cachedAimStatus && !isReloading); }

void TouchToAimArea::onLevelCompleted(bool) {
  isLevelCompleted = true;
  Show(false);
}

void TouchToAimArea::onPlayerDeath() { playerDeath = true; }

void TouchToAimArea::onEnemyEscape(engine::Transform*) { targetEscape = true; }

// Once the level is over the area stays hidden, whatever arrives later (a bullet time or a reload
// that ends after the last kill).
void TouchToAimArea::Show(bool on) { gameObject().SetActive(on && !isLevelCompleted); }

// Off is see-through rather than switched off: the pictures are what catches the area's touches.
void TouchToAimArea::SetPictures(bool on) {
  for (size_t k = 0; k < images.size(); ++k)
    if (engine::Image* i = images[k].get()) i->color.a = on ? imageAlphas[k] : 0.0f;
}

}  // namespace farshot
