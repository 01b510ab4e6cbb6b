#include "game/player/Aim_Sniper.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIAnimation.h"
#include "game/core/EventManager.h"

namespace farshot {

void Aim_Sniper::Awake() {
  Aim::Awake();
  mAnim = engine::Ref<engine::UIAnimation>(gameObject().GetComponent<engine::UIAnimation>());
  EventManager::onAim.Add(this, &Aim_Sniper::onAim);
  EventManager::onHeadshotBulletTimeBegin.Subscribe(this, &Aim_Sniper::OnHeadshotBulletTimeBegin);
  EventManager::onHeadshotBulletTimeEnd.Subscribe(this, &Aim_Sniper::OnHeadshotBulletTimeEnd);
  if (engine::Image* reticle = aimTarget.get()) reticle->gameObject().SetActive(false);
  if (engine::GameObject* outside = aimOutside.get()) outside->SetActive(false);
}

void Aim_Sniper::OnDestroy() {
  Aim::OnDestroy();
  EventManager::onAim.Remove(this, &Aim_Sniper::onAim);
  EventManager::onHeadshotBulletTimeBegin.Unsubscribe(this, &Aim_Sniper::OnHeadshotBulletTimeBegin);
  EventManager::onHeadshotBulletTimeEnd.Unsubscribe(this, &Aim_Sniper::OnHeadshotBulletTimeEnd);
}

void Aim_Sniper::onAim(bool state) {
  // The first aim event of the level, either way, reveals the reticle and the surround for good.
  if (engine::Image* reticle = aimTarget.get(); reticle && !reticle->gameObject().activeSelf()) {
    reticle->gameObject().SetActive(true);
    if (engine::GameObject* outside = aimOutside.get()) outside->SetActive(true);
  }
  if (!isAiming && state)
    Play(aimClip);
  else if (isAiming && !state)
    Play(aimEndClip);
  isAiming = state;
  if (engine::Image* indicator = aimIndicator.get()) indicator->gameObject().SetActive(!state);
}

void Aim_Sniper::OnHeadshotBulletTimeBegin(Bullet*, AimInfo) {
  onAim(false);
  Play(hideClip);
}

void Aim_Sniper::OnHeadshotBulletTimeEnd() {}

void Aim_Sniper::Play(const std::shared_ptr<engine::UIClip>& clip) {
  engine::UIAnimation* anim = mAnim.get();
  if (!anim) return;
  anim->Stop();
  if (clip) anim->Play(clip);
}

}  // namespace farshot
