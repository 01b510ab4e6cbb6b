#include "engine/render/Renderer.h"

#include <stb_image.h>

#include <glm/gtc/matrix_transform.hpp>

#include "GlFixture.h"

namespace engine::test {
namespace {

class RendererTest : public GlFixture {
 protected:
  void SetUp() override {
    GlFixture::SetUp();
    if (IsSkipped()) return;
    std::string error;
    renderer_ = std::make_unique<Renderer>(RendererDesc{.maxDrawItems = 64, .shadowMapSize = 1024});
    ASSERT_TRUE(renderer_->Init(error)) << error;
    camera_.position = Vec3(0, 1.5f, -6);
    camera_.pixelRect = {0, 0, static_cast<float>(w_), static_cast<float>(h_)};
  }

  // A box of 1.5 m on a ground plane, seen from 6 m in front of it.
  void DrawBoxScene(Shading shading, const OutlineStyle* outline = nullptr) {
    renderer_->BeginFrame(w_, h_);
    int group = outline ? renderer_->AddOutline(*outline) : -1;
    renderer_->SetCamera(camera_);
    renderer_->SetEnvironment(env_);
    Vec3 scale;
    DrawItem ground;
    ground.mesh = renderer_->ShapeMesh(MeshKind::Plane, Vec3(40, 0, 40), scale);
    ground.model = glm::scale(Mat4(1.0f), scale);
    ground.color = Color(0.55f, 0.62f, 0.38f, 1);
    renderer_->Submit(ground);
    DrawItem box;
    box.mesh = renderer_->ShapeMesh(MeshKind::Box, Vec3(1.5f), scale);
    box.model = glm::scale(glm::translate(Mat4(1.0f), Vec3(0, 1.5f, 0)), scale);
    box.color = boxColor_;
    box.shading = shading;
    box.outline = group;
    renderer_->Submit(box);
    renderer_->DrawScene();
  }

  int w_ = 540, h_ = 960;
  std::unique_ptr<Renderer> renderer_;
  CameraMath camera_;
  Environment env_;
  Color boxColor_{0.85f, 0.25f, 0.2f, 1};
};

TEST_F(RendererTest, LitBoxInFrontOfSkyShowsSkyAtTopAndBoxInMiddle) {
  DrawBoxScene(Shading::Flat);
  std::string path = ShotPath("render_lit_box.png");
  std::string error;
  ASSERT_TRUE(Screenshot::Save(path, w_, h_, error)) << error;

  // Read the file back: the image's first row is the top of the screen.
  int iw = 0, ih = 0, n = 0;
  unsigned char* img = stbi_load(path.c_str(), &iw, &ih, &n, 4);
  ASSERT_NE(img, nullptr) << path;
  ASSERT_EQ(iw, w_);
  ASSERT_EQ(ih, h_);
  auto filePixel = [&](int x, int yFromTop) {
    const unsigned char* p = img + (static_cast<size_t>(yFromTop) * static_cast<size_t>(iw) + x) * 4;
    return Color(p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1);
  };
  Color top = filePixel(w_ / 2, 5);
  Color middle = filePixel(w_ / 2, h_ / 2);
  stbi_image_free(img);

  // The sky near the top of a level view is between the horizon and the zenith colours, bluish.
  EXPECT_GT(top.b, top.r) << "top pixel should be sky blue";
  EXPECT_LT(ColorDistance(top, env_.skyTop), 0.45f);
  // The box face towards the camera is lit by ambient and some sun: the box's hue, darker or equal.
  EXPECT_GT(middle.r, middle.g * 1.8f) << "middle pixel should be the red box";
  EXPECT_GT(middle.r, 0.25f);
  EXPECT_LE(middle.r, boxColor_.r + 0.05f);
}

TEST_F(RendererTest, UnlitBoxKeepsItsExactColourWithoutFog) {
  env_.fog = false;
  DrawBoxScene(Shading::Unlit);
  std::vector<uint8_t> px;
  Screenshot::ReadPixels(w_, h_, px);
  EXPECT_LT(ColorDistance(Pixel(px, w_, w_ / 2, h_ / 2), boxColor_), 0.02f);
}

TEST_F(RendererTest, SkyFollowsTheEnvironmentAtRunTime) {
  DrawBoxScene(Shading::Flat);
  std::vector<uint8_t> before;
  Screenshot::ReadPixels(w_, h_, before);
  env_.skyTop = env_.skyHorizon = Color(0.1f, 0.8f, 0.1f, 1);
  DrawBoxScene(Shading::Flat);
  std::vector<uint8_t> after;
  Screenshot::ReadPixels(w_, h_, after);
  EXPECT_GT(Pixel(before, w_, w_ / 2, h_ - 5).b, Pixel(before, w_, w_ / 2, h_ - 5).g);
  EXPECT_LT(ColorDistance(Pixel(after, w_, w_ / 2, h_ - 5), Color(0.1f, 0.8f, 0.1f, 1)), 0.05f);
}

TEST_F(RendererTest, SunCastsShadowOfTheBoxOnTheGround) {
  env_.sunDirection = glm::normalize(Vec3(0, -1, 0.35f));  // light travels down and away from the camera
  env_.fog = false;
  DrawBoxScene(Shading::Flat);
  std::vector<uint8_t> px;
  Screenshot::ReadPixels(w_, h_, px);
  std::string error;
  Screenshot::WritePng(ShotPath("render_shadow.png"), w_, h_, px, error);
  // Ground behind the box (shadow side) against ground well to the side of it, at the same depth.
  CameraMath cam = camera_;
  Vec3 behind = cam.WorldToScreenPoint(Vec3(0, 0, 1.4f));
  Vec3 aside = cam.WorldToScreenPoint(Vec3(3.0f, 0, 1.4f));
  Color shadowed = Pixel(px, w_, static_cast<int>(behind.x), static_cast<int>(behind.y));
  Color lit = Pixel(px, w_, static_cast<int>(aside.x), static_cast<int>(aside.y));
  EXPECT_LT(shadowed.g, lit.g * 0.8f);
}

TEST_F(RendererTest, OutlineRingsTheHighlightedObject) {
  env_.fog = false;
  OutlineStyle style{.color = Color(1, 1, 0, 1), .width = 4};
  DrawBoxScene(Shading::Flat, &style);
  std::vector<uint8_t> px;
  Screenshot::ReadPixels(w_, h_, px);
  std::string error;
  Screenshot::WritePng(ShotPath("render_outline.png"), w_, h_, px, error);
  // Walk right from the box's centre along its middle row: box, then yellow, then background.
  Vec3 c = camera_.WorldToScreenPoint(Vec3(0, 1.5f, -0.75f));
  int y = static_cast<int>(c.y);
  int firstYellow = -1, lastBox = -1;
  for (int x = static_cast<int>(c.x); x < w_; ++x) {
    Color p = Pixel(px, w_, x, y);
    if (p.r > 0.9f && p.g > 0.9f && p.b < 0.2f) {
      if (firstYellow < 0) firstYellow = x;
    } else if (firstYellow < 0) {
      lastBox = x;
    }
  }
  ASSERT_GT(firstYellow, 0) << "no outline found";
  EXPECT_EQ(firstYellow, lastBox + 1);
  int width = 0;
  while (firstYellow + width < w_ && Pixel(px, w_, firstYellow + width, y).b < 0.2f &&
         Pixel(px, w_, firstYellow + width, y).g > 0.9f)
    ++width;
  EXPECT_GE(width, 3);
  EXPECT_LE(width, 6);
}

TEST_F(RendererTest, SubmitsBeyondCapacityAreDroppedAndCounted) {
  renderer_->BeginFrame(w_, h_);
  Vec3 scale;
  DrawItem item;
  item.mesh = renderer_->ShapeMesh(MeshKind::Sphere, Vec3(1), scale);
  for (int i = 0; i < 70; ++i) renderer_->Submit(item);
  DrawItem bad;  // no mesh
  EXPECT_FALSE(renderer_->Submit(bad));
  renderer_->DrawScene();
  EXPECT_EQ(renderer_->stats().items, 64);
  EXPECT_EQ(renderer_->stats().dropped, 7);
}

TEST_F(RendererTest, CapsuleMeshesAreSharedPerSize) {
  Vec3 s1, s2, s3;
  MeshId a = renderer_->ShapeMesh(MeshKind::Capsule, Vec3(0.5f, 1.8f, 0.5f), s1);
  MeshId b = renderer_->ShapeMesh(MeshKind::Capsule, Vec3(0.5f, 1.8f, 0.5f), s2);
  MeshId c = renderer_->ShapeMesh(MeshKind::Capsule, Vec3(0.4f, 1.8f, 0.4f), s3);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(s1, Vec3(1.0f));
  Vec3 boxScale;
  renderer_->ShapeMesh(MeshKind::Box, Vec3(2, 3, 4), boxScale);
  EXPECT_EQ(boxScale, Vec3(2, 3, 4));
}

}  // namespace
}  // namespace engine::test
