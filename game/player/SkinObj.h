#pragma once
// The player's body model: it owns the weapon socket in the hand and the one weapon copy held there.
// Attaching a weapon destroys the copy held before, so the socket never holds two.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace farshot {

class Weapon;

class SkinObj : public engine::Component {
 public:
  // ---- designer values ----
  engine::Ref<engine::Transform> weaponSocket;  // when not set, the model's own transform

  // ---- hooks ----
  void Awake() override;

  // ---- operations ----
  // Puts a copy of the weapon model into the socket (local position and rotation zero) and returns its
  // Weapon; null (with the reason logged) when the model is missing or holds no Weapon.
  Weapon* AttachWeapon(const engine::Prefab* weaponPrefab);
  // Finds the animator and the first weapon among the children again. Nothing calls it.
  void Prepare();

  // ---- accessors ----
  engine::Animator* mAnimator() const { return animator_.get(); }
  Weapon* weapon() const { return weapon_.get(); }

 private:
  engine::Ref<engine::Animator> animator_;
  engine::Ref<Weapon> weapon_;
};

}  // namespace farshot
