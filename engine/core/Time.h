#pragma once
// Frame timing. deltaTime is scaled by the engine-wide time scale; unscaled and real time exist beside it.
// The clocks that only grow (time, unscaledTime, fixedTime) are doubles: a float clock loses a frame's worth
// of precision within hours (at 9 hours a 1/60 s step is off by 6 %) and stops advancing after days, and
// the game keeps the screen on, so a phone left playing gets there. Frame lengths stay float.
// The engine's frame loop is the only writer of the frame values; game code writes the scale, the
// physics step and the target frame rate.

namespace engine {

struct TimeState {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  double time = 0;
  double unscaledTime = 0;
  double realtime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  double fixedTime = 0;
  bool inFixedStep = false;
  int frameCount = 0;
  int targetFrameRate = -1;
  float maximumDeltaTime = 1.0f / 3.0f;
};

class Time {
 public:
  // Inside a physics step this is the physics step, as the FixedUpdate hooks expect.
  static float deltaTime() { return s_.inFixedStep ? s_.fixedDeltaTime : s_.deltaTime; }
  static float unscaledDeltaTime() { return s_.unscaledDeltaTime; }
  static double time() { return s_.time; }  // scaled seconds since start
  static double unscaledTime() { return s_.unscaledTime; }
  static double realtimeSinceStartup() { return s_.realtime; }
  static float timeScale() { return s_.timeScale; }
  static void setTimeScale(float scale) { s_.timeScale = scale < 0 ? 0 : scale; }
  static float fixedDeltaTime() { return s_.fixedDeltaTime; }  // physics step in game seconds
  static void setFixedDeltaTime(float dt) { s_.fixedDeltaTime = dt > 1e-5f ? dt : 1e-5f; }
  static double fixedTime() { return s_.fixedTime; }
  static bool inFixedTimeStep() { return s_.inFixedStep; }
  static int frameCount() { return s_.frameCount; }
  static int targetFrameRate() { return s_.targetFrameRate; }
  static void setTargetFrameRate(int fps) { s_.targetFrameRate = fps; }
  static float maximumDeltaTime() { return s_.maximumDeltaTime; }

  // Back to the values at start (tests and a fresh engine).
  static void Reset() { s_ = TimeState{}; }

 private:
  friend class Engine;
  static inline TimeState s_{};
};

}  // namespace engine
