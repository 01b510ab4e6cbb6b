#pragma once
// The ears of the game: one listener, placed where the main camera is, and the master volume and pause.
// Pausing holds every playing voice where it stands (except those that ignore the pause) and resumes them
// together; a voice started during the pause waits for its end.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class AudioListener {
 public:
  // Engine axes: position, and the rotation whose +Z is where the listener looks and +Y is its up.
  static void SetPose(glm::vec3 position, glm::quat rotation);
  static glm::vec3 position();

  static void setVolume(float volume);  // master volume, 0..1
  static float volume();

  static void setPaused(bool paused);
  static bool paused();

  // Pushes the listener's values to a newly opened device.
  static void Apply();
};

}  // namespace engine
