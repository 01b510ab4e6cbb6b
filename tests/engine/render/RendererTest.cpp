/*
 * Draws small scenes through a real Renderer and checks the pixels read back against colours and
 * positions worked out from the scene, with a few checks on the renderer's counters and mesh
 * handles. A frame starts with BeginFrame, takes the items, and ends with DrawScene, after which
 * the pixels can be read. Tests steer the picture by changing the fixture's camera and environment
 * before these are passed to the renderer. ReadPixels and WorldToScreenPoint both count rows from
 * the bottom, so a projected point indexes the pixels directly, while a saved PNG starts at the
 * top.
 */
#include <stb_image.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "GlFixture.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/ShippedEffects.h"

namespace engine::test {
namespace {

class RendererTest : public GlFixture {
 protected:
  void SetUp() override {
    GlFixture::SetUp();
    // A skip raised in the base SetUp ends only that function, so without this check the renderer
    // would be made after the fixture has given up.
    if (IsSkipped()) return;
    std::string error;
    // The capacity of 64 is what SubmitsBeyondCapacityAreDroppedAndCounted counts against, so the
    // two numbers change together.
    renderer_ = std::make_unique<Renderer>(RendererDesc{.maxDrawItems = 64, .shadowMapSize = 1024});
    ASSERT_TRUE(renderer_->Init(error)) << error;
    // The eye is level with the box centre at y 1.5 and looks along +Z, which puts the box in the
    // middle of the image, at pixel (270, 480).
    camera_.position = Vec3(0, 1.5f, -6);
    camera_.pixelRect = {0, 0, static_cast<float>(w_), static_cast<float>(h_)};
  }

  // A box of 1.5 m on a ground plane, seen from 6 m in front of it.
  void DrawBoxScene(Shading shading, const OutlineStyle* outline = nullptr) {
    renderer_->BeginFrame(w_, h_);
    // The outline is registered before the box is submitted, because the box carries the returned
    // group; -1 means no outline.
    int group = outline ? renderer_->AddOutline(*outline) : -1;
    renderer_->SetCamera(camera_);
    renderer_->SetEnvironment(env_);
    // ShapeMesh writes here the factor that brings the mesh to the wanted size. The next call
    // overwrites it, so it has to go into the model matrix first.
    Vec3 scale;
    DrawItem ground;
    ground.mesh = renderer_->ShapeMesh(MeshKind::Plane, Vec3(40, 0, 40), scale);
    ground.model = glm::scale(Mat4(1.0f), scale);
    ground.color = Color(0.55f, 0.62f, 0.38f, 1);
    renderer_->Submit(ground);
    DrawItem box;
    box.mesh = renderer_->ShapeMesh(MeshKind::Box, Vec3(1.5f), scale);
    // The box is scaled about its own centre and then moved. It spans y 0.75 to 2.25, so it hovers
    // and leaves a gap above the ground.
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
  // Asking for 4 channels gives RGBA whatever the file holds, so filePixel can step by 4 and
  // ignore n.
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
  // Both colours are copied out by now; filePixel reads img and must not be called after this.
  stbi_image_free(img);

  // The sky near the top of a level view is between the horizon and the zenith colours, bluish.
  EXPECT_GT(top.b, top.r) << "top pixel should be sky blue";
  EXPECT_LT(ColorDistance(top, env_.skyTop), 0.45f);
  // The box face towards the camera is lit by ambient and some sun: the box's hue, darker or equal.
  EXPECT_GT(middle.r, middle.g * 1.8f) << "middle pixel should be the red box";
  // The box's red is 3.4 times its green (0.85 / 0.25), so the factor of 1.8 above leaves room for
  // tinting by light and fog. This floor rules out a face that is almost black.
  EXPECT_GT(middle.r, 0.25f);
  EXPECT_LE(middle.r, boxColor_.r + 0.05f);
}

TEST_F(RendererTest, UnlitBoxKeepsItsExactColourWithoutFog) {
  // Fog would tint the face, and the tolerance of 0.02 leaves no room for that.
  env_.fog = false;
  DrawBoxScene(Shading::Unlit);
  std::vector<uint8_t> px;
  Screenshot::ReadPixels(w_, h_, px);
  EXPECT_LT(ColorDistance(Pixel(px, w_, w_ / 2, h_ / 2), boxColor_), 0.02f);
}

// A camera's draw rectangle: the scene inside it, the clear (fog) colour outside, as when the rest of
// the view hides behind an opaque overlay.
TEST_F(RendererTest, ADrawRectangleDrawsTheSceneOnlyInsideIt) {
  DrawBoxScene(Shading::Unlit);
  std::vector<uint8_t> whole;
  Screenshot::ReadPixels(w_, h_, whole);
  // The values are x, y, width and height, so the rectangle runs from x 100 to 440 and from y 300
  // to 660. It takes effect when DrawBoxScene hands the camera over again.
  camera_.drawRect = {100, 300, 340, 360};
  DrawBoxScene(Shading::Unlit);
  std::vector<uint8_t> clipped;
  Screenshot::ReadPixels(w_, h_, clipped);
  const Color fog(env_.fogColor.r, env_.fogColor.g, env_.fogColor.b, 1);
  struct Probe {
    int x, y;
    bool inside;
  };
  // Inside are the centre and a point 10 pixels in from the lower left corner. Outside are points
  // above, left of and below the rectangle, and one beyond its upper right corner.
  for (const Probe& p : {Probe{w_ / 2, h_ / 2, true}, Probe{110, 310, true}, Probe{w_ / 2, h_ - 5, false},
                         Probe{50, h_ / 2, false}, Probe{w_ / 2, 20, false}, Probe{500, 700, false}}) {
    if (p.inside)
      EXPECT_LT(ColorDistance(Pixel(clipped, w_, p.x, p.y), Pixel(whole, w_, p.x, p.y)), 0.01f) << p.x << "," << p.y;
    else
      EXPECT_LT(ColorDistance(Pixel(clipped, w_, p.x, p.y), fog), 0.02f) << p.x << "," << p.y;
  }
  // If sky and fog looked alike, the probe above the rectangle would pass even with the sky drawn
  // there.
  EXPECT_GT(ColorDistance(Pixel(whole, w_, w_ / 2, h_ - 5), fog), 0.05f) << "the sky differs from the fog colour";
}

TEST_F(RendererTest, SkyFollowsTheEnvironmentAtRunTime) {
  DrawBoxScene(Shading::Flat);
  std::vector<uint8_t> before;
  Screenshot::ReadPixels(w_, h_, before);
  // With both colours equal the gradient is flat, so the expected colour does not depend on how
  // high in the sky the pixel lies.
  env_.skyTop = env_.skyHorizon = Color(0.1f, 0.8f, 0.1f, 1);
  DrawBoxScene(Shading::Flat);
  std::vector<uint8_t> after;
  Screenshot::ReadPixels(w_, h_, after);
  EXPECT_GT(Pixel(before, w_, w_ / 2, h_ - 5).b, Pixel(before, w_, w_ / 2, h_ - 5).g);
  EXPECT_LT(ColorDistance(Pixel(after, w_, w_ / 2, h_ - 5), Color(0.1f, 0.8f, 0.1f, 1)), 0.05f);
}

TEST_F(RendererTest, SunCastsShadowOfTheBoxOnTheGround) {
  // A point at height y throws its shadow 0.35 * y further along Z. The box's top back edge is at
  // z 0.75 and y 2.25, so the shadow reaches z 0.75 + 0.79 = 1.54 and covers the probe at 1.4. The
  // camera sees that probe through the gap under the box.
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
  // The light has no sideways part, so the shadow stays within 0.75 m of x 0 and this point is in
  // the sun.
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
    // The box is red too, so it is the green test that tells the outline from it; the blue test
    // keeps pale background out.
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
  // The style asks for 4 pixels; the range allows for how the edge falls on the pixel grid.
  EXPECT_GE(width, 3);
  EXPECT_LE(width, 6);
}

TEST_F(RendererTest, SubmitsBeyondCapacityAreDroppedAndCounted) {
  renderer_->BeginFrame(w_, h_);
  Vec3 scale;
  DrawItem item;
  item.mesh = renderer_->ShapeMesh(MeshKind::Sphere, Vec3(1), scale);
  // 64 of the 70 fit and 6 are dropped. The item without a mesh is refused and counted as well,
  // which makes 7.
  for (int i = 0; i < 70; ++i) renderer_->Submit(item);
  DrawItem bad;  // no mesh
  EXPECT_FALSE(renderer_->Submit(bad));
  renderer_->DrawScene();
  EXPECT_EQ(renderer_->stats().items, 64);
  EXPECT_EQ(renderer_->stats().dropped, 7);
}

TEST_F(RendererTest, CapsuleMeshesAreSharedPerSize) {
  Vec3 s1, s2, s3;
  // A capsule's size is built into its mesh, so its scale comes back as 1 and another size needs
  // another mesh. A box gets its size through the scale instead.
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

TEST_F(RendererTest, EveryShippedParticleEffectShowsWhereItPlays) {
  env_.fog = false;
  // This vector keeps the effects alive for the whole loop, as Play is given only a raw pointer.
  auto effects = ShippedEffects();
  EXPECT_EQ(effects.size(), 7u);
  for (const auto& effect : effects) {
    const std::string& name = effect->name;
    ParticleSystem particles;
    particles.Play(effect.get(), Vec3(0, 1.5f, -2), Vec3(0, 1, 0));
    // Two steps make about 33 ms, enough for particles to appear but too short for them to leave
    // the area checked below.
    for (int i = 0; i < 2; ++i) particles.Update(1.0f / 60.0f);
    renderer_->BeginFrame(w_, h_);
    renderer_->SetCamera(camera_);
    renderer_->SetEnvironment(env_);
    renderer_->DrawScene(nullptr);
    std::vector<uint8_t> plain;
    Screenshot::ReadPixels(w_, h_, plain);
    // The camera and environment are not set again: the renderer keeps them across BeginFrame, so
    // the two pictures should differ only by the particles.
    renderer_->BeginFrame(w_, h_);
    renderer_->DrawScene(&particles);
    std::vector<uint8_t> with;
    Screenshot::ReadPixels(w_, h_, with);
    std::string error;
    Screenshot::WritePng(ShotPath("particles_" + name + ".png"), w_, h_, with, error);
    EXPECT_GT(renderer_->stats().particles, 0) << name;
    // Something changed round the emitter, and nothing far from it.
    Vec3 at = camera_.WorldToScreenPoint(Vec3(0, 1.5f, -2));
    int near = 0, far = 0;
    for (int y = 0; y < h_; y += 2)
      for (int x = 0; x < w_; x += 2) {
        bool changed = ColorDistance(Pixel(plain, w_, x, y), Pixel(with, w_, x, y)) > 0.05f;
        // An area of 400 by 600 pixels round the emitter counts as near. With the emitter at x
        // 270, that leaves strips of about 70 pixels at either side, besides those above and
        // below, where nothing may change.
        bool close = std::abs(x - at.x) < 200 && std::abs(y - at.y) < 300;
        (close ? near : far) += changed;
      }
    EXPECT_GT(near, 10) << name;
    EXPECT_EQ(far, 0) << name << " near " << near;
  }
}

TEST_F(RendererTest, ItemsOutsideTheViewAreCulledButStillCastShadowsIntoIt) {
  env_.fog = false;
  // Shadows shift 1.5 m along +X for each metre of height. The wall's right face is at x -11.5 and
  // 7 m high, so its shadow reaches x -11.5 + 10.5 = -1, covering the probe at -2.5 and missing
  // the one at 2.5. Dropping the wall from the shadow pass along with the view would fail the last
  // check.
  env_.sunDirection = glm::normalize(Vec3(1.5f, -1, 0));  // a low sun, light travelling towards +X
  Vec3 scale;
  MeshId box = renderer_->ShapeMesh(MeshKind::Box, Vec3(1), scale);
  // This call overwrites the box's scale, so the items below spell out their sizes in their own
  // matrices.
  MeshId plane = renderer_->ShapeMesh(MeshKind::Plane, Vec3(60, 0, 60), scale);
  renderer_->BeginFrame(w_, h_);
  renderer_->SetCamera(camera_);
  renderer_->SetEnvironment(env_);
  renderer_->Submit(
      {.model = glm::scale(Mat4(1), Vec3(60, 1, 60)), .color = Color(0.8f, 0.8f, 0.8f, 1), .mesh = plane});
  // Behind the camera: never seen.
  renderer_->Submit({.model = glm::translate(Mat4(1), Vec3(0, 1.5f, -20)), .mesh = box});
  // A tall wall left of the view, whose shadow falls into it.
  renderer_->Submit({.model = glm::scale(glm::translate(Mat4(1), Vec3(-12, 3.5f, 6)), Vec3(1, 7, 6)), .mesh = box});
  renderer_->DrawScene();
  std::vector<uint8_t> px;
  Screenshot::ReadPixels(w_, h_, px);
  std::string error;
  Screenshot::WritePng(ShotPath("render_culling.png"), w_, h_, px, error);
  // The two are the box behind the camera and the wall; the ground is in view.
  EXPECT_EQ(renderer_->stats().culled, 2);
  Vec3 inShadow = camera_.WorldToScreenPoint(Vec3(-2.5f, 0, 6));
  Vec3 inSun = camera_.WorldToScreenPoint(Vec3(2.5f, 0, 6));
  ASSERT_GT(inShadow.x, 0);
  ASSERT_LT(inSun.x, w_);
  EXPECT_LT(Pixel(px, w_, static_cast<int>(inShadow.x), static_cast<int>(inShadow.y)).r,
            Pixel(px, w_, static_cast<int>(inSun.x), static_cast<int>(inSun.y)).r * 0.8f);
}

TEST_F(RendererTest, SunDiscShowsWhereTheLightComesFrom) {
  env_.sunDirection = glm::normalize(Vec3(0.2f, -0.25f, -1.0f));  // coming towards the camera
  env_.sunColor = Color(1.0f, 0.9f, 0.6f, 1);
  renderer_->BeginFrame(w_, h_);
  renderer_->SetCamera(camera_);
  renderer_->SetEnvironment(env_);
  renderer_->DrawScene();
  std::vector<uint8_t> px;
  Screenshot::ReadPixels(w_, h_, px);
  std::string error;
  Screenshot::WritePng(ShotPath("render_sun.png"), w_, h_, px, error);
  // The direction is the way the light travels, so the disc lies against it. Starting from the
  // camera, any positive distance along this line lands on the same pixel.
  Vec3 sun = camera_.WorldToScreenPoint(camera_.position - env_.sunDirection * 100.0f);
  // A point behind the camera could still project to a plausible pixel, so the depth is checked
  // first.
  ASSERT_GT(sun.z, 0);
  Color disc = Pixel(px, w_, static_cast<int>(sun.x), static_cast<int>(sun.y));
  // The disc is left of the middle, at x below 270, so 250 pixels further right is still inside
  // the 540 columns.
  Color sideways = Pixel(px, w_, static_cast<int>(sun.x) + 250, static_cast<int>(sun.y));
  EXPECT_GT(disc.r, 0.97f);
  // The limit is above the sun colour's own green of 0.9, so the disc has to come out brighter
  // than that colour.
  EXPECT_GT(disc.g, 0.97f);
  EXPECT_LT(sideways.r + sideways.g, disc.r + disc.g - 0.2f);
}

TEST_F(RendererTest, TransparentItemsBlendOverWhatIsBehindThem) {
  env_.fog = false;
  Vec3 scale;
  MeshId box = renderer_->ShapeMesh(MeshKind::Box, Vec3(1), scale);
  auto draw = [&](bool glass) {
    renderer_->BeginFrame(w_, h_);
    renderer_->SetCamera(camera_);
    renderer_->SetEnvironment(env_);
    renderer_->Submit({.model = glm::scale(glm::translate(Mat4(1), Vec3(0, 1.5f, 2)), Vec3(3)),
                       .color = Color(0, 0, 1, 1),
                       .mesh = box,
                       .shading = Shading::Unlit});
    if (glass)
      renderer_->Submit({.model = glm::translate(Mat4(1), Vec3(0, 1.5f, -1)),
                         .color = Color(1, 0, 0, 0.5f),
                         .mesh = box,
                         .shading = Shading::Transparent});
    renderer_->DrawScene();
    std::vector<uint8_t> px;
    Screenshot::ReadPixels(w_, h_, px);
    return Pixel(px, w_, w_ / 2, h_ / 2);
  };
  Color behind = draw(false), through = draw(true);
  EXPECT_LT(ColorDistance(behind, Color(0, 0, 1, 1)), 0.02f);
  EXPECT_GT(through.r, 0.2f);  // some of the red glass
  EXPECT_GT(through.b, 0.4f);  // and the blue box still shows through it
  // Alpha 0.5 lets half of the blue through: 1 * 0.5 = 0.5. A second blended layer, such as the
  // far side of the glass, would leave 0.25, so this also shows that the pane is blended once.
  EXPECT_NEAR(through.b, 0.5f, 0.03f);
}

// Opaque items are drawn nearest first whatever order they come in, and the picture is the same:
// a row of boxes receding behind each other, a ground and a glass pane in front, submitted near to
// far and far to near.
TEST_F(RendererTest, ThePictureDoesNotDependOnTheOrderItemsAreSubmitted) {
  env_.sunDirection = glm::normalize(Vec3(0.3f, -1, 0.5f));
  // ASSERT_TRUE returns without a value when it fails, so the lambda has to be void and hands its
  // pixels back through px.
  auto draw = [this](bool reversed, std::vector<uint8_t>& px) {
    renderer_->BeginFrame(w_, h_);
    renderer_->SetCamera(camera_);
    renderer_->SetEnvironment(env_);
    std::vector<DrawItem> items;
    Vec3 scale;
    DrawItem ground;
    ground.mesh = renderer_->ShapeMesh(MeshKind::Plane, Vec3(40, 0, 40), scale);
    ground.model = glm::scale(Mat4(1.0f), scale);
    ground.color = Color(0.55f, 0.62f, 0.38f, 1);
    items.push_back(ground);
    for (int i = 0; i < 5; ++i) {
      DrawItem box;
      box.mesh = renderer_->ShapeMesh(i % 2 ? MeshKind::Sphere : MeshKind::Box, Vec3(1.2f), scale);
      const Vec3 at(0.35f * static_cast<float>(i), 0.8f + 0.2f * static_cast<float>(i), 1.5f * static_cast<float>(i));
      box.model = glm::scale(glm::translate(Mat4(1.0f), at), scale);
      box.color = Color(0.2f * static_cast<float>(i), 0.3f, 1.0f - 0.15f * static_cast<float>(i), 1);
      box.shading = i == 2 ? Shading::Smooth : Shading::Flat;
      items.push_back(box);
    }
    DrawItem glass;
    glass.mesh = renderer_->ShapeMesh(MeshKind::Box, Vec3(1.0f, 1.0f, 0.05f), scale);
    glass.model = glm::scale(glm::translate(Mat4(1.0f), Vec3(0.2f, 1.2f, -2.0f)), scale);
    glass.color = Color(1, 1, 1, 0.4f);
    glass.shading = Shading::Transparent;
    items.push_back(glass);
    // Reversed, the glass goes in first and the ground last, so the renderer itself must draw the
    // transparent item after the opaque ones for the pictures to match.
    if (reversed) std::reverse(items.begin(), items.end());
    for (const DrawItem& it : items) ASSERT_TRUE(renderer_->Submit(it));
    renderer_->DrawScene();
    Screenshot::ReadPixels(w_, h_, px);
  };
  std::vector<uint8_t> nearFirst, farFirst;
  draw(false, nearFirst);
  draw(true, farFirst);
  ASSERT_EQ(nearFirst.size(), farFirst.size());
  size_t differing = 0;
  for (size_t i = 0; i < nearFirst.size(); ++i) differing += nearFirst[i] != farFirst[i];
  EXPECT_EQ(differing, 0u);
  std::string error;
  Screenshot::WritePng(ShotPath("render_order.png"), w_, h_, farFirst, error);
  // The nearest box hides the ones behind it: its own blue on its front face, clear of the pane.
  Vec3 c = camera_.WorldToScreenPoint(Vec3(-0.5f, 0.35f, -0.6f));
  // Red grows by 0.2 per shape along the row, starting from 0 at the nearest, so 0.15 separates
  // this box from the sphere right behind it.
  EXPECT_LT(Pixel(farFirst, w_, static_cast<int>(c.x), static_cast<int>(c.y)).r, 0.15f);
}

TEST_F(RendererTest, MultisampledSceneResolvesToTheScreenWithSoftEdges) {
  // An unlit red box rolled 20 degrees in front of a black sky: every pixel is red or black unless
  // edges are smoothed.
  env_.fog = false;
  env_.skyTop = env_.skyHorizon = env_.skyBottom = env_.sunColor = Color(0, 0, 0, 1);
  env_.sunDiscSize = 0.05f;
  auto blended = [&](int samples) {
    // The assignment destroys the previous renderer before Init runs on the new one, so only one
    // is initialised at a time.
    renderer_ =
        std::make_unique<Renderer>(RendererDesc{.maxDrawItems = 8, .shadowMapSize = 256, .msaaSamples = samples});
    std::string error;
    EXPECT_TRUE(renderer_->Init(error)) << error;
    Vec3 scale;
    MeshId box = renderer_->ShapeMesh(MeshKind::Box, Vec3(1.5f), scale);
    renderer_->BeginFrame(w_, h_);
    renderer_->SetCamera(camera_);
    renderer_->SetEnvironment(env_);
    Mat4 m =
        glm::translate(Mat4(1), Vec3(0, 1.5f, 0)) * glm::mat4_cast(glm::angleAxis(glm::radians(20.0f), Vec3(0, 0, 1)));
    renderer_->Submit(
        {.model = glm::scale(m, scale), .color = Color(1, 0, 0, 1), .mesh = box, .shading = Shading::Unlit});
    renderer_->DrawScene();
    std::vector<uint8_t> px;
    Screenshot::ReadPixels(w_, h_, px);
    EXPECT_GT(Pixel(px, w_, w_ / 2, h_ / 2).r, 0.98f) << samples;
    int n = 0;
    // Pixels are 4 bytes, so this looks at red alone. With four samples, an edge pixel half
    // covered by the box averages to about 128 and counts; full red and black do not.
    for (size_t i = 0; i < px.size(); i += 4) n += px[i] > 20 && px[i] < 235;
    return n;
  };
  EXPECT_EQ(blended(0), 0);
  EXPECT_GT(blended(4), 200);
}

}  // namespace
}  // namespace engine::test
