#include "app/EngineLayers.h"

#include <cstdlib>
#include <string>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITypes.h"

namespace farshot {

EngineLayers::EngineLayers(const EngineLayersDesc& d) {
  auto& e = engine::Engine::Get();
  physics_ = std::make_unique<engine::PhysicsSystem>(engine::Resources::ContentDir() + "/Physics/layers.json");
  e.AddSystem(physics_.get());
  // Navigation walks its agents in the animation pass, before the animators pose them.
  engine::NavSystem::Install();
  engine::AnimationSystem::Install();
  // Touches, mouse and scripted input take one path into the pointer events of the UI.
  engine::InputSystem::Install();
  engine::RegisterUiTypes();
  ui_ = std::make_unique<engine::UISystem>();
  e.AddSystem(ui_.get());
  // Drawing: a window, or an offscreen context when SDL_VIDEODRIVER=offscreen (headless screenshots);
  // plain headless runs draw nothing.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  engine::RenderSystemDesc rd;
  rd.window = !d.headless || (driver && std::string(driver) == "offscreen");
  rd.windowDesc.width = d.width;
  rd.windowDesc.height = d.height;
  rd.paceFrames = !d.headless;
  render_ = std::make_unique<engine::RenderSystem>(rd);
  if (rd.window && !render_->drawing() && !d.headless)
    engine::Log::Error("no window could be opened (" + render_->error() + "); running without drawing");
  uiRenderer_ = std::make_unique<engine::UIRenderer>();
  render_->AddOverlayDrawer(uiRenderer_.get());
  e.AddSystem(render_.get());
  // Sound: the null driver headless; a machine without a sound card plays on silently.
  if (d.headless) setenv("ALSOFT_DRIVERS", "null", 0);
  if (!engine::AudioDevice::isOpen()) ownsAudioDevice_ = engine::AudioDevice::OpenDefault();
  audio_ = std::make_unique<engine::AudioSystem>();
  e.AddSystem(audio_.get());
}

EngineLayers::~EngineLayers() {
  auto& e = engine::Engine::Get();
  for (engine::EngineSystem* s :
       {static_cast<engine::EngineSystem*>(physics_.get()), static_cast<engine::EngineSystem*>(ui_.get()),
        static_cast<engine::EngineSystem*>(render_.get()), static_cast<engine::EngineSystem*>(audio_.get())})
    e.RemoveSystem(s);
  render_->RemoveOverlayDrawer(uiRenderer_.get());
  audio_.reset();
  if (ownsAudioDevice_) engine::AudioDevice::Close();
}

}  // namespace farshot
