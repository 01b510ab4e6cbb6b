// The stress arena: what the engine and the enemies cost per frame, on the game's real enemy prefab and
// the real engine layers (Bullet, Recast/Detour and its crowd, the animators), headless.
//
//   stress_arena                 N = 25, 50, 100 and 200, one line each
//   stress_arena --n=100         one N only
//   stress_arena --no-alarm      the alarm never sounds: patrolling alone
//   stress_arena --frames=300    a shorter run (for instruction counts under callgrind)
//   stress_arena --no-prewarm    the shot and effect pools start empty and fill as the shots come
//   stress_arena --trace-allocs  also prints where the counted frames allocate (module and offset of
//                                each call chain, for addr2line), most frequent first
//
// The arena: an 80 x 80 m floor (top at y = 0), 20 boxes of 2 m on a 5 x 4 grid, a 10 m tower at
// (0, 5, -30) with the player's capsule on it (head at (0, 11.6, -30)). Enemy i is seeded with 12345 + i,
// draws two waypoints in x, z in [-38, 38] (snapped to the navigation mesh), starts at the second and
// patrols; the alarm sounds at t = 1 s, after which they run, turn, fire at the player's head and reload.
// One 300 m aim ray per physics step from the head toward (0, 1, 10). Physics step 0.02 s, frames on the
// fixed 1/60 s clock, 1200 frames (20 s of game time). Set-up is not counted; heap allocations (operator
// new, which Bullet's memory reaches too through the engine's block pool) are counted over the last half of
// the frames, at most 600 (the steady figure), and over the frames before it, per frame and per shot
// (the shot and effect pools filling up).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/AllocationTrace.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/BlockPool.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/PrefabPool.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Prefs.h"
#include "engine/render/RenderTypes.h"
#include "engine/runtime/Runtime.h"
#include "game/GameTypes.h"
#include "game/actors/Agent.h"
#include "game/actors/Enemy.h"
#include "game/actors/SkinnedMesh.h"
#include "game/core/EventManager.h"
#include "game/core/FloatValue.h"
#include "game/player/Player_Soldier.h"
#include "tests/support/AllocationCounter.h"

namespace {

using namespace engine;
using farshot::Enemy;

int g_frames = 1200;
float g_alarmAt = 1.0f;  // --no-alarm: never (to see what patrolling alone costs)
const Vec3 kHead{0, 11.6f, -30};
const Vec3 kAimAt{0, 1, 10};

// One aim ray per physics step, as the aim probe casts it.
struct AimRay : Component {
  RaycastHit hit;
  void FixedUpdate() override { Physics::Raycast(kHead, kAimAt - kHead, hit, 300.0f); }
};

GameObject* Box(Transform* parent, const char* name, Vec3 centre, Vec3 size, const char* layer) {
  GameObject* g = GameObject::Create(name, parent);
  g->setLayer(LayerMask::NameToLayer(layer));
  g->transform().SetPosition(centre);
  g->AddComponent<BoxCollider>()->setSize(size);
  return g;
}

// The player's figure on the tower: an agent tagged "Player" whose body is one capsule (radius 0.35,
// height 1.8) standing on the tower top, with its head point at kHead.
void MakePlayer() {
  GameObject* p = GameObject::Create("Player");
  p->setTag("Player");
  p->transform().SetPosition({0, 10, -30});
  p->AddComponent<Animator>();
  GameObject* body = GameObject::Create("Body", &p->transform());
  GameObject* root = GameObject::Create("Root", &p->transform());
  root->setLayer(LayerMask::NameToLayer("Player"));
  auto* capsule = root->AddComponent<CapsuleCollider>();
  capsule->setRadius(0.35f);
  capsule->setHeight(1.8f);
  capsule->setCenter({0, 0.9f, 0});
  GameObject* head = GameObject::Create("Head", &p->transform());
  head->transform().SetPosition(kHead);
  auto* mesh = body->AddComponent<farshot::SkinnedMesh>();
  mesh->rootBone = Ref<Transform>(&root->transform());
  auto agent = std::make_unique<farshot::Agent>();
  farshot::Agent* a = agent.get();
  a->_MaxHp = std::make_shared<farshot::FloatValue>();
  a->_MaxHp->value = 100;
  a->aimT = Ref<Transform>(&head->transform());
  p->AttachDeferred(std::move(agent));
  Engine::Get().Awaken({p});
  a->SetPlayerRagdoll(false);
  // What the player's shooter publishes for the enemies: its post and its head.
  farshot::Player_Soldier::Pos = p->transform().position();
  farshot::Player_Soldier::headerT = Ref<Transform>(&head->transform());
}

bool g_traceAllocs = false;
bool g_prewarm = true;

struct Result {
  double msPerFrame = 0;
  int frames = 0;
  long projectiles = 0;
  double allocsPerFrame = 0;
  double earlyAllocsPerFrame = 0;  // the frames before the counted half
  double earlyAllocsPerShot = 0;
  int maxFrameAllocs = 0;  // the most one frame of the counted half made
};

Result Run(int n) {
  // A clean engine as the game runs it, without drawing or sound.
  RuntimeDesc desc;
  desc.contentDir = FARSHOT_CONTENT_DIR;
  desc.draw = false;
  desc.sound = false;
  auto runtime = std::make_unique<Runtime>(desc);
  farshot::RegisterGameTypes();
  Engine& e = Engine::Get();
  Random::Seed(1);
  Time::setFixedDeltaTime(0.02f);

  // ---- the arena: the surface reads the level geometry of its object's children ----
  GameObject* arena = GameObject::Create("Arena");
  Transform* level = &arena->transform();
  Box(level, "Floor", {0, -0.5f, 0}, {80, 1, 80}, "Ground");
  for (float x : {-24.0f, -12.0f, 0.0f, 12.0f, 24.0f})
    for (float z : {-18.0f, -6.0f, 6.0f, 18.0f}) Box(level, "Cover", {x, 1, z}, {2, 2, 2}, "Obstacle");
  Box(level, "Tower", {0, 5, -30}, {2, 10, 2}, "Obstacle");
  NavMeshSurface* surface = arena->AddComponent<NavMeshSurface>();
  surface->walkableLayers = LayerMask::GetMask({"Ground"});
  surface->obstacleLayers = LayerMask::GetMask({"Obstacle"});
  if (!surface->BuildNavMesh()) {
    std::fprintf(stderr, "stress arena: the navigation mesh failed: %s\n", surface->lastError().c_str());
    std::exit(1);
  }
  MakePlayer();
  GameObject* aim = GameObject::Create("AimProbe");
  aim->AddComponent<AimRay>();

  // ---- the enemies ----
  auto prefab = Resources::Load<Prefab>("Prefabs/Enemy");
  if (!prefab) {
    std::fprintf(stderr, "stress arena: Prefabs/Enemy did not load\n");
    std::exit(1);
  }
  const std::shared_ptr<NavMesh>& mesh = NavSystem::Get()->mesh();
  std::vector<Enemy*> enemies;
  enemies.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    Random::Seed(static_cast<uint64_t>(12345 + i));
    Vec3 wp[2];
    for (Vec3& w : wp) {
      w = Vec3(Random::Range(-38.0f, 38.0f), 0.0f, Random::Range(-38.0f, 38.0f));
      NavHit hit;
      if (mesh && mesh->SamplePosition(w, 4.0f, hit)) w = hit.position;
    }
    GameObject* holder = GameObject::Create("Spawn");
    holder->SetActive(false);
    GameObject* o = Prefab::Instantiate(*prefab, wp[1], Identity(), &holder->transform());
    Enemy* enemy = o->GetComponent<Enemy>();
    for (int k = 0; k < 2; ++k) {
      GameObject* point = GameObject::Create("Waypoint");
      point->transform().SetPosition(wp[k]);
      enemy->waypoints.emplace_back(&point->transform());
    }
    enemy->Patrol = true;
    holder->SetActive(true);
    enemies.push_back(enemy);
  }
  Random::Seed(2);
  // The shot pools filled at load, as a level's warmer fills them, with the shipped levels' shares per
  // enemy (4 shots, 3 flashes), and room in the block pool for the crowd's physics pairs and broadphase
  // nodes (--no-prewarm: both fill as the shots come).
  if (g_prewarm && !enemies.empty()) {
    PrefabPool::Prewarm(enemies[0]->projectile, 4 * n);
    PrefabPool::Prewarm(enemies[0]->muzzleFlash, 3 * n);
    PrefabPool::Prewarm(Resources::Load<Prefab>("Prefabs/BulletImpact"), n);
    BlockPool::Reserve(128, static_cast<std::size_t>(40 * n));
  }

  // ---- the frames ----
  std::vector<int> lastCount(enemies.size());
  for (size_t i = 0; i < enemies.size(); ++i) lastCount[i] = enemies[i]->bulletCount;
  Result r;
  bool alarmed = false;
  double seconds = 0;
  size_t allocs = 0, earlyAllocs = 0;
  long earlyShots = 0;
  const int countedAllocFrames = std::min(600, g_frames / 2);
  for (int f = 0; f < g_frames; ++f) {
    if (!alarmed && Time::time() >= g_alarmAt) {
      alarmed = true;
      farshot::EventManager::Fire_onEnemyTrigger();
    }
    const bool countAllocs = f >= g_frames - countedAllocFrames;
    const auto t0 = std::chrono::steady_clock::now();
    test_support::AllocationScope scope;
    if (g_traceAllocs && countAllocs) test_support::SetAllocationHook(&bench_support::RecordAllocation);
    e.Step(1.0 / 60.0);
    test_support::SetAllocationHook(nullptr);
    const size_t made = scope.count();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (countAllocs) {
      allocs += made;
      r.maxFrameAllocs = std::max(r.maxFrameAllocs, static_cast<int>(made));
    } else {
      earlyAllocs += made;
    }
    for (size_t i = 0; i < enemies.size(); ++i) {
      const int now = enemies[i]->bulletCount;
      if (now < lastCount[i]) r.projectiles += lastCount[i] - now;
      lastCount[i] = now;
    }
    ++r.frames;
    if (!countAllocs) earlyShots = r.projectiles;
  }
  r.msPerFrame = seconds * 1000.0 / r.frames;
  if (g_traceAllocs) bench_support::PrintTraces(countedAllocFrames);
  r.allocsPerFrame = countedAllocFrames > 0 ? static_cast<double>(allocs) / countedAllocFrames : 0.0;
  const int earlyFrames = g_frames - countedAllocFrames;
  r.earlyAllocsPerFrame = earlyFrames > 0 ? static_cast<double>(earlyAllocs) / earlyFrames : 0.0;
  r.earlyAllocsPerShot = earlyShots > 0 ? static_cast<double>(earlyAllocs) / earlyShots : 0.0;
  runtime.reset();
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> ns = {25, 50, 100, 200};
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--n=", 4) == 0)
      ns = {std::atoi(argv[i] + 4)};
    else if (std::strncmp(argv[i], "--frames=", 9) == 0)
      g_frames = std::max(1, std::atoi(argv[i] + 9));
    else if (std::strcmp(argv[i], "--no-alarm") == 0)
      g_alarmAt = 1e9f;
    else if (std::strcmp(argv[i], "--no-prewarm") == 0)
      g_prewarm = false;
    else if (std::strcmp(argv[i], "--trace-allocs") == 0) {
      g_traceAllocs = true;
      void* warm[2];
      backtrace(warm, 2);  // loads the unwinder before the first counted frame
    }
  Prefs::Close();  // an in-memory store: the purses written by kills stay off the disk
  int errors = 0;
  Log::SetSink([&errors](LogLevel level, std::string_view m) {
    if (level == LogLevel::Error && errors++ < 5) std::fprintf(stderr, "%.*s\n", static_cast<int>(m.size()), m.data());
  });
  for (int n : ns) {
    const Result r = Run(n);
    std::printf(
        "farshot stress N=%d: %.3f ms/frame, %d frames, %ld projectiles, %.1f allocs/frame (most in a frame %d); "
        "before that %.1f allocs/frame, %.1f a shot\n",
        n, r.msPerFrame, r.frames, r.projectiles, r.allocsPerFrame, r.maxFrameAllocs, r.earlyAllocsPerFrame,
        r.earlyAllocsPerShot);
    std::fflush(stdout);
  }
  Log::SetSink(nullptr);
  return 0;
}
