/*
 * Checks the weapon models and the parts that hang on them, from the catalogue entry down to the
 * ejected case. A model is loaded by its path and either instantiated on its own or put into a
 * hand's socket by SkinObj, which takes out the weapon held before. The shot goes from the weapon
 * to its Bullet: Fire shows it and throws the case, Show(false) ends the flight, and the case
 * keeps its own time. Tests step frames between these calls, because destruction and movement need
 * frames to pass.
 */
#include <cmath>

#include "PlayerFixture.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/Bullet.h"
#include "game/player/SkinObj.h"
#include "game/player/Weapon.h"

using namespace farshot;

namespace {
std::shared_ptr<engine::Prefab> Model(const char* path) { return engine::Resources::Load<engine::Prefab>(path); }
// One enabled renderer is enough to count as visible. Empty entries are skipped, and a bullet
// without renderers counts as hidden.
bool Visible(const Bullet& b) {
  for (auto& r : b.renderers)
    if (r && r->enabled()) return true;
  return false;
}
}  // namespace

TEST_F(PlayerTest, EveryCatalogueWeaponHasAModelOfItsOwnType) {
  const auto& all = WeaponData::GetAllWeapons();
  // An empty catalogue would let the loop below pass without checking a single weapon.
  ASSERT_FALSE(all.empty());
  for (const auto& w : all) {
    auto model = Model(w->weaponPrefab.c_str());
    ASSERT_TRUE(model) << w->weaponPrefab;
    engine::GameObject* obj = engine::Prefab::Instantiate(*model);
    Weapon* weapon = obj->GetComponent<Weapon>();
    ASSERT_NE(weapon, nullptr) << w->weaponPrefab;
    EXPECT_EQ(weapon->Weapon_Type(), w->weaponType) << w->weaponPrefab;
    EXPECT_NE(weapon->fireAudioSource.get(), nullptr) << w->weaponPrefab;
    EXPECT_NE(weapon->fireAudioSource->clip, nullptr) << w->weaponPrefab;
    EXPECT_NE(weapon->bulletSpawn.get(), nullptr) << w->weaponPrefab;
  }
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(PlayerTest, AttachingASecondWeaponLeavesOneInTheSocket) {
  engine::GameObject* body = engine::GameObject::Create("Body");
  engine::GameObject* hand = engine::GameObject::Create("Hand", &body->transform());
  // Off the origin, so a weapon left at the origin would fail the distance check below.
  hand->transform().SetLocalPosition({0.3f, 1.2f, 0.2f});
  SkinObj* skin = body->AddComponent<SkinObj>();
  skin->weaponSocket = engine::Ref<engine::Transform>(&hand->transform());

  Weapon* first = skin->AttachWeapon(Model("Prefabs/Weapons/Ranger").get());
  ASSERT_NE(first, nullptr);
  // The raw pointer would dangle once the weapon is destroyed; the reference turns false instead
  // and can be asked afterwards.
  engine::Ref<Weapon> firstRef(first);
  EXPECT_EQ(first->transform().parent(), &hand->transform());
  EXPECT_NEAR(engine::Distance(first->transform().position(), hand->transform().position()), 0.0f, 1e-5f);

  Weapon* second = skin->AttachWeapon(Model("Prefabs/Weapons/Thunder").get());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(skin->weapon(), second);
  // Already out of the hand in the frame of the change, gone at its end.
  std::vector<Weapon*> held;
  body->GetComponentsInChildren<Weapon>(held);
  EXPECT_EQ(held.size(), 1u);
  Frames(1);
  EXPECT_FALSE(firstRef);
}

TEST_F(PlayerTest, OnlyTheSniperOwnsABulletAndItStartsHiddenAtTheMuzzle) {
  engine::GameObject* mg = Spawn("Prefabs/Weapons/Thunder");
  EXPECT_EQ(mg->GetComponent<Weapon>()->Bullet(), nullptr);
  std::vector<Bullet*> bullets;
  mg->GetComponentsInChildren<Bullet>(bullets, true);
  EXPECT_TRUE(bullets.empty());

  Weapon* sniper = Spawn("Prefabs/Weapons/Ranger")->GetComponent<Weapon>();
  Bullet* b = sniper->Bullet();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->transform().parent(), sniper->bulletSpawn.get());
  EXPECT_FALSE(Visible(*b));
  EXPECT_FALSE(b->isShown());
  // Ten frames of updates catch a bullet that would only appear after it was spawned.
  Frames(10);
  EXPECT_FALSE(Visible(*b));
}

TEST_F(PlayerTest, FireAndAimSoundsTakeTheirPitch) {
  Weapon* w = Spawn("Prefabs/Weapons/Ranger")->GetComponent<Weapon>();
  w->FireSound(0.7f);
  EXPECT_FLOAT_EQ(w->fireAudioSource->pitch, 0.7f);
  w->AimSound();
  EXPECT_FLOAT_EQ(w->fireAudioSource->pitch, 0.7f);  // stays until the next shot sets it
  EXPECT_EQ(w->effectAudioSource->clip->name(), "scope_raise");
  EXPECT_EQ(w->quickreloadAudioSource->clip->name(), "bolt_action");
  EXPECT_EQ(w->reloadAudioSource->clip->name(), "magazine_reload");
}

TEST_F(PlayerTest, TheCaseFliesForThreeSecondsEvenAfterTheBulletHid) {
  Weapon* w = Spawn("Prefabs/Weapons/Ranger")->GetComponent<Weapon>();
  Bullet* b = w->Bullet();
  ASSERT_NE(b->bulletCase.get(), nullptr);
  EXPECT_FALSE(b->bulletCase->activeSelf());
  b->Fire(w->bulletSpawn.get());
  EXPECT_TRUE(Visible(*b));
  EXPECT_TRUE(b->bulletCase->activeSelf());
  const engine::Vec3 start = b->bulletCase->transform().position();
  Frames(60);
  b->Show(false);  // a short flight is over
  EXPECT_FALSE(b->isFired());
  const engine::Vec3 at1 = b->bulletCase->transform().position();
  EXPECT_GT(engine::Distance(at1, start), 1.0f);
  Frames(60);
  EXPECT_TRUE(b->bulletCase->activeSelf());
  // Measured from the place at one second, after the bullet was hidden, so the case must still be
  // moving and not just be left switched on.
  EXPECT_GT(engine::Distance(b->bulletCase->transform().position(), at1), 1.0f);
  // 60 + 60 + 62 = 182 frames, two more than the three seconds at 60 a second.
  Frames(62);
  EXPECT_FALSE(b->bulletCase->activeSelf());
  EXPECT_FALSE(b->caseFlying());
}
