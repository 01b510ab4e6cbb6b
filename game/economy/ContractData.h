#pragma once
// One contract, that is one target character: a designer asset under Resources/ContractData/, and the
// static contract catalogue built from all of them. A level's target stores its own number under
// "Target_ID"; the contract panel shows the portrait of that contract.
//
// As with the weapons, the number identifies a contract; the catalogue order (by asset name) only
// decides which entry wins when two bear the same number. GetActiveContract always hands back an entry
// it can read; FindContract tells whether a number really exists.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "game/economy/Catalogue.h"

namespace farshot {

class ContractData : public engine::Asset {
 public:
  static constexpr std::string_view kFolder = "ContractData/";
  static constexpr std::string_view kTargetKey = "Target_ID";  // the contract of the latest target

  // ---- designer fields ----
  std::string TargetSprite;  // resource path of the target's portrait
  std::string TargetName;    // nothing shows it
  int32_t Contact_Number = 0;

  // ---- accessors ----
  const std::string& GetName() const { return TargetName; }
  const std::string& GetSprite() const { return TargetSprite; }
  int GetContact_Number() const { return Contact_Number; }

  // ---- catalogue ----
  using List = std::vector<std::shared_ptr<ContractData>>;
  // The whole catalogue, sorted; empty when the folder holds no contract.
  static const List& GetAllContract();
  // The first entry numbered number, or null.
  static const ContractData* FindContract(int number);
  // The entry numbered with the stored "Target_ID". If there is none, the entry numbered 0, then the
  // first entry of the catalogue, then Missing() for an empty catalogue.
  static const ContractData& GetActiveContract();
  // The stand-in for "no contract": empty name and portrait, number -1.
  static const ContractData& Missing();
  // Forgets the cached catalogue (tests).
  static void ResetCatalogue();

 private:
  static Catalogue<ContractData>& allContractData();
};

}  // namespace farshot
