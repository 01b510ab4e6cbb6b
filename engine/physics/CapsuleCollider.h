#pragma once
// engine::CapsuleCollider: a capsule along one local axis. Designer fields: "isTrigger", "center"
// ([0,0,0]), "radius" (0.5), "height" (2: total, end caps included), "direction" (1: 0 = X, 1 = Y,
// 2 = Z). The height scales with that axis of the object's scale, the radius with the larger of the
// other two.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  Vec3 center() const { return center_; }
  void setCenter(Vec3 c);
  float radius() const { return radius_; }
  void setRadius(float r);
  float height() const { return height_; }
  void setHeight(float h);
  int direction() const { return direction_; }
  void setDirection(int axis);

  static void RegisterType();

 protected:
  bool BuildShape(Vec3 lossyScale, ShapeDesc& out, std::vector<Vec3>& meshScratch) const override;
  Vec3 localCenter() const override { return center_; }

 private:
  Vec3 center_{0.0f};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
