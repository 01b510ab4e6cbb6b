#include "game/player/SkinObj.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/player/Weapon.h"

namespace farshot {

void SkinObj::Awake() {
  animator_ = engine::Ref<engine::Animator>(gameObject().GetComponentInParent<engine::Animator>());
}

void SkinObj::Prepare() {
  engine::Animator* a = gameObject().GetComponentInParent<engine::Animator>();
  if (!a) a = gameObject().GetComponentInChildren<engine::Animator>(true);
  animator_ = engine::Ref<engine::Animator>(a);
  weapon_ = engine::Ref<Weapon>(gameObject().GetComponentInChildren<Weapon>(true));
}

Weapon* SkinObj::AttachWeapon(const engine::Prefab* weaponPrefab) {
  // The held copy leaves the socket at once (switched off and unparented) and is destroyed at the end of
  // the frame: a search of the hand never finds two weapons, even in the frame of the change.
  if (Weapon* old = weapon_.get()) {
    engine::GameObject& o = old->gameObject();
    o.SetActive(false);
    o.transform().SetParent(nullptr, true);
    engine::GameObject::Destroy(&o);
  }
  weapon_.reset();
  if (!weaponPrefab) {
    engine::Log::Error("SkinObj on \"" + gameObject().name() + "\": expected a weapon model to attach, found none");
    return nullptr;
  }
  engine::Transform* socket = weaponSocket ? weaponSocket.get() : &transform();
  engine::GameObject* copy = engine::Prefab::Instantiate(*weaponPrefab, socket);
  if (!copy) return nullptr;
  copy->transform().SetLocalPosition(engine::Vec3(0.0f));
  copy->transform().SetLocalRotation(engine::Identity());
  Weapon* w = copy->GetComponent<Weapon>();
  if (!w) {
    engine::Log::Error("SkinObj: expected a Weapon component on the weapon model \"" + weaponPrefab->path + "\"");
    copy->SetActive(false);
    engine::GameObject::Destroy(copy);
    return nullptr;
  }
  weapon_ = engine::Ref<Weapon>(w);
  return w;
}

}  // namespace farshot
