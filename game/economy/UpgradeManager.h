#pragma once
// The stored economy values: the wallet, the two level purses and the two upgrades. Each is a static
// property over the settings store: reading reads the store (nothing is cached), setting writes it at
// once. Name() reads, Name(value) writes.
//
// The upgrade panel (buying a shorter reload or a larger magazine) joins this class later.
#include <string_view>

#include "engine/core/Component.h"

namespace farshot {

class UpgradeManager : public engine::Component {
 public:
  // Keys of the settings store.
  struct Keys {
    static constexpr std::string_view Wallet = "Wallet";
    static constexpr std::string_view Pre_Wallet = "Pre_Wallet";  // the coin display's own; no property here
    static constexpr std::string_view Level_Wallet = "Level_Wallet";
    static constexpr std::string_view Headshot_Wallet = "Headshot_Wallet";
    static constexpr std::string_view Reload_Speed = "Reload_Speed";
    static constexpr std::string_view Reload_Speed_Level = "Reload_Speed_Level";
    static constexpr std::string_view Magazine_Capacity = "Magazine_Capacity";
    static constexpr std::string_view Magazine_Capacity_Level = "Magazine_Capacity_Level";
  };
  // What a fresh store reads.
  struct Defaults {
    static constexpr int Wallet = 0;
    static constexpr int Level_Wallet = 0;
    static constexpr int Headshot_Wallet = 0;
    static constexpr float Reload_Speed = 2.5f;  // seconds
    static constexpr int Reload_Speed_Level = 1;
    static constexpr int Magazine_Capacity = 4;  // shots
    static constexpr int Magazine_Capacity_Level = 1;
  };

  // Reload time in seconds.
  static float Reload_Speed();
  static void Reload_Speed(float value);
  static int Reload_Speed_Level();
  static void Reload_Speed_Level(int value);
  // Shots per magazine.
  static int Magazine_Capacity();
  static void Magazine_Capacity(int value);
  static int Magazine_Capacity_Level();
  static void Magazine_Capacity_Level(int value);
  // Coins owned.
  static int Wallet();
  static void Wallet(int value);
  // Level reward of the level being played (set to 0 before every scene load).
  static int Level_Wallet();
  static void Level_Wallet(int value);
  // Headshot bonus of the level being played (set to 0 with Level_Wallet).
  static int Headshot_Wallet();
  static void Headshot_Wallet(int value);
};

}  // namespace farshot
