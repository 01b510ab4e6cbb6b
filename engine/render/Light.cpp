/*
 * Lists each light for its lifetime and picks the sun from that list.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {
namespace {

std::vector<Light*>& Lights() {
  static auto* all = new std::vector<Light*>();  // never destroyed: lights may outlive statics at exit
  return *all;
}

}  // namespace

Light::Light() { Lights().push_back(this); }

Light::~Light() { std::erase(Lights(), this); }

const std::vector<Light*>& Light::All() { return Lights(); }

Vec3 Light::direction() const { return transform().forward(); }

Light* Light::sun() {
  // The list is in creation order, so of two enabled lights the older one is the sun.
  for (Light* l : Lights())
    if (l->isActiveAndEnabled() && !l->isDestroying()) return l;
  return nullptr;
}

}  // namespace engine
