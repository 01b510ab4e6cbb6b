#pragma once
// The one audio output of the game, on OpenAL Soft, and the current mixing context.
//
// - OpenDefault: the system's default output. With ALSOFT_DRIVERS=null in the environment (set by the
//   caller, before any audio call) that is OpenAL Soft's null driver, which mixes and discards: headless runs.
// - OpenLoopback: ALC_SOFT_loopback, a device that mixes only when Render is called and hands the samples
//   back (16-bit interleaved stereo): tests.
// When no device opens (no sound card), the game goes on silently: clips and voices work without sound.
//
// Lifetime: clips and voices make their OpenAL objects lazily on the open device; Close releases every one
// of them first, so nothing of the old device is used afterwards, and a later Open makes them again.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
class AudioVoice;

class AudioDevice {
 public:
  static bool OpenDefault();
  static bool OpenLoopback(int sampleRate = 44100);
  static void Close();

  static bool isOpen();
  static bool isLoopback();
  static int sampleRate();           // output frames per second; 0 when closed
  static const std::string& name();  // the device's name; empty when closed

  // Loopback only: mixes the next `frames` frames into out[0 .. 2*frames) (left, right, left, ...).
  // False, and out untouched, on any other device.
  static bool Render(int16_t* out, int frames);

  // For clips and voices: changes with every Open, so an OpenAL name made for an earlier device is known
  // to be stale.
  static uint32_t generation();

 private:
  friend class AudioClip;
  friend class AudioVoice;
  friend class AudioListener;
  static const std::vector<AudioVoice*>& voices();
  static void Register(AudioClip* clip);
  static void Unregister(AudioClip* clip);
  static void Register(AudioVoice* voice);
  static void Unregister(AudioVoice* voice);
  static void ReleaseAll();
};

}  // namespace engine
