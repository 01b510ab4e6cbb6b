#pragma once
// ReleaseToFireParent: the "release to fire" hint, shown exactly while the scope is up and hidden when
// the headshot bullet time begins. It only shows and hides its own object.
#include "engine/core/Component.h"
#include "game/core/AimInfo.h"

namespace farshot {

class Bullet;

class ReleaseToFireParent : public engine::Component {
 public:
  void Awake() override;
  void OnDestroy() override;

  // ---- bus ----
  void onAim(bool state);
  void onHeadshotBulletTimeBegin(Bullet* bullet, AimInfo aimInfo);
};

}  // namespace farshot
