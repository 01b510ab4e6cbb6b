#include "engine/platform/Vibrator.h"

#include "engine/platform/DesktopVibrator.h"

namespace engine {
namespace {

// Made before main rather than at the first pulse (which comes in the frame of a shot).
std::shared_ptr<Vibrator> g_installed = std::make_shared<DesktopVibrator>();

std::shared_ptr<Vibrator>& Installed() { return g_installed; }

}  // namespace

Vibrator& Vibrator::Get() { return *Installed(); }

void Vibrator::Set(std::shared_ptr<Vibrator> vibrator) {
  Installed() = vibrator ? std::move(vibrator) : std::make_shared<DesktopVibrator>();
}

}  // namespace engine
