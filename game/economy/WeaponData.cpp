/*
 * Resolves the stored weapon number to the weapon in use, the next one and those still ahead, all
 * from one catalogue that is loaded on demand. The stored number is read afresh on each call, so a
 * change takes effect at once.
 */
#include "game/economy/WeaponData.h"

#include <climits>

#include "engine/platform/Prefs.h"

namespace farshot {
namespace {
int NumberOf(const WeaponData& w) { return w.Weapon_Number; }
int StoredWeapon() { return engine::Prefs::GetInt(WeaponData::kWeaponKey, 0); }
}  // namespace

Catalogue<WeaponData>& WeaponData::allWeapons() {
  static Catalogue<WeaponData> catalogue(kFolder);
  return catalogue;
}

const WeaponData::List& WeaponData::GetAllWeapons() { return allWeapons().All(); }

const WeaponData* WeaponData::FindWeapon(int number) { return allWeapons().Find(number, NumberOf); }

const WeaponData& WeaponData::GetActiveWeapon() {
  if (const WeaponData* w = FindWeapon(StoredWeapon())) return *w;
  if (const WeaponData* w = FindWeapon(0)) return *w;
  const List& all = GetAllWeapons();
  return all.empty() ? Missing() : *all.front();
}

const WeaponData& WeaponData::GetNextWeapon() {
  const int stored = StoredWeapon();  // the largest int has no next weapon (and must not wrap)
  // With 2 stored this looks for number 3 and nothing else; a gap in the numbering is not skipped.
  const WeaponData* w = stored < INT_MAX ? FindWeapon(stored + 1) : nullptr;
  return w ? *w : Missing();
}

WeaponData::List WeaponData::GetUpgradableWeapons() {
  const int stored = StoredWeapon();
  List out;
  // With 1 stored and weapons 0 to 3, this returns 2 and 3, ordered by asset name rather than
  // number.
  for (const auto& w : GetAllWeapons())
    if (w->Weapon_Number > stored) out.push_back(w);
  return out;
}

const WeaponData& WeaponData::Missing() {
  static const WeaponData missing = [] {
    WeaponData w;
    // Marks the placeholder, since the default 0 is the starting weapon's number.
    w.Weapon_Number = -1;
    return w;
  }();
  return missing;
}

void WeaponData::ResetCatalogue() { allWeapons().Reset(); }

}  // namespace farshot
