#pragma once
// A small Bullet world for the physics tests: ground slab on "Ground" with its top at y = 0.
#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"

namespace physics_test {

using namespace engine;

inline constexpr float kDt = 0.02f;

class WorldFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    layers.SetName(1, "Ground");
    layers.SetName(2, "Agent");
    layers.SetName(6, "shootCollider");
    layers.SetName(7, "Ghost");
    layers.SetCollides(7, 1, false);  // "Ghost" falls through "Ground"
    world.SetLayers(layers);
    ground = world.CreateCollider(
        {.shape = {.type = ShapeType::Box, .size = {40, 1, 40}}, .position = {0, -0.5f, 0}, .layer = 1});
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step(kDt);
  }
  BodyId Ball(Vec3 at, float radius = 0.5f, BodyDesc desc = {}) {
    desc.position = at;
    BodyId b = world.CreateBody(desc);
    world.CreateCollider({.shape = {.type = ShapeType::Sphere, .radius = radius}, .body = b});
    return b;
  }
  Vec3 Pos(BodyId b) {
    Vec3 p;
    Quat q;
    world.GetPose(b, p, q);
    return p;
  }

  PhysicsLayers layers;
  PhysicsWorld world;
  ColliderId ground;
};

}  // namespace physics_test
