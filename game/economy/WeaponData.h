#pragma once
// One weapon of the unlock sequence: a designer asset under Resources/WeaponData/, and the static
// weapon catalogue built from all of them.
//
// Weapons are identified by Weapon_Number (0 for the starting weapon, then 1, 2, ... without gaps),
// never by their place in the catalogue; the catalogue order (by asset name) only decides which entry
// wins when two bear the same number. The weapon in use is the stored "Weapon".
//
// Lookups never hand back nothing: a caller always gets an entry it can read (see each operation), so
// a stored number that no entry bears, or an empty catalogue, cannot crash the player or the result
// screen. FindWeapon tells whether a number really exists.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "game/core/WeaponType.h"
#include "game/economy/Catalogue.h"

namespace farshot {

class WeaponData : public engine::Asset {
 public:
  static constexpr std::string_view kFolder = "WeaponData/";
  static constexpr std::string_view kWeaponKey = "Weapon";  // the number of the weapon in use

  // ---- designer fields ----
  std::string weaponImage;   // resource path of the weapon's picture (result screen)
  std::string weaponName;    // display name (result screen)
  std::string weaponPrefab;  // resource path of the weapon's model (attached to the player's hand)
  int32_t Weapon_Number = 0;
  std::string aimSprite;  // resource path of a crosshair picture; nothing reads it
  WeaponType weaponType = WeaponType::Sniper;

  // ---- accessors ----
  const std::string& GetName() const { return weaponName; }
  const std::string& GetSprite() const { return weaponImage; }
  const std::string& GetPrefab() const { return weaponPrefab; }
  int GetWeapon_Number() const { return Weapon_Number; }
  WeaponType GetWeaponType() const { return weaponType; }

  // ---- catalogue ----
  using List = std::vector<std::shared_ptr<WeaponData>>;
  // The whole catalogue, sorted; empty when the folder holds no weapon.
  static const List& GetAllWeapons();
  // The first entry numbered number, or null.
  static const WeaponData* FindWeapon(int number);
  // The entry numbered with the stored "Weapon". If there is none, the entry numbered 0 (the starting
  // weapon), then the first entry of the catalogue, then Missing() for an empty catalogue.
  static const WeaponData& GetActiveWeapon();
  // The entry numbered stored "Weapon" + 1, or Missing() when there is none (the last weapon is in use,
  // or the numbering has a gap): a screen that shows it shows an empty name and no picture.
  static const WeaponData& GetNextWeapon();
  // Every entry numbered above the stored "Weapon", in catalogue order.
  static List GetUpgradableWeapons();
  // The stand-in for "no weapon": empty name, picture and model, number -1.
  static const WeaponData& Missing();
  // Forgets the cached catalogue (tests).
  static void ResetCatalogue();

 private:
  static Catalogue<WeaponData>& allWeapons();
};

}  // namespace farshot
