#include "engine/platform/Screen.h"

namespace engine {
namespace {
// The desktop window's default portrait size; the device decides when the screen sleeps.
constexpr int kStartWidth = 540, kStartHeight = 960;
}  // namespace

Screen::State Screen::s_{kStartWidth, kStartHeight, Screen::SystemSetting};

void Screen::Reset() { s_ = State{kStartWidth, kStartHeight, SystemSetting}; }

}  // namespace engine
