#pragma once
// One input event as it waits for the next input pass: already in screen pixels (origin lower left),
// whether it came from SDL or from a script. Both sources queue the same records, so both take one path.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

struct RawInputEvent {
  enum class Kind : uint8_t { Down, Move, Up, Key };
  enum class Source : uint8_t {
    Mouse,      // the mouse's left button: the primary pointer on a desktop (and every scripted press)
    Secondary,  // the mouse's right button
    Touch,
    Keyboard,
  };
  static constexpr int kKeyNameSize = 32;

  Kind kind = Kind::Move;
  Source source = Source::Mouse;
  int64_t finger = 0;  // a touch's identity as the device gives it
  Vec2 position{0};
  char key[kKeyNameSize] = {};  // key name, for Kind::Key
};

}  // namespace engine
