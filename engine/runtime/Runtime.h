#pragma once
// engine::Runtime: the one owner of the engine's systems. Making one gives a clean engine: it puts the
// process-wide state of every layer back to its start (the frame loop, the clock, scenes, the screen,
// input and pointers, render settings, opened links, loaded resources, the navigation cache, then the hooks
// registered with AddResetHook), then makes every system in the order the frame loop needs them:
//
//   1. physics (it fills the layer names that scenes and prefabs refer to)
//   2. navigation (it walks its agents in the animation pass, before the animators pose them)
//   3. animation
//   4. input (touches, mouse and scripted input, one path into the UI's pointer events)
//   5. UI (its clip players; its drawer joins the render system's overlay)
//   6. rendering (a window, an offscreen context, or null mode)
//   7. sound (the output device too, unless asked not to)
//   8. the advert network's SDK, when asked for (the simulated one; installed as MediationSdk::Get())
//
// Going, it destroys every object while the systems still stand, takes the systems down in the reverse
// order and puts the process-wide state back once more. A new system is added here and nowhere else.
//
// One at a time: each system is reached through its own class (PhysicsSystem::Get(), NavSystem::Get(),
// RenderSystem::Get(), ...), which gives null while no runtime stands; the runtime itself hands none out. The
// executable, the benchmarks and the tests each make one; tests go through the shared fixture in tests/support.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/ads/SimulatedSdkSettings.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/RenderSystem.h"

namespace engine {

class PhysicsSystem;
class NavSystem;
class AnimationSystem;
class InputSystem;
class UISystem;
class UIRenderer;
class AudioSystem;
class SimulatedMediationSdk;

struct RuntimeDesc {
  bool headless = true;  // no window (an offscreen context still draws under SDL_VIDEODRIVER=offscreen)
  bool draw = true;      // false: the render layer in null mode whatever the video driver
  bool sound = true;     // open the output device (the null driver headless) when none is open
  int width = 540;
  int height = 960;
  std::string contentDir;         // empty: the content folder set before stays
  std::string physicsLayersFile;  // empty: <content>/Physics/layers.json
  // The layer table itself, in place of the file's (a level built in code names its own layers).
  std::optional<PhysicsLayers> physicsLayers;
  // The render layer's own description; unset, it follows headless, draw, width and height.
  std::optional<RenderSystemDesc> render;
  // The simulated advert SDK's settings; unset, no SDK is made (MediationSdk::Get() is the null one).
  std::optional<SimulatedSdkSettings> ads;
};

class Runtime {
 public:
  explicit Runtime(const RuntimeDesc& desc = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Process-wide state of a layer above the engine (the game's counters, its event bus) put back
  // whenever a runtime is made or goes. A hook of a name already registered replaces it.
  static void AddResetHook(std::string name, std::function<void()> hook);

  // The simulated advert SDK of this runtime, or null when none was asked for.
  SimulatedMediationSdk* ads() const { return ads_.get(); }

 private:
  // Puts every layer's process-wide state back and runs the hooks.
  static void ResetState();

  std::unique_ptr<PhysicsSystem> physics_;
  std::unique_ptr<NavSystem> nav_;
  std::unique_ptr<AnimationSystem> animation_;
  std::unique_ptr<InputSystem> input_;
  std::unique_ptr<UISystem> ui_;
  std::unique_ptr<RenderSystem> render_;
  std::unique_ptr<UIRenderer> uiRenderer_;
  std::unique_ptr<AudioSystem> audio_;
  std::shared_ptr<SimulatedMediationSdk> ads_;
  bool ownsAudioDevice_ = false;
};

}  // namespace engine
