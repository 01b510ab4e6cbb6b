#include "engine/render/Outline.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<Outline*>& Outlines() {
  static auto* all = new std::vector<Outline*>();  // never destroyed: outlines may outlive statics at exit
  return *all;
}

}  // namespace

Outline::Outline() { Outlines().push_back(this); }

Outline::~Outline() { std::erase(Outlines(), this); }

const std::vector<Outline*>& Outline::All() { return Outlines(); }

}  // namespace engine
