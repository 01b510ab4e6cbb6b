#pragma once
// The factors between the user interface's reference resolution (1080 x 1920) and the real screen,
// read by the player's drag handling. Until a canvas measures the screen both are 1.
//
// Only the shared statics live here for now; the canvas component that measures them joins this class.
namespace farshot {

class CanvasRatio {
 public:
  static inline float ratioX = 1.0f;  // reference width / screen width in pixels
  static inline float ratioY = 1.0f;  // reference height / screen height in pixels
};

}  // namespace farshot
