/*
 * Resolves contract numbers to entries of one catalogue that is loaded on demand, with a built-in
 * placeholder as the last resort.
 */
#include "game/economy/ContractData.h"

#include "engine/platform/Prefs.h"

namespace farshot {
namespace {
int NumberOf(const ContractData& c) { return c.Contact_Number; }
}  // namespace

Catalogue<ContractData>& ContractData::allContractData() {
  static Catalogue<ContractData> catalogue(kFolder);
  return catalogue;
}

const ContractData::List& ContractData::GetAllContract() { return allContractData().All(); }

const ContractData* ContractData::FindContract(int number) { return allContractData().Find(number, NumberOf); }

const ContractData& ContractData::GetActiveContract() {
  // A store without the key reads 0, so the next lookup then only repeats this one.
  if (const ContractData* c = FindContract(engine::Prefs::GetInt(kTargetKey, 0))) return *c;
  if (const ContractData* c = FindContract(0)) return *c;
  const List& all = GetAllContract();
  return all.empty() ? Missing() : *all.front();
}

const ContractData& ContractData::Missing() {
  // Built once and kept outside the catalogue. The -1 is needed because the field's default, 0,
  // can be a real contract.
  static const ContractData missing = [] {
    ContractData c;
    c.Contact_Number = -1;
    return c;
  }();
  return missing;
}

void ContractData::ResetCatalogue() { allContractData().Reset(); }

}  // namespace farshot
