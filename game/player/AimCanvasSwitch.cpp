/*
 * Switches between two aim canvases to match a weapon type: Awake picks from the active weapon's
 * data, Start corrects the choice from the player's weapon, and Show also hands the canvas to the
 * camera rig.
 */
#include "game/player/AimCanvasSwitch.h"

#include "engine/core/GameObject.h"
#include "game/economy/WeaponData.h"
#include "game/player/CamStickControl.h"
#include "game/player/Player_Soldier.h"
#include "game/player/Weapon.h"

namespace farshot {

void AimCanvasSwitch::Awake() { Show(WeaponData::GetActiveWeapon().GetWeaponType()); }

void AimCanvasSwitch::Start() {
  if (const Player_Soldier* p = Player_Soldier::Current())
    if (const Weapon* w = p->weapon(); w && w->Weapon_Type() != shown) Show(w->Weapon_Type());
}

void AimCanvasSwitch::Show(WeaponType type) {
  shown = type;
  engine::GameObject* on = (type == WeaponType::MachineGun ? machineGunCanvas : sniperCanvas).get();
  engine::GameObject* off = (type == WeaponType::MachineGun ? sniperCanvas : machineGunCanvas).get();
  if (off) off->SetActive(false);
  if (on) on->SetActive(true);
  // With no canvas to show, the rig keeps the one it had.
  if (CamStickControl* rig = CamStickControl::instance.get(); rig && on)
    rig->aimCanvas = engine::Ref<engine::Transform>(&on->transform());
}

}  // namespace farshot
