#include "engine/input/Input.h"

#include <cctype>

namespace engine {

bool Input::GetMouseButton(int button) {
  return button == 0 ? detail::g_input.pointerHeld : button == 1 && detail::g_input.secondaryHeld;
}
bool Input::GetMouseButtonDown(int button) {
  return button == 0 ? detail::g_input.pointerPressed : button == 1 && detail::g_input.secondaryPressed;
}
bool Input::GetMouseButtonUp(int button) {
  return button == 0 ? detail::g_input.pointerReleased : button == 1 && detail::g_input.secondaryReleased;
}

bool Input::GetKeyDown(std::string_view name) {
  for (int i = 0; i < detail::g_input.keyCount; ++i) {
    std::string_view have = KeyPressed(i);
    if (have.size() != name.size()) continue;
    bool same = true;
    for (size_t k = 0; k < name.size() && same; ++k)
      same = std::tolower(static_cast<unsigned char>(have[k])) == std::tolower(static_cast<unsigned char>(name[k]));
    if (same) return true;
  }
  return false;
}

void Input::Reset() { detail::g_input = detail::InputState{}; }

std::string_view Input::KeyPressed(int i) {
  if (i < 0 || i >= detail::g_input.keyCount) return {};
  return std::string_view(detail::g_input.keys[static_cast<size_t>(i)].data());
}

const Touch& Input::GetTouch(int i) {
  static const Touch none{};
  if (i < 0 || i >= detail::g_input.touchCount) return none;
  return detail::g_input.touches[static_cast<size_t>(i)];
}

}  // namespace engine
