/*
 * Plays scope clips on aim changes and narrows the main camera's drawing while the scope's
 * surround hides the rest. onAim compares the new state with isAiming to choose a clip; LateUpdate
 * then tests the surround each frame and sets or lifts the drawing rectangle. That rectangle lives
 * on the camera, not here, so OnDisable and OnDestroy both lift it.
 */
#include "game/player/Aim_Sniper.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIAnimation.h"
#include "game/core/EventManager.h"

namespace farshot {

void Aim_Sniper::Awake() {
  Aim::Awake();
  piecesScratch_.reserve(kSurroundPieces);
  mAnim = engine::Ref<engine::UIAnimation>(gameObject().GetComponent<engine::UIAnimation>());
  EventManager::onAim.Add(this, &Aim_Sniper::onAim);
  EventManager::onHeadshotBulletTimeBegin.Subscribe(this, &Aim_Sniper::OnHeadshotBulletTimeBegin);
  EventManager::onHeadshotBulletTimeEnd.Subscribe(this, &Aim_Sniper::OnHeadshotBulletTimeEnd);
  if (engine::Image* reticle = aimTarget.get()) reticle->gameObject().SetActive(false);
  if (engine::GameObject* outside = aimOutside.get()) outside->SetActive(false);
}

bool Aim_Sniper::SurroundCovers() const {
  engine::GameObject* outside = aimOutside.get();
  engine::RectTransform* hole = aimHole.get();
  if (!outside || !hole || !outside->activeInHierarchy() || !hole->gameObject().activeInHierarchy()) return false;
  // The group first: with the scope closed it is see-through, and nothing else needs a look.
  const float group = engine::CanvasGroup::Combined(*outside).alpha;
  if (group < kOpaque) return false;
  const engine::Canvas* canvas = outside->GetComponentInParent<engine::Canvas>();
  if (!canvas || !canvas->isActiveAndEnabled()) return false;
  // Every dark piece of the surround must be fully opaque: the least visible one decides.
  std::vector<engine::Image*>& pieces = piecesScratch_;
  // Reusing the list keeps its reserved capacity, so up to 16 pieces need no new allocation for it
  // here.
  pieces.clear();
  outside->GetComponentsInChildren<engine::Image>(pieces);
  if (pieces.empty()) return false;
  // Alphas multiply: group 1.0 with a piece colour of 0.9 and tint 1.0 gives 0.9, below kOpaque,
  // so the view stays whole.
  for (const engine::Image* piece : pieces)
    if (!piece->isActiveAndEnabled() || group * piece->color.a * piece->tint.a < kOpaque) return false;
  return true;
}

void Aim_Sniper::ClipView(bool on) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  if (!on) {
    // A zero rectangle stands for no narrowing.
    cam->drawRect = engine::Vec4(0.0f);
    return;
  }
  // aimHole needs no null check because LateUpdate passes true only after SurroundCovers has found
  // it. Corners (400, 100) and (880, 580) become (400, 100, 480, 480): origin, then size.
  const engine::Rect r = aimHole->screenRect();
  cam->drawRect = engine::Vec4(r.min.x, r.min.y, r.max.x - r.min.x, r.max.y - r.min.y);
}

void Aim_Sniper::LateUpdate() { ClipView(SurroundCovers()); }

void Aim_Sniper::OnDisable() { ClipView(false); }

void Aim_Sniper::OnDestroy() {
  Aim::OnDestroy();
  ClipView(false);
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
  // Closing first sets isAiming to false and brings the crosshair back. If the scope was open this
  // starts aimEndClip, which the next Play stops at once in favour of hideClip; a later
  // onAim(true) then plays aimClip as usual.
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
