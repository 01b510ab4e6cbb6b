#include "game/economy/UpgradeManager.h"

#include "engine/platform/Prefs.h"

namespace farshot {

using engine::Prefs;

float UpgradeManager::Reload_Speed() { return Prefs::GetFloat(Keys::Reload_Speed, Defaults::Reload_Speed); }
void UpgradeManager::Reload_Speed(float value) { Prefs::SetFloat(Keys::Reload_Speed, value); }
int UpgradeManager::Reload_Speed_Level() {
  return Prefs::GetInt(Keys::Reload_Speed_Level, Defaults::Reload_Speed_Level);
}
void UpgradeManager::Reload_Speed_Level(int value) { Prefs::SetInt(Keys::Reload_Speed_Level, value); }
int UpgradeManager::Magazine_Capacity() { return Prefs::GetInt(Keys::Magazine_Capacity, Defaults::Magazine_Capacity); }
void UpgradeManager::Magazine_Capacity(int value) { Prefs::SetInt(Keys::Magazine_Capacity, value); }
int UpgradeManager::Magazine_Capacity_Level() {
  return Prefs::GetInt(Keys::Magazine_Capacity_Level, Defaults::Magazine_Capacity_Level);
}
void UpgradeManager::Magazine_Capacity_Level(int value) { Prefs::SetInt(Keys::Magazine_Capacity_Level, value); }
int UpgradeManager::Wallet() { return Prefs::GetInt(Keys::Wallet, Defaults::Wallet); }
void UpgradeManager::Wallet(int value) { Prefs::SetInt(Keys::Wallet, value); }
int UpgradeManager::Level_Wallet() { return Prefs::GetInt(Keys::Level_Wallet, Defaults::Level_Wallet); }
void UpgradeManager::Level_Wallet(int value) { Prefs::SetInt(Keys::Level_Wallet, value); }
int UpgradeManager::Headshot_Wallet() { return Prefs::GetInt(Keys::Headshot_Wallet, Defaults::Headshot_Wallet); }
void UpgradeManager::Headshot_Wallet(int value) { Prefs::SetInt(Keys::Headshot_Wallet, value); }

}  // namespace farshot
