#pragma once
// TouchToAimArea: the play screen's full-screen touch surface. A press on it raises the scope
// (onAim(true)) and the finger's down, up, drag begin and drag end are passed on to the scene's joystick,
// whose pointer-down and pointer-up reports the player follows. It shows itself only while aiming is
// allowed: from onTargetActive(true) on, not while reloading, not during the headshot bullet time, and
// never again once the level is over.
//
//   { "type": "TouchToAimArea" }   on a full-screen object with a (transparent) picture to catch touches
//
// What a bot does: once the level is ready (the area shows), press anywhere on the screen, move the
// pointer to aim, release to fire. A press while the area is hidden reaches nothing.
//
// While aiming the area's pictures are switched off: they are drawn fully transparent but still catch
// touches, so a follow-up press with the scope open (after a shot, or after a release that fired
// nothing) reaches the area like the first one. They come back to their own colour when aiming ends.
//
// A press that the area loses because it hides itself (the level ends, a reload or a headshot bullet
// time begins while the finger is down) ends with a cancel, passed on to the joystick, so the finger no
// longer counts as down for the player: nothing is fired by it.
//
// The area takes drag moves only so that the event system starts drags on it; it passes no moves on
// (the player reads the finger itself while it is held).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"
#include "game/core/AimInfo.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine
namespace TarnGames {
class EasyJoystick;
}

namespace farshot {

class Bullet;

class TouchToAimArea : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler,
                       public engine::IPointerCancelHandler {
 public:
  // ---- state (collected on creation; every flag starts false) ----
  std::vector<engine::Ref<engine::Image>> images;  // the pictures of the area and its active children
  std::vector<float> imageAlphas;                  // their own alpha, restored when they are switched on
  engine::Ref<TarnGames::EasyJoystick> joystick;   // the first joystick of the scene
  bool isLevelCompleted = false;
  bool targetEscape = false;
  bool playerDeath = false;
  bool cachedAimStatus = false;  // the last onTargetActive
  bool isReloading = false;      // the last onReloadStatus

  // ---- hooks ----
  void Awake() override;
  void OnDestroy() override;

  // ---- pointer notifications ----
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData&) override {}
  void OnEndDrag(engine::PointerEventData& e) override;
  void OnPointerCancel(engine::PointerEventData& e) override;

  // ---- bus ----
  void onTargetActive(bool state);
  void onReloadStatus(bool status);
  void onAim(bool state);
  void onHeadshotBulletTimeBegin(Bullet* bullet, AimInfo aimInfo);
  void onHeadshotBulletTimeEnd();
  void onLevelCompleted(bool isSuccess);
  void onPlayerDeath();
  void onEnemyEscape(engine::Transform* escapeT);

 private:
  void Show(bool on);
  void SetPictures(bool on);
};

}  // namespace farshot
