#pragma once
// The engine layers that join the frame loop, made in the order the game needs them: physics first
// (it fills the layer names that scenes and prefabs refer to), navigation, animation, input and UI,
// drawing, sound. The executable makes one; tests that load the shipped content make one too, so
// that they run the content as the game does. Make it after Engine::Reset and after the content
// folder is set; it takes its systems out of the engine when it goes.
#include <memory>

namespace engine {
class PhysicsSystem;
class AudioSystem;
class UISystem;
class RenderSystem;
class UIRenderer;
}  // namespace engine

namespace farshot {

struct EngineLayersDesc {
  bool headless = true;  // no window (an offscreen context still draws under SDL_VIDEODRIVER=offscreen)
  int width = 540;
  int height = 960;
};

class EngineLayers {
 public:
  explicit EngineLayers(const EngineLayersDesc& desc = {});
  ~EngineLayers();
  EngineLayers(const EngineLayers&) = delete;
  EngineLayers& operator=(const EngineLayers&) = delete;

  engine::RenderSystem& render() { return *render_; }

 private:
  std::unique_ptr<engine::PhysicsSystem> physics_;
  std::unique_ptr<engine::UISystem> ui_;
  std::unique_ptr<engine::RenderSystem> render_;
  std::unique_ptr<engine::UIRenderer> uiRenderer_;
  std::unique_ptr<engine::AudioSystem> audio_;
  bool ownsAudioDevice_ = false;
};

}  // namespace farshot
