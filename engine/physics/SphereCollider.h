#pragma once
// engine::SphereCollider: a sphere. Designer fields: "isTrigger", "center" ([0,0,0]), "radius"
// (0.5, scaled by the largest axis of the object's scale).
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  Vec3 center() const { return center_; }
  void setCenter(Vec3 c);
  float radius() const { return radius_; }
  void setRadius(float r);

  static void RegisterType();

 protected:
  bool BuildShape(Vec3 lossyScale, ShapeDesc& out, std::vector<Vec3>& meshScratch) const override;
  Vec3 localCenter() const override { return center_; }

 private:
  Vec3 center_{0.0f};
  float radius_ = 0.5f;
};

}  // namespace engine
