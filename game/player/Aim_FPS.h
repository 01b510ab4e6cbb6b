#pragma once
// Aim_FPS: the machine gun's aim probe and crosshair. It runs the base probe and draws crosshair marks
// that spread on every attack and settle back: each shot sets the spread (recoilVector) to a random
// (r1, r2, 0) with r1, r2 in [-0.2, 0.2]; every frame each mark stands at (0, |spread| x spreadScale)
// in its own parent (turn the parents to point the marks outward) and the spread shrinks by 2 units a
// second. The marks fade in while aiming and out when aiming ends (colour towards alpha 1 or 0 at
// 3 x frame time a frame). The crosshair (aimIndicator) shows exactly while not aiming.
//
//   { "type": "Aim_FPS", "aimIndicator": "Crosshair", "recoilIndicatorsParent": "Marks",
//     "spreadScale": 300, ...the base probe's fields }
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/AttackDef.h"
#include "game/player/Aim.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

namespace farshot {

class Aim_FPS : public Aim {
 public:
  // ---- designer fields ----
  engine::Ref<engine::GameObject> recoilIndicatorsParent;  // holds the crosshair marks
  // Reference units of the screen overlay per unit of spread (the marks live on a screen canvas).
  float spreadScale = 1.0f;

  // ---- state ----
  std::vector<engine::Ref<engine::Image>> recoilIndicatorImages;     // every active image under the parent
  std::vector<engine::Ref<engine::RectTransform>> recoilIndicators;  // their rectangles, same order
  engine::Color currentColor{1, 1, 1, 1};                            // the marks' colour now
  engine::Color aimColor{1, 1, 1, 1};                                // the colour they fade to
  bool isAiming = false;

  // ---- hooks ----
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // ---- bus ----
  void onAim(bool state);
  void onAttack(AttackDef attackDef);
};

}  // namespace farshot
