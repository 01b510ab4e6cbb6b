/*
 * Binds the names used in data files to the members of the two catalogue assets and the upgrade
 * panel, so that the engine can fill them on load. Nothing here runs per object; it only describes
 * the types.
 */
#include "game/economy/RegisterEconomyTypes.h"

#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/ContractData.h"
#include "game/economy/UpgradeManager.h"
#include "game/economy/WeaponData.h"

namespace farshot {

// Only designer fields are bound. Runtime state such as the panel's prices, isRewarded or the
// found animations starts from its initialisers and is filled in by Awake.
void RegisterEconomyTypes() {
  // The strings are the names data files use: changing one breaks existing data, while renaming a
  // member does not.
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

  // ---- the upgrade panel ----
  engine::Registry::Component<UpgradeManager>("UpgradeManager")
      .Field("Reload_SpeedCostTxt", &UpgradeManager::Reload_SpeedCostTxt)
      .Field("Reload_Speed_LevelTxt", &UpgradeManager::Reload_Speed_LevelTxt)
      .Field("Magazine_CapacityCostTxt", &UpgradeManager::Magazine_CapacityCostTxt)
      .Field("Magazine_Capacity_LevelTxt", &UpgradeManager::Magazine_Capacity_LevelTxt)
      .Field("MagazineButton", &UpgradeManager::MagazineButton)
      .Field("ReloadSpeedButton", &UpgradeManager::ReloadSpeedButton)
      .Field("MagazineRewardedButton", &UpgradeManager::MagazineRewardedButton)
      .Field("ReloadSpeedRewardedButton", &UpgradeManager::ReloadSpeedRewardedButton);
}

}  // namespace farshot
