#include "engine/runtime/Runtime.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/ads/SimulatedMediationSdk.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/BlockPool.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/PrefabPool.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/RegisterNavTypes.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITypes.h"

namespace engine {

namespace {

// Room for a busy moment: the physics library's per-pair caches (small blocks, many at once while
// ragdolls lie together) and its algorithms, routine frames and states (up to 1 KB), and a few of the
// working arrays it grows (up to 2 KB). About 2.3 MB.
constexpr std::size_t kReservedSmallSize = 128, kReservedSmallBlocks = 2048;
constexpr std::size_t kReservedMidSize = 256, kReservedMidBlocks = 512;
constexpr std::size_t kReservedBlockSize = 1024, kReservedBlocks = 128;
constexpr std::size_t kReservedArraySize = 2048, kReservedArrays = 16;

struct ResetHook {
  std::string name;
  std::function<void()> fn;
};

std::vector<ResetHook>& Hooks() {
  static std::vector<ResetHook> hooks;
  return hooks;
}

}  // namespace

void Runtime::AddResetHook(std::string name, std::function<void()> hook) {
  for (ResetHook& h : Hooks())
    if (h.name == name) {
      h.fn = std::move(hook);
      return;
    }
  Hooks().push_back({std::move(name), std::move(hook)});
}

void Runtime::ResetState() {
  Engine::Get().Reset();  // every object, routine and system; the clock
  PrefabPool::Clear();
  SceneManager::Reset();
  Screen::Reset();
  InputSystem::Reset();  // the input queue, Input's state and the UI's pointers
  RenderSettings::Reset();
  Application::Reset();
  NavMeshCache::Shared().Clear();
  Resources::ClearCache();
  MediationSdk::Set(nullptr);
  for (const ResetHook& h : Hooks()) h.fn();
}

Runtime::Runtime(const RuntimeDesc& d) {
  ResetState();
  // Room in the frame loop's block pool for a busy moment's routines and physics pairs (kept for the
  // process: a later runtime finds them there).
  BlockPool::Reserve(kReservedSmallSize, kReservedSmallBlocks);
  BlockPool::Reserve(kReservedMidSize, kReservedMidBlocks);
  BlockPool::Reserve(kReservedBlockSize, kReservedBlocks);
  BlockPool::Reserve(kReservedArraySize, kReservedArrays);
  if (!d.contentDir.empty()) Resources::SetContentDir(d.contentDir);
  RegisterCoreTypes();
  SceneManager::Install();
  Engine& e = Engine::Get();

  physics_ = std::make_unique<PhysicsSystem>(
      d.physicsLayersFile.empty() ? Resources::ContentDir() + "/Physics/layers.json" : d.physicsLayersFile);
  if (d.physicsLayers) physics_->SetLayers(*d.physicsLayers);
  e.AddSystem(physics_.get());

  RegisterNavTypes();
  nav_ = std::make_unique<NavSystem>();
  e.AddSystem(nav_.get());

  animation_ = std::make_unique<AnimationSystem>();
  e.AddSystem(animation_.get());

  input_ = std::make_unique<InputSystem>();
  e.AddSystem(input_.get());

  RegisterUiTypes();
  ui_ = std::make_unique<UISystem>();
  e.AddSystem(ui_.get());

  // Drawing: a window, or an offscreen context when SDL_VIDEODRIVER=offscreen (headless screenshots);
  // plain headless runs draw nothing.
  RenderSystemDesc rd;
  if (d.render) {
    rd = *d.render;
  } else {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    rd.window = d.draw && (!d.headless || (driver && std::string(driver) == "offscreen"));
    rd.windowDesc.width = d.width;
    rd.windowDesc.height = d.height;
    rd.paceFrames = !d.headless;
  }
  render_ = std::make_unique<RenderSystem>(rd);
  if (rd.window && !render_->drawing() && !d.headless)
    Log::Error("no window could be opened (" + render_->error() + "); running without drawing");
  uiRenderer_ = std::make_unique<UIRenderer>();
  render_->AddOverlayDrawer(uiRenderer_.get());
  e.AddSystem(render_.get());

  // Sound: the null driver headless; a machine without a sound card plays on silently.
  if (d.sound) {
    if (d.headless) setenv("ALSOFT_DRIVERS", "null", 0);
    if (!AudioDevice::isOpen()) ownsAudioDevice_ = AudioDevice::OpenDefault();
  }
  audio_ = std::make_unique<AudioSystem>();
  e.AddSystem(audio_.get());

  if (d.ads) {
    ads_ = std::make_shared<SimulatedMediationSdk>(*d.ads);
    e.AddSystem(ads_.get());
    MediationSdk::Set(ads_);
  }
}

Runtime::~Runtime() {
  // The objects go first, while every system they unregister from still stands.
  Engine::Get().Reset();
  MediationSdk::Set(nullptr);
  ads_.reset();
  audio_.reset();
  if (ownsAudioDevice_) AudioDevice::Close();
  render_->RemoveOverlayDrawer(uiRenderer_.get());
  uiRenderer_.reset();  // its textures go while the context still exists
  render_.reset();
  ui_.reset();
  input_.reset();
  animation_.reset();
  nav_.reset();
  physics_.reset();
  ResetState();
}

}  // namespace engine
