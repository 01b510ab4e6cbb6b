#include "game/input/CanvasRatio.h"

#include "engine/platform/Screen.h"

namespace farshot {

void CanvasRatio::Start() { StartCoroutine(MeasureCR()); }

engine::Routine CanvasRatio::MeasureCR() {
  co_await engine::EndOfFrame();
  // The screen is never smaller than one pixel (engine::Screen), so the divisions are safe.
  ratioX = canvasReferenceResolution.x / static_cast<float>(engine::Screen::width());
  ratioY = canvasReferenceResolution.y / static_cast<float>(engine::Screen::height());
}

}  // namespace farshot
