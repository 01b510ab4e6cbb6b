#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/CameraMath.h"

namespace engine {
namespace {

constexpr float kDeg = 3.14159265358979f / 180.0f;

void ExpectNear(Vec3 a, Vec3 b, float eps, const char* what) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}

// A few lenses and poses, portrait and landscape, turned and not.
struct CameraCase {
  const char* name;
  float fov, nearClip, farClip;
  Vec3 position;
  Vec3 eulerDeg;  // pitch, yaw, roll
  PixelRect rect;
};

CameraMath Make(const CameraCase& c) {
  CameraMath m;
  m.fieldOfView = c.fov;
  m.nearClip = c.nearClip;
  m.farClip = c.farClip;
  m.position = c.position;
  // yaw * pitch * roll, as the engine composes Euler angles.
  m.rotation = glm::angleAxis(c.eulerDeg.y * kDeg, Vec3(0, 1, 0)) * glm::angleAxis(c.eulerDeg.x * kDeg, Vec3(1, 0, 0)) *
               glm::angleAxis(c.eulerDeg.z * kDeg, Vec3(0, 0, 1));
  m.pixelRect = c.rect;
  return m;
}

const CameraCase kCases[] = {
    {"straight", 60, 0.3f, 1000, {0, 0, 0}, {0, 0, 0}, {0, 0, 540, 960}},
    {"sniper post", 60, 0.3f, 1000, {2, 5, -12}, {12, -30, 0}, {0, 0, 540, 960}},
    {"scoped", 18, 0.3f, 1000, {0, 1.6f, 0}, {3, 170, 4}, {0, 0, 1080, 1920}},
    {"landscape in a sub-rectangle", 75, 0.1f, 200, {-4, 2, 9}, {-20, 95, 0}, {100, 50, 800, 450}},
};

TEST(CameraMath, ScreenPointToRayAndWorldToScreenAreInverse) {
  const Vec2 screenFractions[] = {{0.5f, 0.5f}, {0, 0}, {1, 1}, {0.1f, 0.9f}, {0.77f, 0.31f}};
  const float depths[] = {0.5f, 7.0f, 140.0f};
  for (const CameraCase& c : kCases) {
    CameraMath cam = Make(c);
    for (Vec2 f : screenFractions) {
      Vec3 screen(c.rect.x + f.x * c.rect.width, c.rect.y + f.y * c.rect.height, 0);
      Ray ray = cam.ScreenPointToRay(screen);
      EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f) << c.name;
      for (float d : depths) {
        Vec3 back = cam.WorldToScreenPoint(ray.GetPoint(d));
        EXPECT_NEAR(back.x, screen.x, 1e-2f) << c.name;
        EXPECT_NEAR(back.y, screen.y, 1e-2f) << c.name;
        EXPECT_GT(back.z, 0) << c.name;
        // And the other way round: the screen point at that distance in front is on the ray.
        Vec3 onRay = cam.ScreenToWorldPoint(Vec3(screen.x, screen.y, back.z));
        ExpectNear(onRay, ray.GetPoint(d), 1e-3f * (1 + d), c.name);
      }
    }
  }
}

TEST(CameraMath, WorldToScreenAgreesWithTheGlProjection) {
  const Vec3 points[] = {{0, 0, 10}, {3, -2, 25}, {-40, 10, 300}, {1, 1, 1}};
  for (const CameraCase& c : kCases) {
    CameraMath cam = Make(c);
    Mat4 vp = cam.ViewProjectionMatrix();
    for (Vec3 local : points) {
      Vec3 world = cam.position + cam.rotation * local;
      Vec4 clip = vp * Vec4(world, 1);
      Vec3 ndc = Vec3(clip) / clip.w;
      Vec3 s = cam.WorldToScreenPoint(world);
      EXPECT_NEAR(s.x, c.rect.x + (ndc.x * 0.5f + 0.5f) * c.rect.width, 1e-2f) << c.name;
      EXPECT_NEAR(s.y, c.rect.y + (ndc.y * 0.5f + 0.5f) * c.rect.height, 1e-2f) << c.name;
      EXPECT_NEAR(s.z, local.z, 1e-3f * (1 + local.z)) << c.name;
      EXPECT_GT(ndc.z, -1.0f) << c.name;  // in front of the near plane
    }
  }
}

TEST(CameraMath, LeftHandedAxesOnScreen) {
  CameraMath cam = Make(kCases[0]);
  Vec3 centre = cam.WorldToScreenPoint(Vec3(0, 0, 10));
  EXPECT_NEAR(centre.x, 270, 1e-3f);
  EXPECT_NEAR(centre.y, 480, 1e-3f);
  EXPECT_NEAR(centre.z, 10, 1e-5f);
  EXPECT_GT(cam.WorldToScreenPoint(Vec3(1, 0, 10)).x, 270);  // +X is right
  EXPECT_GT(cam.WorldToScreenPoint(Vec3(0, 1, 10)).y, 480);  // +Y is up (origin lower left)
  EXPECT_LT(cam.WorldToScreenPoint(Vec3(0, 0, -10)).z, 0);   // behind the camera
  // The top edge of the screen is half the vertical field of view above the axis.
  Ray top = cam.ScreenPointToRay(Vec2(270, 960));
  EXPECT_NEAR(glm::degrees(std::atan2(top.direction.y, top.direction.z)), 30.0f, 1e-3f);
  // Rays start on the near plane.
  EXPECT_NEAR(cam.ScreenPointToRay(Vec2(270, 480)).origin.z, 0.3f, 1e-5f);
}

TEST(CameraMath, PositivePitchLooksDown) {
  CameraMath cam = Make({"down", 60, 0.3f, 1000, {0, 0, 0}, {30, 0, 0}, {0, 0, 540, 960}});
  Ray r = cam.ScreenPointToRay(Vec2(270, 480));
  EXPECT_LT(r.direction.y, -0.45f);
  EXPECT_GT(r.direction.z, 0.8f);
}

TEST(CameraMath, ViewportAndScreenConvertBothWays) {
  CameraMath cam = Make(kCases[3]);
  Vec3 s = cam.ViewportToScreenPoint(Vec3(0.25f, 0.5f, 3));
  EXPECT_EQ(s, Vec3(300, 275, 3));
  EXPECT_EQ(cam.ScreenToViewportPoint(s), Vec3(0.25f, 0.5f, 3));
  // A degenerate rectangle does not divide by zero.
  cam.pixelRect = {0, 0, 0, 0};
  Vec3 v = cam.ScreenToViewportPoint(Vec3(10, 10, 0));
  EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
  Vec3 w = cam.WorldToScreenPoint(cam.position);  // the eye itself
  EXPECT_TRUE(std::isfinite(w.x) && std::isfinite(w.y));
}

}  // namespace
}  // namespace engine
