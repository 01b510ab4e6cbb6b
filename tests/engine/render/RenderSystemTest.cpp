/*
 * Runs the render system inside a live engine, either drawing into a hidden window or in null mode
 * without one, and judges it by screenshot pixels, particle counts, log lines and allocation
 * counts. Tests that need a render system call MakeSystem first, because it starts the engine
 * anew, and then build their objects from JSON. TakeShot requests a screenshot, steps one frame to
 * have it made and reads the PNG back, top row first. The tests on cameras, fields and skies run
 * without a render system.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/DataLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "tests/engine/render/ShippedEffects.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

// A fresh engine per test; a test that draws starts it again with the render system it needs.
class RenderSystemTest : public test_support::EngineTest {
 protected:
  void SetUp() override {
    // Must be set before a window is created; a driver already chosen in the environment is kept.
    if (!getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EngineTest::SetUp();
    test::UseShippedEffects();
    Log::SetSink([this](LogLevel, std::string_view m) { log_.emplace_back(m); });
  }
  // The sink writes to log_ through this, so it is removed here while the fixture still exists,
  // and only after the engine has gone down.
  void TearDown() override {
    EngineTest::TearDown();
    Log::SetSink(nullptr);
  }
  // With window false the render system exists but does not draw (null mode). That differs from
  // not calling this at all, which leaves the engine without a render system.
  RenderSystem& MakeSystem(bool window) {
    RuntimeDesc desc = test_support::TestEngineDesc();
    desc.render.emplace();
    desc.render->window = window;
    desc.render->windowDesc.hidden = true;
    desc.render->renderer.shadowMapSize = 1024;
    StartEngine(desc);
    // Kept for TakeShot, which goes through system_ and so needs MakeSystem to have run.
    system_ = RenderSystem::Get();
    return *system_;
  }
  // Builds the object and then awakens it, in that order. A load error fails the test but does not
  // stop it. The returned pointer does not notice the object's destruction; a test that expects it
  // to go holds a Ref as well.
  GameObject* MakeObject(const char* json) {
    LoadContext ctx("test object");
    std::vector<GameObject*> created;
    GameObject* go = DataLoader::Build(Json::parse(json), nullptr, ctx, created);
    EXPECT_TRUE(ctx.ok()) << (ctx.errors().empty() ? "" : ctx.errors()[0]);
    Engine::Get().Awaken(created);
    return go;
  }
  // Camera 6 m in front of a red box on a green ground, looking along +Z.
  void BuildBoxScene() {
    MakeObject(R"({"name": "Cam", "tag": "MainCamera", "position": [0, 1.5, -6],
                   "components": [{"type": "Camera", "fieldOfView": 60}]})");
    MakeObject(R"({"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light"}]})");
    MakeObject(R"({"name": "Ground", "components": [{"type": "MeshRenderer", "mesh": "Plane",
                   "size": [40, 0, 40], "color": "#8c9e60"}]})");
    // The box is 1.5 high and centred at y = 0.75, so it stands on the ground plane. Its outline
    // starts disabled, which leaves the switching to the tests.
    box_ = MakeObject(R"({"name": "Box", "position": [0, 0.75, 0], "components": [
                   {"type": "MeshRenderer", "mesh": "Box", "size": [1.5, 1.5, 1.5], "color": "#d94033"},
                   {"type": "Outline", "color": "#ffff00", "width": 4, "enabled": false}]})");
  }
  // FARSHOT_SHOT_DIR chooses where the pictures are kept; otherwise they go to the test's
  // temporary directory.
  std::string Shot(const char* name) {
    const char* dir = getenv("FARSHOT_SHOT_DIR");
    return std::string(dir ? dir : ::testing::TempDir().c_str()) + "/" + name;
  }
  // Takes a screenshot through the system and returns its pixels (top row first).
  std::vector<uint8_t> TakeShot(const char* name, int& w, int& h) {
    std::string path = Shot(name);
    bool done = false, ok = false;
    // The callback writes to locals by reference, so it has to run within the single Step below;
    // done shows that it did.
    system_->RequestScreenshot(path, [&](bool good, const std::string&) { done = true, ok = good; });
    Engine::Get().Step(1.0 / 60.0);
    EXPECT_TRUE(done && ok);
    int n;
    // The last argument asks for four channels whatever the PNG holds, so the pixel arithmetic
    // elsewhere can count on RGBA; n receives the file's own channel count.
    unsigned char* img = stbi_load(path.c_str(), &w, &h, &n, 4);
    // An image that cannot be read gives an empty vector, so the size has to be checked before
    // pixels are sampled.
    if (!img) return {};
    std::vector<uint8_t> px(img, img + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(img);
    return px;
  }
  static float ColorDistanceRgb(Color a, Color b) { return glm::length(Vec3(a) - Vec3(b)); }
  // Counts y from the top, unlike the overlay's coordinates: at a height of 960, overlay y 920 is
  // row 40 here. Alpha is not read but set to 1.
  static Color At(const std::vector<uint8_t>& px, int w, int x, int yFromTop) {
    const uint8_t* p = &px[(static_cast<size_t>(yFromTop) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
    return Color(p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1);
  }

  RenderSystem* system_ = nullptr;
  std::vector<std::string> log_;
  GameObject* box_ = nullptr;
};

TEST_F(RenderSystemTest, DrawsTheSceneOfComponentsThroughTheMainCamera) {
  RenderSystem& rs = MakeSystem(true);
  ASSERT_TRUE(rs.drawing()) << rs.error();
  BuildBoxScene();
  int w = 0, h = 0;
  auto px = TakeShot("system_box.png", w, h);
  ASSERT_EQ(w, 540);
  ASSERT_EQ(h, 960);
  EXPECT_EQ(Screen::width(), 540);
  // Row 4 is sky. The box's front is 5.25 m from the camera, where 60 degrees over 960 px gives
  // about 158 px per metre. The camera is level with the box's top edge, which therefore falls on
  // the middle row; 40 px lower is about 0.25 m down its face.
  Color top = At(px, w, w / 2, 4), middle = At(px, w, w / 2, h / 2 + 40);
  EXPECT_GT(top.b, top.r);
  EXPECT_GT(middle.r, 2 * middle.g);
  // Ground and box; the disabled outline adds no item.
  EXPECT_EQ(rs.renderer()->stats().items, 2);
}

TEST_F(RenderSystemTest, OutlineComponentDrawsOnlyWhileEnabled) {
  RenderSystem& rs = MakeSystem(true);
  ASSERT_TRUE(rs.drawing()) << rs.error();
  BuildBoxScene();
  auto yellowCount = [](const std::vector<uint8_t>& px) {
    int n = 0;
    // Strict limits on all three channels, so that the red box, the green ground and the sky do
    // not count as outline.
    for (size_t i = 0; i < px.size(); i += 4) n += px[i] > 240 && px[i + 1] > 240 && px[i + 2] < 40;
    return n;
  };
  int w, h;
  auto off = TakeShot("system_outline_off.png", w, h);
  box_->GetComponent<Outline>()->setEnabled(true);
  auto on = TakeShot("system_outline_on.png", w, h);
  // Both shots show the same scene, so a zero here means that the yellow counted in the second one
  // comes from the outline.
  EXPECT_EQ(yellowCount(off), 0);
  EXPECT_GT(yellowCount(on), 4 * 100);  // a ring of 4 px round a box some 100 px wide
}

TEST_F(RenderSystemTest, OverlayDrawersComeAfterTheSceneInOrder) {
  // Red covers x 10 to 50 and blue x 30 to 70, so they share 30 to 50. The sample at x = 20 sees
  // red alone, and the one at 45 lies in the shared part.
  struct Square : OverlayDrawer {
    Color c;
    float x;
    explicit Square(Color col, float px) : c(col), x(px) {}
    void DrawOverlay(OverlayBatch& b) override { b.DrawRect({x, 900, 40, 40}, c); }
  } red(Color(1, 0, 0, 1), 10), blue(Color(0, 0, 1, 1), 30);
  RenderSystem& rs = MakeSystem(true);
  ASSERT_TRUE(rs.drawing()) << rs.error();
  BuildBoxScene();
  rs.AddOverlayDrawer(&red);
  rs.AddOverlayDrawer(&blue);
  int w, h;
  auto px = TakeShot("system_overlay.png", w, h);
  EXPECT_GT(At(px, w, 20, 960 - 920).r, 0.9f);  // only red there
  EXPECT_GT(At(px, w, 45, 960 - 920).b, 0.9f);  // blue drawn over red where they overlap
  // Drawers are registered by address and these are locals, while the engine lives on until
  // TearDown, so they must be taken out before the test returns.
  rs.RemoveOverlayDrawer(&red);
  rs.RemoveOverlayDrawer(&blue);
}

TEST_F(RenderSystemTest, NullModeEndsEffectsAndFailsScreenshotsWithAReason) {
  RenderSystem& rs = MakeSystem(false);
  EXPECT_FALSE(rs.drawing());
  GameObject* fx = MakeObject(R"({"name": "Hit", "components": [
      {"type": "ParticleEffect", "effect": "Particles/Sparks", "destroyWhenDone": true}]})");
  // Taken while the object is alive; once it has destroyed itself, only the Ref may be asked, no
  // longer fx.
  Ref<GameObject> ref(fx);
  Engine::Get().Step(1.0 / 60.0);
  // Null mode still simulates: the effect plays and has particles though nothing is drawn.
  EXPECT_TRUE(fx->GetComponent<ParticleEffect>()->isPlaying());
  EXPECT_GT(rs.particles().liveParticles(), 0);
  // One simulated second, enough for the sparks to burn out and for destroyWhenDone to act.
  Engine::Get().StepFrames(60);
  EXPECT_FALSE(ref.get()) << "the effect's object should have destroyed itself";
  EXPECT_EQ(rs.particles().liveParticles(), 0);

  std::string why;
  // The callback stores the error only on failure. If the request succeeded, or no answer came
  // within the Step, why would stay empty and both checks below would fail.
  rs.RequestScreenshot(Shot("never.png"), [&](bool ok, const std::string& e) { why = ok ? "" : e; });
  Engine::Get().Step(1.0 / 60.0);
  EXPECT_NE(why.find("never.png"), std::string::npos);
  EXPECT_NE(why.find("null render mode"), std::string::npos);
}

// No MakeSystem call here: the effect has no particle pool of a render system to play in, yet its
// object must still go after the effect's time.
TEST_F(RenderSystemTest, EffectsEndWithoutAnyRenderSystemToo) {
  GameObject* fx = MakeObject(R"({"name": "Boom", "components": [
      {"type": "ParticleEffect", "effect": "Particles/Explosion", "destroyWhenDone": true}]})");
  Ref<GameObject> ref(fx);
  float limit = test::ShippedEffect("Explosion")->desc.MaxDuration();
  // The cast drops the fraction of a frame, and three more frames cover that and the start and end
  // of the object. A limit of 1.21 s would give 72 + 3 = 75 frames.
  Engine::Get().StepFrames(static_cast<int>(limit * 60) + 3);
  EXPECT_FALSE(ref.get());
}

// Headless runs draw nothing, and their frames allocate nothing either.
TEST_F(RenderSystemTest, NullModeFramesAllocateNothing) {
  MakeSystem(false);
  // Lets the work of the first frames allocate before counting begins.
  Engine::Get().StepFrames(3);
  test_support::AllocationScope scope;
  Engine::Get().StepFrames(30);
  EXPECT_EQ(scope.count(), 0u);
}

TEST_F(RenderSystemTest, SwitchingAnEffectOffClearsItAndKeepsItsObject) {
  RenderSystem& rs = MakeSystem(false);
  GameObject* fx = MakeObject(R"({"name": "Fire", "components": [
      {"type": "ParticleEffect", "effect": "Particles/Fire", "destroyWhenDone": true}]})");
  Ref<GameObject> ref(fx);
  Engine::Get().StepFrames(10);
  ASSERT_GT(rs.particles().liveParticles(), 0);
  // Deactivating clears the particles, but it must not count as the effect being done, or
  // destroyWhenDone would remove the object.
  fx->SetActive(false);
  Engine::Get().StepFrames(2);
  EXPECT_EQ(rs.particles().liveParticles(), 0);
  EXPECT_TRUE(ref.get());
  fx->SetActive(true);
  // Play is called explicitly, so this does not show whether activation alone would restart the
  // effect.
  fx->GetComponent<ParticleEffect>()->Play();
  Engine::Get().StepFrames(2);
  EXPECT_GT(rs.particles().liveParticles(), 0);
}

// Walks down the choice step by step: an untagged camera serves when there is no other, a tagged
// one takes precedence, a disabled component falls back to the untagged one, and with that one's
// object inactive too the result is null.
TEST_F(RenderSystemTest, MainCameraPrefersTheTaggedOneAndSkipsDisabled) {
  GameObject* plain = MakeObject(R"({"name": "A", "components": [{"type": "Camera"}]})");
  EXPECT_EQ(Camera::main(), plain->GetComponent<Camera>());
  GameObject* tagged = MakeObject(R"({"name": "B", "tag": "MainCamera", "components": [{"type": "Camera"}]})");
  EXPECT_EQ(Camera::main(), tagged->GetComponent<Camera>());
  tagged->GetComponent<Camera>()->setEnabled(false);
  EXPECT_EQ(Camera::main(), plain->GetComponent<Camera>());
  plain->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderSystemTest, CameraProjectsOnTheScreenSizeHeadless) {
  GameObject* go = MakeObject(R"({"name": "Cam", "position": [0, 2, 0], "rotation": [10, 0, 0],
      "components": [{"type": "Camera", "fieldOfView": 40, "rect": [0, 0, 0.5, 1]}]})");
  Camera* cam = go->GetComponent<Camera>();
  // The camera's rect takes the left half, so its pixel area is 1080 * 0.5 = 540 wide and the full
  // 1920 high.
  Screen::SetSize(1080, 1920);
  EXPECT_EQ(cam->pixelWidth(), 540);
  EXPECT_EQ(cam->pixelHeight(), 1920);
  // (270, 960) is the middle of that area, not of the screen, so the ray must run along the
  // camera's forward axis whatever its rotation.
  Ray r = cam->ScreenPointToRay(Vec2(270, 960));
  EXPECT_NEAR(glm::dot(r.direction, go->transform().forward()), 1.0f, 1e-5f);
  Vec3 p = cam->WorldToScreenPoint(r.GetPoint(25));
  EXPECT_NEAR(p.x, 270, 1e-2f);
  EXPECT_NEAR(p.y, 960, 1e-2f);
  // Viewport x = 1 is the right edge of the camera's own area, 540, and not the screen's 1080.
  EXPECT_NEAR(cam->ViewportToScreenPoint(Vec3(1, 1, 0)).x, 540, 1e-4f);
}

TEST_F(RenderSystemTest, DesignerFieldsLoadAndBadNamesAreReportedWithTheirPlace) {
  GameObject* go = MakeObject(R"({"name": "Figure", "components": [
      {"type": "MeshRenderer", "mesh": "Capsule", "size": [0.5, 1.8, 0.5], "center": [0, 0.9, 0],
       "color": [0.2, 0.3, 0.4], "shading": "Smooth", "castShadows": false},
      {"type": "Light", "intensity": 0.5, "shadows": false},
      {"type": "ParticleEffect", "effect": "Particles/Blood", "scale": 2, "playOnStart": false},
      {"type": "Outline", "width": 2, "throughWalls": true}]})");
  auto* mr = go->GetComponent<MeshRenderer>();
  EXPECT_EQ(mr->mesh, MeshKind::Capsule);
  EXPECT_EQ(mr->size, Vec3(0.5f, 1.8f, 0.5f));
  EXPECT_EQ(mr->center, Vec3(0, 0.9f, 0));
  EXPECT_EQ(mr->shading, Shading::Smooth);
  EXPECT_FALSE(mr->castShadows);
  EXPECT_FLOAT_EQ(go->GetComponent<Light>()->intensity, 0.5f);
  ASSERT_NE(test::ShippedEffect("Blood"), nullptr);
  // Compared by address: the field refers to the very asset that the shipped set holds, not to a
  // second one.
  EXPECT_EQ(go->GetComponent<ParticleEffect>()->effect.get(), test::ShippedEffect("Blood"));
  EXPECT_FALSE(go->GetComponent<ParticleEffect>()->playOnStart);
  EXPECT_TRUE(go->GetComponent<Outline>()->throughWalls);

  LoadContext ctx("bad.json");
  std::vector<GameObject*> created;
  // Three faults in one object: an unknown mesh name, a number where a shading name belongs, and
  // an effect with no file. Loading goes on after each, so all are reported, in this order.
  DataLoader::Build(Json::parse(R"({"name": "Bad", "components": [
      {"type": "MeshRenderer", "mesh": "Cone", "shading": 3},
      {"type": "ParticleEffect", "effect": "Particles/Confetti"}]})"),
                    nullptr, ctx, created);
  ASSERT_EQ(ctx.errors().size(), 3u);
  EXPECT_NE(ctx.errors()[0].find("bad.json"), std::string::npos) << ctx.errors()[0];
  EXPECT_NE(ctx.errors()[0].find("mesh"), std::string::npos) << ctx.errors()[0];
  // The message offers valid names, not just the bad one; the effect's message below likewise
  // mentions one that exists.
  EXPECT_NE(ctx.errors()[0].find("\"Box\""), std::string::npos) << ctx.errors()[0];
  EXPECT_NE(ctx.errors()[1].find("shading"), std::string::npos) << ctx.errors()[1];
  EXPECT_NE(ctx.errors()[2].find("Explosion"), std::string::npos) << ctx.errors()[2];
  Engine::Get().Awaken(created);  // what could be built still works, with defaults
  EXPECT_EQ(created[0]->GetComponent<MeshRenderer>()->mesh, MeshKind::Box);
}

TEST_F(RenderSystemTest, SkyAssetsLoadAndChangeTheEnvironmentAtRunTime) {
  Resources::SetContentDir(FARSHOT_TEST_DATA_DIR);
  // Drops assets loaded from the earlier directory, so that the skies are looked up in the test
  // data.
  Resources::ClearCache();
  auto dusk = Resources::Load<Skybox>("Skies/Dusk");
  ASSERT_TRUE(dusk);
  // A copy, to compare with later. The reference env below is live instead and shows each change
  // without being fetched again.
  Environment before = RenderSettings::environment();
  RenderSettings::SetSky(dusk);
  const Environment& env = RenderSettings::environment();
  EXPECT_NEAR(env.skyHorizon.r, 0xf0 / 255.0f, 1e-4f);
  EXPECT_NEAR(env.fogEnd, 150, 1e-4f);
  EXPECT_NEAR(glm::length(env.sunDirection), 1.0f, 1e-5f);
  EXPECT_EQ(env.ambientEquator, before.ambientEquator) << "ambient follows only when asked";
  RenderSettings::UpdateAmbientFromSky();
  // The horizon's red, 240 / 255 = 0.941, times 0.4 gives about 0.376.
  EXPECT_NEAR(env.ambientEquator.r, 0xf0 / 255.0f * 0.4f, 1e-4f);
  // A null sky brings back the defaults of a fresh Environment.
  RenderSettings::SetSky(nullptr);
  EXPECT_EQ(env.skyTop, Environment{}.skyTop);

  log_.clear();
  Resources::Load<Skybox>("Skies/Broken");
  bool reported = false;
  for (const std::string& l : log_)
    reported = reported || (l.find("Broken") != std::string::npos && l.find("top") != std::string::npos);
  EXPECT_TRUE(reported) << "a bad colour in a sky file is reported with its file and field";
  // Keeps the test skies from being found in the cache by later tests.
  Resources::ClearCache();
}

TEST_F(RenderSystemTest, SteadyFramesDrawWithoutAllocating) {
  RenderSystem& rs = MakeSystem(true);
  ASSERT_TRUE(rs.drawing()) << rs.error();
  BuildBoxScene();
  box_->GetComponent<Outline>()->setEnabled(true);
  GameObject* fire = MakeObject(R"({"name": "Fire", "position": [2, 0, 0], "components": [
      {"type": "ParticleEffect", "effect": "Particles/Fire"}]})");
  (void)fire;
  struct Label : OverlayDrawer {
    // May stay null when the default font does not load; the label then draws only its rectangle.
    std::shared_ptr<Font> font;
    void DrawOverlay(OverlayBatch& b) override {
      b.DrawRect({10, 10, 100, 20}, Color(1), nullptr, Vec4(0, 0, 1, 1), {FillMethod::Radial360, 0.4f});
      if (font) b.DrawText(*font, "READY 123", Vec2(20, 900), 32, Color(1), TextAlign::Center);
    }
  } label;
  std::string error;
  label.font = Font::Load(Font::DefaultPath(), error);
  rs.AddOverlayDrawer(&label);
  Engine::Get().StepFrames(20);  // shapes made, particles under way
  // Makes sure that the counted frames really have particles to draw.
  ASSERT_GT(rs.particles().liveParticles(), 0);
  test_support::AllocationScope scope;
  // Calls Render directly, not Step, so only drawing is counted and not the simulation.
  for (int i = 0; i < 30; ++i) rs.Render();
  EXPECT_EQ(scope.count(), 0u);
  rs.RemoveOverlayDrawer(&label);
}

TEST_F(RenderSystemTest, CameraDrawsOnlyInsideItsRect) {
  RenderSystem& rs = MakeSystem(true);
  ASSERT_TRUE(rs.drawing()) << rs.error();
  BuildBoxScene();
  Camera::main()->rect = Vec4(0, 0, 0.5f, 1);
  // environment() gives a reference to the live settings, so this takes effect in the next frame.
  // Magenta is easy to tell from the scene's own colours.
  RenderSettings::environment().fogColor = Color(1, 0, 1, 1);  // the clear colour outside
  int w, h;
  auto px = TakeShot("system_rect.png", w, h);
  // The camera's area ends at x = 270 of 540, so x = 100 lies inside it and x = 400 outside.
  Color left = At(px, w, 100, 4), right = At(px, w, 400, 4);
  EXPECT_GT(left.b, left.g);  // sky
  EXPECT_LT(ColorDistanceRgb(right, Color(1, 0, 1, 1)), 0.02f);
}

}  // namespace
}  // namespace engine
