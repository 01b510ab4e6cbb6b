// Frame cost of the game's play scenes, and rendered frames per second of a test scene.
//
// BM_PlayScene/<level>/<drawn>: the real game (the intro, then a play scene: level 1, 2, 3 the raid on
// that layout, picked through the stored "environmentLevel"; 4 the roof and 5 the train, picked through
// the stored "last_scene", as a returning player's would be) played by the bot, frame by frame on the fixed
// 1/60 s clock. Counted are the frames from the one where aiming opens to the level's end (or
// --level-frames): mean and worst ms a frame, and the worst of the frames where an enemy died.
// drawn=1 renders at 540 x 960 under the offscreen driver (llvmpipe, LP_NUM_THREADS=2 unless set
// otherwise) with glFinish closing each frame, else llvmpipe queues frames and the figure lies;
// drawn=0 runs without drawing (null render mode).
//
// BM_RenderFrames: rendered frames through the whole frame loop: components gathered, shadow map,
// scene, sky, outlines, particles, present, and glFinish so the frame is really drawn.
//
//   render_frames                          the built-in scene: ground, sky, ~40 boxes, 8 figures
//   render_frames --scene=FILE.json        any scene file instead (a camera tagged MainCamera in it);
//   render_frames --scene=Game_Main_Raid   a shipped scene by name, from content/Scenes/
//   render_frames --shot=FILE.png          also saves one frame, to look at
//   render_frames --fov=18                 the main camera's field of view (a scoped look)
//   render_frames --msaa=4                 multisampled edges
//   render_frames --level-frames=1800      frames of a play scene counted at most (after aiming opens)
//   render_frames --benchmark_filter=PlayScene   only the play scenes
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/DataLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Runtime.h"
#include "game/GameTypes.h"
#include "game/core/EventManager.h"

namespace {

std::string g_scene;
std::string g_shot;
float g_fov = 0;
int g_msaa = 0;
int g_levelFrames = 1800;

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

// A play scene played by the bot, drawn or not; see the top of the file.
void BM_PlayScene(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const bool drawn = state.range(1) != 0;
  struct Pick {
    const char* scene;
    const char* key;  // the stored value that picks it
    int value;
  };
  // The raid's layout number the stored counter gives (counter n -> layout n for 1..3).
  const Pick picks[] = {{"Game_Main_Raid", "environmentLevel", 1},
                        {"Game_Main_Raid", "environmentLevel", 2},
                        {"Game_Main_Raid", "environmentLevel", 3},
                        {"Game_Roof", "last_scene", 4},
                        {"Game_Train", "last_scene", 3}};
  const Pick& pick = picks[std::clamp(level, 1, 5) - 1];
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("farshot-bench-" + std::to_string(level));
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  if (auto store = SettingsStore::Open(dir)) store->SetInt(pick.key, pick.value);

  std::string driver = getenv("SDL_VIDEODRIVER") ? getenv("SDL_VIDEODRIVER") : "";
  if (drawn)
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  else
    unsetenv("SDL_VIDEODRIVER");  // null render mode

  double sumMs = 0, worstMs = 0, worstDeathMs = 0;
  int frames = 0, deaths = 0, toAim = 0;
  for (auto _ : state) {
    farshot::AppOptions o;
    o.headless = true;
    o.bot = true;
    o.seed = 4;
    o.dataDir = dir.string();
    farshot::GameApp app(o);
    std::string error;
    if (!app.Init(error)) {
      state.SkipWithError(("cannot start the game: " + error).c_str());
      break;
    }
    // Handlers on the play scene's bus, added once that scene is active (its bus drops them with it).
    bool hooked = false, aiming = false, over = false;
    int killed = 0;
    const int key = 0x6265;
    int frame = 0;
    while (!app.ended() && frames < g_levelFrames && !over && frame < 60 * 120) {
      if (!hooked && SceneManager::activeSceneName() == pick.scene) {
        hooked = true;
        farshot::EventManager::onGameStart.Add(&key, key, [&aiming] { aiming = true; });
        farshot::EventManager::onLevelCompleted.Add(&key, key, [&over](bool) { over = true; });
        farshot::EventManager::onEnemyCount.Subscribe(&key, key, [&killed](int) { ++killed; });
      }
      const bool counted = aiming;
      const int killedBefore = killed;
      auto t0 = std::chrono::steady_clock::now();
      if (!app.StepFrame(error)) break;
      if (drawn) glFinish();
      double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      ++frame;
      if (!counted) {
        if (aiming) toAim = frame;
        continue;
      }
      sumMs += ms;
      worstMs = std::max(worstMs, ms);
      ++frames;
      if (killed != killedBefore) {
        ++deaths;
        worstDeathMs = std::max(worstDeathMs, ms);
      }
    }
    farshot::EventManager::onEnemyCount.Unsubscribe(&key, key);
    if (hooked && SceneManager::activeSceneName() == pick.scene) {
      farshot::EventManager::onGameStart.Remove(&key, key);
      farshot::EventManager::onLevelCompleted.Remove(&key, key);
    }
    state.SetIterationTime(sumMs / 1000.0);
  }
  if (driver.empty())
    unsetenv("SDL_VIDEODRIVER");
  else
    setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
  fs::remove_all(dir, ec);
  if (frames == 0) {
    state.SkipWithError("no frame of the level was counted (aiming never opened)");
    return;
  }
  state.counters["mean_ms"] = sumMs / frames;
  state.counters["worst_ms"] = worstMs;
  state.counters["death_worst_ms"] = worstDeathMs;
  state.counters["deaths"] = deaths;
  state.counters["frames"] = frames;
  state.counters["aim_frame"] = toAim;
}
BENCHMARK(BM_PlayScene)
    ->ArgNames({"level", "drawn"})
    ->ArgsProduct({{1, 2, 3, 4, 5}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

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
    else if (std::strncmp(argv[i], "--level-frames=", 15) == 0)
      g_levelFrames = std::max(1, std::atoi(argv[i] + 15));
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
