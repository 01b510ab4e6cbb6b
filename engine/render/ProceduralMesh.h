#pragma once
// Builders for the simple shapes every piece of art is made of. All are centred on the origin
// (the plane lies in y = 0 facing +Y), low-poly by default, with flat face normals.
//
// Sizes: box = edge lengths; cylinder and sphere = diameter (x, z) and height (y); capsule = radius
// and total height (caps included; a height below 2 * radius gives a sphere); plane = x and z extents.
#include "engine/render/MeshData.h"

namespace engine {

enum class MeshKind { Box, Cylinder, Capsule, Sphere, Plane };

class ProceduralMesh {
 public:
  static MeshData Box(Vec3 size = Vec3(1.0f));
  static MeshData Plane(Vec2 size = Vec2(1.0f));
  static MeshData Cylinder(float diameter = 1.0f, float height = 1.0f, int segments = 12);
  static MeshData Sphere(float diameter = 1.0f, int segments = 12, int rings = 8);
  static MeshData Capsule(float radius = 0.5f, float height = 2.0f, int segments = 12, int capRings = 3);
};

}  // namespace engine
