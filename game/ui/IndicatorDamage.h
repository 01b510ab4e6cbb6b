#pragma once
// IndicatorDamage: the damage arrow and the keeper of the target indicators.
//
// A projectile hitting the marksman fades the arrow in and keeps it turning toward the shooter until
// 1.3 s after the latest hit; closing the scope meanwhile hides it at once, until the scope opens
// again. Every enemy that is alerted gets a target indicator (a copy of the template under the canvas),
// updated every frame for the rest of the level.
//
// The indicators are made when enemies are alerted, never per frame; the list is sized up front for
// a level's worth of enemies.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"

namespace engine {
class Canvas;
class CanvasGroup;
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace farshot {

class TargetIndicator;

class IndicatorDamage : public engine::Component {
 public:
  static constexpr float kOnSeconds = 1.3f;
  static constexpr float kTurnFactor = -3.0f;  // the arrow turns three times the hit angle, against it
  static constexpr float kTurnRate = 5.0f;
  static constexpr float kFadeRate = 4.0f;

  // ---- designer fields ----
  engine::Ref<engine::RectTransform> indicator;  // the arrow, drawn pointing up
  engine::Ref<engine::Canvas> canvas;            // where target indicators are made
  std::shared_ptr<engine::Prefab> TargetIndicatorPrefab;
  int reservedIndicators = 0;  // made switched off at load, handed out as enemies are alerted

  // ---- state ----
  engine::Ref<engine::Transform> shootT;
  float angle = 0;
  engine::Ref<engine::CanvasGroup> canvasGroup;  // on its own object
  std::vector<engine::Ref<TargetIndicator>> targetIndicators;
  float lastAttackTime = 0;
  float aimHPBarAlpha = 0;
  float currentHPBarAlpha = 0;
  bool isIndicatorOn = false;
  bool isAimClose = false;
  std::vector<engine::Ref<TargetIndicator>> spareIndicators;  // made ahead, not yet handed out

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // ---- bus ----
  void onDamageIndıcatorActive(engine::Transform* enemy);
  void OnScreenIndicatorActive(engine::GameObject* enemy);
  void onAim(bool state);

  // Degrees from the player's flattened forward to the way back along the incoming direction (toward
  // the shooter), about the world's up; positive when the shooter is to his right. Stored in angle.
  float GetHitAngle(const engine::GameObject& player, engine::Vec3 incoming);

 private:
  engine::Routine TurnCR();
  TargetIndicator* MakeIndicator(engine::Canvas& canvas);  // a new switched-on indicator under the canvas
};

}  // namespace farshot
