#pragma once
// The stored magazine size and reload time as the marksman uses them: read through a sane range, so
// that a damaged or hand-edited store cannot make a level unplayable. A magazine of less than one shot
// would leave nothing to fire and nothing to reload; a reload time that is not a number, infinite or
// far beyond the upgrade table's (2.5 s down to 1 s) would never end. Such a value is used as the
// nearest sane one and reported once per run as a warning; the stored value itself is left as it is.
namespace farshot {

class StoredWeaponValues {
 public:
  static constexpr int kMinMagazine = 1;          // shots
  static constexpr float kMinReloadTime = 0.25f;  // seconds
  static constexpr float kMaxReloadTime = 5.0f;   // seconds: twice the table's slowest
  static constexpr float kDefaultReloadTime = 2.5f;

  // The stored "Magazine_Capacity", at least kMinMagazine.
  static int Magazine();
  // The stored "Reload_Speed", within [kMinReloadTime, kMaxReloadTime]; not a number gives the default.
  static float ReloadTime();

  // Forgets which values were reported (tests).
  static void ResetReports();
};

}  // namespace farshot
