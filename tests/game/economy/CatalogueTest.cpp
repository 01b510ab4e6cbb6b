#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Prefs.h"
#include "game/GameTypes.h"
#include "game/economy/ContractData.h"
#include "game/economy/WeaponData.h"

using farshot::ContractData;
using farshot::WeaponData;
using farshot::WeaponType;

namespace {
std::vector<std::string> Names(const WeaponData::List& list) {
  std::vector<std::string> out;
  for (const auto& w : list) out.push_back(w->path);
  return out;
}
}  // namespace

class CatalogueTest : public ::testing::Test {
 protected:
  std::vector<std::string> errors;

  void SetUp() override {
    farshot::RegisterGameTypes();
    engine::Prefs::Close();
    engine::Log::SetSink([this](engine::LogLevel level, std::string_view m) {
      if (level == engine::LogLevel::Error) errors.emplace_back(m);
    });
    Use("catalogue");
  }
  void TearDown() override {
    engine::Log::SetSink(nullptr);
    WeaponData::ResetCatalogue();
    ContractData::ResetCatalogue();
    engine::Prefs::Close();
  }
  // Points the resources at a fixture folder under tests/game/economy/data (or any folder) and forgets the
  // cached catalogues, as a fresh run would start.
  void Use(const std::string& fixture) { UseDir(std::string(FARSHOT_TEST_DATA_DIR) + "/" + fixture); }
  void UseDir(const std::string& dir) {
    engine::Resources::SetContentDir(dir);
    WeaponData::ResetCatalogue();
    ContractData::ResetCatalogue();
  }
};

TEST_F(CatalogueTest, TheCatalogueIsSortedByAssetNameKeepingLoadOrderForEqualNames) {
  const auto& all = WeaponData::GetAllWeapons();
  // By the asset's own name, not by its display name and not by its path: the two "A_Starter"
  // assets come first, the one at the top of the folder (loaded first) before the one below.
  EXPECT_EQ(Names(all),
            (std::vector<std::string>{"WeaponData/A_Starter", "WeaponData/Sub/A_Starter", "WeaponData/B_Carbine",
                                      "WeaponData/C_Gatling", "WeaponData/D_Twin"}));
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[0]->GetName(), "Zulu Starter");
  EXPECT_EQ(all[0]->GetWeapon_Number(), 0);
  EXPECT_EQ(all[0]->GetSprite(), "Sprites/Weapons/Zulu Starter");
  EXPECT_EQ(all[0]->GetPrefab(), "Prefabs/Weapons/Zulu Starter");
  EXPECT_EQ(all[3]->GetWeaponType(), WeaponType::MachineGun);
  EXPECT_EQ(&WeaponData::GetAllWeapons(), &all);  // cached
  EXPECT_TRUE(errors.empty());
}

TEST_F(CatalogueTest, WeaponLookupsFollowTheStoredNumberWithDefinedFallbacks) {
  struct Case {
    int stored;          // "Weapon"
    std::string active;  // path of GetActiveWeapon
    std::string next;    // path of GetNextWeapon ("" for the stand-in)
    std::vector<std::string> upgradable;
  };
  const Case cases[] = {
      // Fresh store: the weapon numbered 0; of the two numbered 1 the one whose name sorts first.
      {0,
       "WeaponData/A_Starter",
       "WeaponData/B_Carbine",
       {"WeaponData/Sub/A_Starter", "WeaponData/B_Carbine", "WeaponData/C_Gatling", "WeaponData/D_Twin"}},
      {1, "WeaponData/B_Carbine", "WeaponData/C_Gatling", {"WeaponData/Sub/A_Starter", "WeaponData/C_Gatling"}},
      // The last number: no next weapon, nothing to upgrade to.
      {3, "WeaponData/Sub/A_Starter", "", {}},
      // A number no weapon bears: the starting weapon stands in, the next is the stand-in.
      {7, "WeaponData/A_Starter", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("Weapon " + std::to_string(c.stored));
    engine::Prefs::SetInt("Weapon", c.stored);
    EXPECT_EQ(WeaponData::GetActiveWeapon().path, c.active);
    EXPECT_EQ(WeaponData::GetNextWeapon().path, c.next);
    EXPECT_EQ(Names(WeaponData::GetUpgradableWeapons()), c.upgradable);
  }
  EXPECT_EQ(WeaponData::FindWeapon(7), nullptr);
  EXPECT_EQ(&WeaponData::GetNextWeapon(), &WeaponData::Missing());
  EXPECT_EQ(WeaponData::Missing().GetName(), "");
  EXPECT_EQ(WeaponData::Missing().GetPrefab(), "");
  EXPECT_EQ(WeaponData::Missing().GetWeapon_Number(), -1);
}

TEST_F(CatalogueTest, WithoutAWeaponNumberedZeroTheFirstEntryStandsIn) {
  Use("gapped");
  EXPECT_EQ(WeaponData::FindWeapon(0), nullptr);
  EXPECT_EQ(WeaponData::GetActiveWeapon().path, "WeaponData/Alpha");  // first by name, though numbered 6
  engine::Prefs::SetInt("Weapon", 5);
  EXPECT_EQ(WeaponData::GetActiveWeapon().path, "WeaponData/Zeta");
  EXPECT_EQ(WeaponData::GetNextWeapon().path, "WeaponData/Alpha");
}

TEST_F(CatalogueTest, ContractLookupsFollowTheStoredTargetWithDefinedFallbacks) {
  const auto& all = ContractData::GetAllContract();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]->GetName(), "Alpha");
  EXPECT_EQ(all[0]->GetSprite(), "Sprites/Targets/Contract_A");
  EXPECT_EQ(all[0]->GetContact_Number(), 0);
  struct Case {
    int stored;
    std::string active;
  };
  for (const Case& c :
       {Case{0, "ContractData/Contract_A"},  // fresh store; Contract_C bears 0 too
        Case{1, "ContractData/Contract_B"}, Case{42, "ContractData/Contract_A"}}) {  // unknown: the contract numbered 0
    SCOPED_TRACE("Target_ID " + std::to_string(c.stored));
    engine::Prefs::SetInt("Target_ID", c.stored);
    EXPECT_EQ(ContractData::GetActiveContract().path, c.active);
  }
  EXPECT_EQ(ContractData::FindContract(42), nullptr);
}

TEST_F(CatalogueTest, AnEmptyFolderIsNotCachedAndEveryLookupGetsTheStandIn) {
  const auto dir = std::filesystem::temp_directory_path() / ("farshot-catalogue-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "Resources");
  UseDir(dir.string());

  EXPECT_TRUE(WeaponData::GetAllWeapons().empty());
  EXPECT_TRUE(ContractData::GetAllContract().empty());
  EXPECT_EQ(WeaponData::FindWeapon(0), nullptr);
  EXPECT_EQ(&WeaponData::GetActiveWeapon(), &WeaponData::Missing());
  EXPECT_EQ(&WeaponData::GetNextWeapon(), &WeaponData::Missing());
  EXPECT_TRUE(WeaponData::GetUpgradableWeapons().empty());
  EXPECT_EQ(&ContractData::GetActiveContract(), &ContractData::Missing());
  EXPECT_EQ(ContractData::Missing().GetContact_Number(), -1);

  // Nothing was cached, so a weapon that appears is found by the next call...
  std::filesystem::create_directories(dir / "Resources" / "WeaponData");
  std::ofstream(dir / "Resources" / "WeaponData" / "Late.json")
      << R"({ "type": "WeaponData", "weaponName": "Late", "Weapon_Number": 0 })";
  ASSERT_EQ(WeaponData::GetAllWeapons().size(), 1u);
  EXPECT_EQ(WeaponData::GetActiveWeapon().GetName(), "Late");
  // ...and from then on the catalogue stays as it is.
  std::ofstream(dir / "Resources" / "WeaponData" / "Later.json")
      << R"({ "type": "WeaponData", "weaponName": "Later", "Weapon_Number": 1 })";
  EXPECT_EQ(WeaponData::GetAllWeapons().size(), 1u);
  std::filesystem::remove_all(dir);
}

TEST_F(CatalogueTest, BrokenAssetsAreReportedAndSkippedWithoutStoppingTheCatalogue) {
  Use("broken");
  const auto& all = WeaponData::GetAllWeapons();
  // The unreadable file is left out; the one with wrong values keeps their defaults; an asset of
  // another type in the folder is not a weapon.
  EXPECT_EQ(Names(all), (std::vector<std::string>{"WeaponData/Good", "WeaponData/Wrong"}));
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1]->Weapon_Number, 0);
  EXPECT_EQ(all[1]->weaponType, WeaponType::Sniper);
  EXPECT_EQ(WeaponData::GetActiveWeapon().path, "WeaponData/Good");

  auto reported = [&](std::string_view file, std::string_view what) {
    for (const auto& e : errors)
      if (e.find(file) != std::string::npos && e.find(what) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(reported("Bad.json", "not valid JSON"));
  EXPECT_TRUE(reported("Wrong.json", "Weapon_Number"));
  EXPECT_TRUE(reported("Wrong.json", "\"Sniper\" or \"MachineGun\""));
}

TEST_F(CatalogueTest, TheShippedCataloguesAreCompleteAndNumberedWithoutGaps) {
  UseDir(FARSHOT_CONTENT_DIR);
  const auto& weapons = WeaponData::GetAllWeapons();
  ASSERT_GE(weapons.size(), 5u);
  std::set<int> numbers;
  bool machineGun = false;
  for (const auto& w : weapons) {
    numbers.insert(w->GetWeapon_Number());
    machineGun = machineGun || w->GetWeaponType() == WeaponType::MachineGun;
    EXPECT_FALSE(w->GetName().empty()) << w->path;
    EXPECT_FALSE(w->GetPrefab().empty()) << w->path;
    EXPECT_FALSE(w->GetSprite().empty()) << w->path;
  }
  // 0 to count - 1, each once: the result screen reads "Weapon" + 1 == count as "last weapon reached".
  EXPECT_EQ(numbers.size(), weapons.size());
  EXPECT_EQ(*numbers.begin(), 0);
  EXPECT_EQ(*numbers.rbegin(), static_cast<int>(weapons.size()) - 1);
  EXPECT_TRUE(machineGun);
  EXPECT_EQ(WeaponData::GetActiveWeapon().GetWeapon_Number(), 0);
  EXPECT_EQ(WeaponData::GetActiveWeapon().GetWeaponType(), WeaponType::Sniper);

  const auto& contracts = ContractData::GetAllContract();
  ASSERT_GE(contracts.size(), 5u);
  std::set<int> contractNumbers;
  for (const auto& c : contracts) {
    contractNumbers.insert(c->GetContact_Number());
    EXPECT_FALSE(c->GetSprite().empty()) << c->path;
  }
  EXPECT_EQ(contractNumbers.size(), contracts.size());
  EXPECT_EQ(ContractData::GetActiveContract().GetContact_Number(), 0);
  EXPECT_TRUE(errors.empty()) << errors.front();
}
