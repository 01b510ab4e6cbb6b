#pragma once
// Everything a shot can damage: characters (through Agent) and explosive barrels.
// Implementers are components; hold one across frames with a DamagableRef, never a raw pointer.

namespace farshot {

struct AttackDef;

class IDamagable {
 public:
  virtual ~IDamagable() = default;
  // Takes the attack. May change the record (its damage, say): the attacker broadcasts the record as it
  // stands after this call.
  virtual void GetDamage(AttackDef& attackDef) = 0;
  // True for characters (blood impact), false for things such as barrels (metal impact).
  virtual bool IsFlesh() = 0;
};

}  // namespace farshot
