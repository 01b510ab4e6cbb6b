// Rendered frames per second at 540 x 960 under the offscreen driver (llvmpipe, LP_NUM_THREADS=2
// unless set otherwise), through the whole frame loop: components gathered, shadow map, scene,
// sky, outlines, particles, present, and glFinish so the frame is really drawn.
//
//   render_frames                          the built-in scene: ground, sky, ~40 boxes, 8 figures
//   render_frames --scene=FILE.json        any scene file instead (a camera tagged MainCamera in it);
//   render_frames --scene=Game_Main_Raid   a shipped scene by name, from content/Scenes/
//   render_frames --shot=FILE.png          also saves one frame, to look at
//   render_frames --fov=18                 the main camera's field of view (a scoped look)
//   render_frames --msaa=4                 multisampled edges
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/DataLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Runtime.h"
#include "game/GameTypes.h"

namespace {

std::string g_scene;
std::string g_shot;
float g_fov = 0;
int g_msaa = 0;

using namespace engine;

GameObject* Shape(const char* name, MeshKind kind, Vec3 pos, Vec3 size, Color color, Transform* parent = nullptr,
                  Vec3 euler = Vec3(0)) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform().SetLocalPosition(pos);
  go->transform().SetLocalEulerAngles(euler);
  auto* mr = go->AddComponent<MeshRenderer>();
  mr->mesh = kind;
  mr->size = size;
  mr->color = color;
  return go;
}

// A segmented figure with its pivot at the feet: legs, body, arms, head, a rifle.
GameObject* Figure(Vec3 at, float yaw, Color uniform, bool outlined) {
  GameObject* root = GameObject::Create("Figure");
  root->transform().SetPosition(at);
  root->transform().SetEulerAngles(Vec3(0, yaw, 0));
  Transform* t = &root->transform();
  Color skin(0.93f, 0.74f, 0.58f, 1), boots(0.22f, 0.2f, 0.2f, 1), gun(0.18f, 0.18f, 0.2f, 1);
  Shape("LegL", MeshKind::Capsule, {-0.12f, 0.45f, 0}, {0.2f, 0.9f, 0.2f}, boots, t);
  Shape("LegR", MeshKind::Capsule, {0.12f, 0.45f, 0}, {0.2f, 0.9f, 0.2f}, boots, t);
  Shape("Body", MeshKind::Capsule, {0, 1.15f, 0}, {0.5f, 0.8f, 0.5f}, uniform, t);
  Shape("ArmL", MeshKind::Capsule, {-0.32f, 1.15f, 0.1f}, {0.16f, 0.65f, 0.16f}, uniform, t, {-40, 0, 0});
  Shape("ArmR", MeshKind::Capsule, {0.32f, 1.15f, 0.1f}, {0.16f, 0.65f, 0.16f}, uniform, t, {-40, 0, 0});
  Shape("Head", MeshKind::Sphere, {0, 1.72f, 0}, {0.32f, 0.34f, 0.32f}, skin, t);
  Shape("Cap", MeshKind::Cylinder, {0, 1.86f, 0.02f}, {0.34f, 0.1f, 0.36f}, uniform * 0.8f, t);
  Shape("Rifle", MeshKind::Box, {0.1f, 1.2f, 0.45f}, {0.07f, 0.09f, 0.8f}, gun, t);
  if (outlined) root->AddComponent<Outline>();
  return root;
}

void BuildDefaultScene() {
  Random::Seed(7);
  struct {
    float Range(float a, float b) { return Random::Range(a, b); }
    int Range(int a, int b) { return Random::Range(a, b); }
  } rng;
  GameObject* cam = GameObject::Create("Main Camera");
  cam->setTag("MainCamera");
  cam->transform().SetPosition(Vec3(0, 7, -22));
  cam->transform().SetEulerAngles(Vec3(9, 0, 0));
  cam->AddComponent<Camera>()->fieldOfView = 55;
  GameObject* sun = GameObject::Create("Sun");
  sun->transform().SetEulerAngles(Vec3(45, -35, 0));
  sun->AddComponent<Light>();

  Shape("Ground", MeshKind::Plane, {0, 0, 60}, {400, 0, 400}, Color(0.83f, 0.72f, 0.52f, 1));
  // Cover and buildings: ~40 boxes of sand, clay and wood.
  const Color palette[] = {{0.86f, 0.62f, 0.42f, 1}, {0.74f, 0.5f, 0.34f, 1}, {0.93f, 0.85f, 0.68f, 1},
                           {0.62f, 0.45f, 0.3f, 1},  {0.8f, 0.74f, 0.6f, 1},  {0.55f, 0.6f, 0.42f, 1}};
  for (int i = 0; i < 40; ++i) {
    float x = rng.Range(-22.0f, 22.0f), z = rng.Range(4.0f, 70.0f);
    bool building = i % 5 == 0;
    Vec3 size = building ? Vec3(rng.Range(4.0f, 8.0f), rng.Range(3.0f, 7.0f), rng.Range(4.0f, 8.0f))
                         : Vec3(rng.Range(0.8f, 2.0f), rng.Range(0.8f, 1.4f), rng.Range(0.8f, 2.0f));
    Shape("Box", MeshKind::Box, {x, size.y * 0.5f, z}, size, palette[rng.Range(0, 6)], nullptr,
          {0, rng.Range(-20.0f, 20.0f), 0});
  }
  // Barrels, a couple of trees.
  for (int i = 0; i < 4; ++i)
    Shape("Barrel", MeshKind::Cylinder, {rng.Range(-10.0f, 10.0f), 0.5f, rng.Range(8.0f, 30.0f)}, {0.7f, 1, 0.7f},
          Color(0.78f, 0.22f, 0.16f, 1));
  for (int i = 0; i < 3; ++i) {
    Vec3 p(rng.Range(-25.0f, 25.0f), 0, rng.Range(20.0f, 80.0f));
    Shape("Trunk", MeshKind::Cylinder, p + Vec3(0, 1.2f, 0), {0.35f, 2.4f, 0.35f}, Color(0.45f, 0.32f, 0.22f, 1));
    Shape("Crown", MeshKind::Sphere, p + Vec3(0, 3.2f, 0), {2.6f, 2.4f, 2.6f}, Color(0.42f, 0.6f, 0.3f, 1));
  }
  // Eight enemies in the field, two of them alarmed and outlined.
  const Color uniform(0.24f, 0.3f, 0.52f, 1);
  for (int i = 0; i < 8; ++i) {
    Vec3 at(-14.0f + static_cast<float>(i) * 4.0f, 0, 12.0f + static_cast<float>((i * 7) % 5) * 6.0f);
    Figure(at, 180.0f + rng.Range(-40.0f, 40.0f), uniform, i % 4 == 1);
  }
  // Smoke from a burning barrel, kept going by replaying.
  GameObject* smoke = GameObject::Create("Smoke");
  smoke->transform().SetPosition(Vec3(6, 1, 26));
  smoke->transform().SetEulerAngles(Vec3(-90, 0, 0));
  smoke->AddComponent<ParticleEffect>()->effect = Resources::Load<ParticleEffectAsset>("Particles/Fire");
}

void BM_RenderFrames(benchmark::State& state) {
  std::unique_ptr<Runtime> runtime;  // its going takes the systems down on every way out
  if (g_scene.empty()) {
    RuntimeDesc desc;
    desc.contentDir = FARSHOT_CONTENT_DIR;
    desc.sound = false;
    desc.render.emplace();
    desc.render->windowDesc.hidden = true;
    desc.render->paceFrames = false;
    desc.render->renderer.msaaSamples = g_msaa;
    runtime = std::make_unique<Runtime>(desc);
    if (RenderSystem::Get()->drawing()) BuildDefaultScene();
  } else {
    // A game scene runs on the game's own engine, with the game's types.
    RuntimeDesc desc;
    desc.contentDir = FARSHOT_CONTENT_DIR;
    runtime = std::make_unique<Runtime>(desc);
    farshot::RegisterGameTypes();
  }
  RenderSystem& rs = *RenderSystem::Get();
  if (!rs.drawing()) {
    state.SkipWithError(("no GL (run with SDL_VIDEODRIVER=offscreen): " + rs.error()).c_str());
    return;
  }
  if (!g_scene.empty()) {
    std::string file = g_scene.find('/') == std::string::npos && g_scene.find(".json") == std::string::npos
                           ? Resources::ContentDir() + "/Scenes/" + g_scene + ".json"
                           : g_scene;
    if (!DataLoader::LoadScene(file)) {
      state.SkipWithError(("cannot load the scene " + file).c_str());
      return;
    }
  }
  if (!Camera::main()) {
    state.SkipWithError("the scene has no enabled camera");
    return;
  }
  if (g_fov > 0 && Camera::main()) Camera::main()->fieldOfView = g_fov;
  ParticleEffect* fire = nullptr;
  if (GameObject* f = GameObject::Find("Smoke"); f && f->GetComponent<ParticleEffect>())
    fire = f->GetComponent<ParticleEffect>();
  Engine::Get().StepFrames(30);  // warm up: shaders, capsule meshes, particles under way
  if (!g_shot.empty()) rs.RequestScreenshot(g_shot);
  Engine::Get().Step(1.0 / 60.0);
  for (auto _ : state) {
    Engine::Get().Step(1.0 / 60.0);
    glFinish();
    if (fire && !fire->isPlaying()) fire->Play();  // keep the fire burning
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["items"] = rs.renderer()->stats().items;
  state.counters["drawCalls"] = rs.renderer()->stats().drawCalls;
  state.counters["triangles"] = rs.renderer()->stats().triangles;
}
BENCHMARK(BM_RenderFrames)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("LP_NUM_THREADS", "2", 0);
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--scene=", 8) == 0)
      g_scene = argv[i] + 8;
    else if (std::strncmp(argv[i], "--msaa=", 7) == 0)
      g_msaa = std::atoi(argv[i] + 7);
    else if (std::strncmp(argv[i], "--fov=", 6) == 0)
      g_fov = static_cast<float>(std::atof(argv[i] + 6));
    else if (std::strncmp(argv[i], "--shot=", 7) == 0)
      g_shot = argv[i] + 7;
    else
      rest.push_back(argv[i]);
  }
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
