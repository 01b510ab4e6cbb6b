#include "game/economy/RegisterEconomyTypes.h"

#include "engine/core/Registry.h"
#include "game/economy/ContractData.h"
#include "game/economy/WeaponData.h"

namespace farshot {

void RegisterEconomyTypes() {
  engine::Registry::Asset<WeaponData>("WeaponData")
      .Field("weaponImage", &WeaponData::weaponImage)
      .Field("weaponName", &WeaponData::weaponName)
      .Field("weaponPrefab", &WeaponData::weaponPrefab)
      .Field("Weapon_Number", &WeaponData::Weapon_Number)
      .Field("aimSprite", &WeaponData::aimSprite)
      .Field("weaponType", &WeaponData::weaponType);
  engine::Registry::Asset<ContractData>("ContractData")
      .Field("TargetSprite", &ContractData::TargetSprite)
      .Field("TargetName", &ContractData::TargetName)
      .Field("Contact_Number", &ContractData::Contact_Number);
}

}  // namespace farshot
