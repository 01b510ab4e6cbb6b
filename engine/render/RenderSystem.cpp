/*
 * Runs the drawing side of a frame: it steps the particles, collects camera, light, outlines and
 * meshes for the renderer, lets the overlay drawers draw on top, saves requested screenshots and
 * presents. Without a window or renderer it still steps the particles, and it answers screenshot
 * requests with a failure. EndOfFrame is separate and only waits, to hold the target frame rate.
 */
#include "engine/render/RenderSystem.h"

#include <SDL.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Screenshot.h"

namespace engine {
namespace {
// The most recently constructed system. A destructor clears it only if it still points to that
// system, so destroying an older one leaves the newer in place.
RenderSystem* g_current = nullptr;
}

RenderSystem::RenderSystem(const RenderSystemDesc& desc) : desc_(desc), particles_(desc.particles) {
  RegisterRenderTypes();
  scratch_.reserve(256);
  drawers_.reserve(16);
  shots_.reserve(4);
  g_current = this;
  if (!desc.window) return;
  // If this or the renderer's Init fails, the object stays usable with renderer_ null, which
  // Render takes as the mode that draws nothing.
  window_ = Window::Create(desc.windowDesc, error_);
  if (!window_) {
    Log::Error("render: " + error_ + "; drawing nothing");
    return;
  }
  auto r = std::make_unique<Renderer>(desc.renderer);
  if (!r->Init(error_)) {
    Log::Error("render: " + error_ + "; drawing nothing");
    window_.reset();
    return;
  }
  renderer_ = std::move(r);
  Screen::SetSize(window_->width(), window_->height());
}

RenderSystem::~RenderSystem() {
  if (g_current == this) g_current = nullptr;
  renderer_.reset();  // GL objects go while the context still exists
  window_.reset();
}

RenderSystem* RenderSystem::Get() { return g_current; }

void RenderSystem::AddOverlayDrawer(OverlayDrawer* d) {
  // Null and repeated drawers are ignored, so each one draws once per frame.
  if (d && std::find(drawers_.begin(), drawers_.end(), d) == drawers_.end()) drawers_.push_back(d);
}

void RenderSystem::RemoveOverlayDrawer(OverlayDrawer* d) { std::erase(drawers_, d); }

// Only queues the request; the file is written and done is called from a later Render.
void RenderSystem::RequestScreenshot(std::string path, ScreenshotDone done) {
  shots_.push_back({std::move(path), std::move(done)});
}

void RenderSystem::Render() {
  // Comes before the checks below, so effects still run out with no window or a minimised one.
  particles_.Update(Time::deltaTime());
  if (!renderer_) {
    // (the reason is only made when there is a screenshot to fail: a null-mode frame allocates nothing)
    if (!shots_.empty()) FailScreenshots("no window to draw in (null render mode)");
    return;
  }
  if (window_->minimised()) return;  // nothing to see; asked-for screenshots wait for the next drawn frame
  window_->MakeCurrent();
  Screen::SetSize(window_->width(), window_->height());
  window_->SetScreenSleep(Screen::sleepTimeout() != Screen::NeverSleep);
  DrawFrame();
  // Must stay between drawing and Present, because the back buffer's contents are not guaranteed
  // after a swap.
  TakeScreenshots();
  window_->Present();
  ++framesDrawn_;
}

void RenderSystem::DrawFrame() {
  int w = window_->width(), h = window_->height();
  renderer_->BeginFrame(w, h);
  if (Camera::main()) {
    GatherScene();
    renderer_->DrawScene(&particles_);
  } else {
    renderer_->ClearScreen(Color(0, 0, 0, 1));  // no camera: an empty screen; the overlay still shows
  }
  OverlayBatch& overlay = renderer_->overlay();
  overlay.Begin(w, h);
  // Indexed, so a drawer that adds another during this loop does not invalidate it; the new one
  // draws in the same frame.
  for (size_t i = 0; i < drawers_.size(); ++i) drawers_[i]->DrawOverlay(overlay);
  overlay.End();
}

void RenderSystem::GatherScene() {
  Camera* cam = Camera::main();
  renderer_->SetCamera(cam->math());

  // A copy, so the sun light's overrides last for this frame and leave the settings as they are.
  Environment env = RenderSettings::environment();
  if (Light* sun = Light::sun()) {
    env.sunDirection = sun->direction();
    env.sunColor = sun->color;
    env.sunIntensity = sun->intensity;
    env.shadowStrength = sun->shadows ? sun->shadowStrength : 0.0f;
  }
  renderer_->SetEnvironment(env);

  const std::vector<MeshRenderer*>& all = MeshRenderer::All();
  // Groups are handed out anew each frame, so last frame's marks are cleared first.
  for (MeshRenderer* r : all) r->outlineGroup = -1;
  for (Outline* o : Outline::All()) {
    if (!o->visible()) continue;
    int group = renderer_->AddOutline(OutlineStyle{o->color, o->width, o->throughWalls});
    // A negative group means no outline could be added, so the remaining ones are skipped.
    if (group < 0) break;
    scratch_.clear();
    o->gameObject().GetComponentsInChildren<MeshRenderer>(scratch_);
    // Where outlined objects are nested, the Outline visited last decides the group.
    for (MeshRenderer* r : scratch_) r->outlineGroup = group;
  }
  for (MeshRenderer* r : all) {
    if (!r->visible()) continue;
    Vec3 scale;
    DrawItem item;
    item.mesh = renderer_->ShapeMesh(r->mesh, r->size, scale);
    // The scale is multiplied in on the right, so it applies to the mesh before the object's own
    // transform.
    item.model = glm::scale(r->ShapeMatrix(), scale);
    item.color = r->color;
    item.shading = r->shading;
    item.castShadows = r->castShadows;
    item.outline = r->outlineGroup;
    renderer_->Submit(item);
  }
}

void RenderSystem::TakeScreenshots() {
  for (PendingShot& s : shots_) {
    std::string error;
    bool ok = Screenshot::Save(s.path, window_->width(), window_->height(), error);
    if (!ok) Log::Error("screenshot: " + error);
    // Called on failure too, so the requester gets an answer either way.
    if (s.done) s.done(ok, error);
  }
  shots_.clear();
}

void RenderSystem::FailScreenshots(const std::string& why) {
  for (PendingShot& s : shots_) {
    std::string error = s.path + ": " + why;
    Log::Error("screenshot: " + error);
    if (s.done) s.done(false, error);
  }
  shots_.clear();
}

void RenderSystem::EndOfFrame() {
  if (!desc_.paceFrames || !window_ || window_->headless() || Time::targetFrameRate() <= 0) return;
  // Wait out the rest of the frame's share of a second at the target rate.
  uint64_t freq = SDL_GetPerformanceFrequency();
  // Length of a frame in counter ticks: 10,000,000 ticks a second at a target of 60 gives 166,666.
  uint64_t frame = freq / static_cast<uint64_t>(Time::targetFrameRate());
  uint64_t now = SDL_GetPerformanceCounter();
  if (lastFrameCounter_ != 0 && now - lastFrameCounter_ < frame) {
    // Rounded down to whole milliseconds: if 100,000 of those ticks have passed, 66,666 remain and
    // the wait is 6 ms.
    uint64_t waitMs = (frame - (now - lastFrameCounter_)) * 1000 / freq;
    if (waitMs > 0) SDL_Delay(static_cast<Uint32>(waitMs));
    now = SDL_GetPerformanceCounter();
  }
  // Taken after the wait, so the next frame is measured from here. It is 0 before the first frame,
  // which therefore does not wait.
  lastFrameCounter_ = now;
}

}  // namespace engine
