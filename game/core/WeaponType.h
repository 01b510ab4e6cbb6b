#pragma once
// The two kinds of weapon. Stored as a 32-bit number; data files may write the name instead
// ("Sniper", "MachineGun") or the number (0, 1).
#include <cstdint>
#include <string>

#include "engine/core/FieldTraits.h"

namespace farshot {

enum class WeaponType : int32_t {
  Sniper = 0,      // one shot per release, magazine and reload, headshot sequence
  MachineGun = 1,  // fires while held, no ammunition
};

}  // namespace farshot

namespace engine {

template <>
struct FieldTraits<farshot::WeaponType, void> {
  static bool Read(const Json& j, farshot::WeaponType& out, LoadContext& c) {
    if (j.is_string()) {
      const std::string s = j.get<std::string>();
      if (s == "Sniper") return out = farshot::WeaponType::Sniper, true;
      if (s == "MachineGun") return out = farshot::WeaponType::MachineGun, true;
    } else if (j.is_number_integer()) {
      const int v = j.get<int>();
      if (v == 0 || v == 1) return out = static_cast<farshot::WeaponType>(v), true;
    }
    c.Error("a weapon type: \"Sniper\" or \"MachineGun\" (or 0, 1)");
    return false;
  }
};

}  // namespace engine
