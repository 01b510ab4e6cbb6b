#include "engine/platform/Vibrator.h"

#include "engine/platform/DesktopVibrator.h"

namespace engine {
namespace {

std::shared_ptr<Vibrator>& Installed() {
  static std::shared_ptr<Vibrator> installed = std::make_shared<DesktopVibrator>();
  return installed;
}

}  // namespace

Vibrator& Vibrator::Get() { return *Installed(); }

void Vibrator::Set(std::shared_ptr<Vibrator> vibrator) {
  Installed() = vibrator ? std::move(vibrator) : std::make_shared<DesktopVibrator>();
}

}  // namespace engine
