#pragma once
// Aim_Sniper: the sniper rifle's aim probe and scope overlay. It runs the base probe (the ray through
// the crosshair, the impacts) and plays the scope on the aim canvas: aimClip when the scope opens,
// aimEndClip when it closes, hideClip when a headshot bullet time begins (which closes the scope
// first). The reticle (aimTarget) and the dark surround (aimOutside) are hidden until the first aim
// event of the level reveals them for good; from then on the clips show and hide the scope. The
// crosshair (aimIndicator) shows exactly while the scope is down.
//
//   { "type": "Aim_Sniper", "aimIndicator": "Crosshair", "aimTarget": "Scope/Reticle",
//     "aimOutside": "Scope/Surround", "aimClip": "UI/Scope/ScopeIn", "aimEndClip": "UI/Scope/ScopeOut",
//     "hideClip": "UI/Scope/ScopeHide", ...the base probe's fields }    with a UIAnimation beside it
//
// A repeated aim event of the same state plays nothing.
//
// While the surround is fully opaque (the scope up, at rest or still scaling), the main camera draws
// only the hole's rectangle (aimHole, Camera::drawRect): the rest of the view is hidden anyway.
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "game/core/AimInfo.h"
#include "game/player/Aim.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class UIAnimation;
class UIClip;
}  // namespace engine

namespace farshot {

class Bullet;

class Aim_Sniper : public Aim {
 public:
  // ---- designer fields ----
  std::shared_ptr<engine::UIClip> aimClip;     // the scope opens
  std::shared_ptr<engine::UIClip> aimEndClip;  // the scope closes
  std::shared_ptr<engine::UIClip> hideClip;    // a headshot sequence starts
  engine::Ref<engine::Image> aimTarget;        // the reticle; hidden (its object off) until the first aim event
  engine::Ref<engine::GameObject> aimOutside;  // the dark surround; off until the first aim event
  engine::Ref<engine::RectTransform> aimHole;  // the surround's hole: the one part of the view that shows

  // ---- state ----
  static constexpr float kOpaque = 0.999f;
  static constexpr size_t kSurroundPieces = 16;  // room for the surround's images, made at load
  engine::Ref<engine::UIAnimation> mAnim;        // the clip player on this object
  bool isAiming = false;

  // ---- hooks ----
  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

  // ---- bus ----
  void onAim(bool state);
  void OnHeadshotBulletTimeBegin(Bullet* bullet, AimInfo aimInfo);
  void OnHeadshotBulletTimeEnd();

 private:
  void Play(const std::shared_ptr<engine::UIClip>& clip);
  bool SurroundCovers() const;
  mutable std::vector<engine::Image*>
      piecesScratch_;  // kept between frames  // the surround is drawn, whole and opaque, this frame
  void ClipView(bool on);
};

}  // namespace farshot
