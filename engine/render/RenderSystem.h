#pragma once
// The render layer's place in the frame loop. In the Render phase (after the LateUpdate hooks) it
// advances the particles on scaled time, draws the scene through the main camera (every visible
// MeshRenderer, the outlines, the sky of RenderSettings, the sun Light, the particles), then the
// overlay drawers in the order they were added, takes the screenshots asked for, and presents.
//
// Null mode (RenderSystemDesc::window = false, or a window that could not be opened): no window and
// no GL; Render only advances the particles, so effects still end and logic runs the same. Asked-for
// screenshots fail with a message. Tests of other layers and plain headless runs use it; with
// SDL_VIDEODRIVER=offscreen a real window-less GL context draws instead.
//
// Does NOT: poll SDL events (the input layer does; the window follows its own events), pause the
// game or mute sound while minimised (read minimised() and decide).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/render/OverlayBatch.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace engine {

class MeshRenderer;

// Anything drawn over the scene (the UI canvases, advert overlays) joins through this.
class OverlayDrawer {
 public:
  virtual ~OverlayDrawer() = default;
  virtual void DrawOverlay(OverlayBatch& batch) = 0;
};

struct RenderSystemDesc {
  bool window = true;  // false: null mode
  WindowDesc windowDesc;
  RendererDesc renderer;
  ParticleSystemDesc particles;
  bool paceFrames = true;  // on a real display, wait out Time::targetFrameRate (never headless)
};

class RenderSystem : public EngineSystem {
 public:
  // Registers the render types; opens the window and the renderer unless desc.window is false.
  // A failure leaves the system in null mode with error() saying why.
  explicit RenderSystem(const RenderSystemDesc& desc = {});
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // The render system the Runtime made, null while none exists (particle effects find their pool here).
  static RenderSystem* Get();

  // ---- state ----
  bool drawing() const { return renderer_ != nullptr; }  // false in null mode
  const std::string& error() const { return error_; }
  bool minimised() const { return window_ && window_->minimised(); }
  Window* window() const { return window_.get(); }
  Renderer* renderer() const { return renderer_.get(); }
  ParticleSystem& particles() { return particles_; }
  int framesDrawn() const { return framesDrawn_; }

  // ---- overlay ----
  void AddOverlayDrawer(OverlayDrawer* drawer);
  void RemoveOverlayDrawer(OverlayDrawer* drawer);

  // ---- screenshots ----
  // Saved at the end of this frame's drawing (scene and overlay), before presenting. done (optional)
  // hears whether it worked and why not; failures are also logged.
  using ScreenshotDone = std::function<void(bool ok, const std::string& error)>;
  void RequestScreenshot(std::string path, ScreenshotDone done = {});

  // ---- frame ----
  void Render() override;
  void EndOfFrame() override;

 private:
  void DrawFrame();
  void GatherScene();
  void TakeScreenshots();
  void FailScreenshots(const std::string& why);

  struct PendingShot {
    std::string path;
    ScreenshotDone done;
  };
  RenderSystemDesc desc_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  ParticleSystem particles_;
  std::vector<OverlayDrawer*> drawers_;
  std::vector<PendingShot> shots_;
  std::vector<MeshRenderer*> scratch_;
  std::string error_;
  int framesDrawn_ = 0;
  uint64_t lastFrameCounter_ = 0;
};

}  // namespace engine
