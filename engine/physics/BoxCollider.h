#pragma once
// engine::BoxCollider: a box. Designer fields: "isTrigger", "center" ([0,0,0], in the object's
// local space), "size" ([1,1,1], full extents before the object's scale).
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  Vec3 center() const { return center_; }
  void setCenter(Vec3 c);
  Vec3 size() const { return size_; }
  void setSize(Vec3 s);

  static void RegisterType();

 protected:
  bool BuildShape(Vec3 lossyScale, ShapeDesc& out, std::vector<Vec3>& meshScratch) const override;
  Vec3 localCenter() const override { return center_; }

 private:
  Vec3 center_{0.0f};
  Vec3 size_{1.0f};
};

}  // namespace engine
