#pragma once
// A sound effect written as data: the steps the SoundSynth plays into one buffer, read from a file under
// content/Resources/Sounds/. The clip takes the file's name ("sniper_shot"), and its noise is seeded
// from that name, so the same file always makes the same samples.
//
//   { "type": "SoundRecipe", "about": "a dull thud with grit", "length": 0.3, "peak": 0.85,
//     "steps": [
//       { "kind": "tone", "start": 0, "duration": 0.2, "fromHz": 95, "toHz": 45, "gain": 1,
//         "attack": 0.0008, "decay": 0.04, "wave": "sine" },
//       { "kind": "noise", "note": "grit", "start": 0.005, "duration": 0.25, "gain": 0.25,
//         "attack": 0.002, "decay": 0.05, "lowpassHz": 9000, "highpassHz": 3000 } ] }
//
// length: seconds of the clip. peak: the loudest sample as a fraction of full scale (0..1].
// A step is "noise" (white noise through the low-pass and high-pass filters, 0 = no filter) or "tone"
// (a glide from fromHz to toHz, toHz defaulting to fromHz; wave "sine", "square", "triangle" or "saw").
// start defaults to 0, attack to 0.001 and decay to 0 (held). "about" and "note" are for people.
//
// A recipe with any fault is reported once, with the file and the place, and makes no clip.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SoundSynth.h"
#include "engine/core/Asset.h"
#include "engine/core/LoadContext.h"

namespace engine {

class AudioClip;

class SoundRecipe : public Asset {
 public:
  struct Step {
    enum class Kind { Noise, Tone };
    Kind kind = Kind::Noise;
    float start = 0;
    float duration = 0;
    float gain = 0;
    SoundSynth::Envelope envelope;
    float lowpassHz = 0, highpassHz = 0;  // noise
    float fromHz = 0, toHz = 0;           // tone
    SoundSynth::Wave wave = SoundSynth::Wave::Sine;
  };

  std::string about;
  float length = 0;
  float peak = 0.9f;
  std::vector<Step> steps;

  // The synthesised clip; nullptr when the file was faulty.
  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }

  // Plays the steps into a fresh clip named `name`, its noise seeded from the name.
  std::shared_ptr<AudioClip> Synthesise(const std::string& name) const;
  // The noise seed of a clip of that name.
  static uint32_t SeedOf(std::string_view name);

  // Reads the whole recipe object (the registry's reader); false and reported on any fault.
  static bool Read(SoundRecipe& r, const Json& j, LoadContext& c);

 private:
  std::shared_ptr<const AudioClip> clip_;
};

void RegisterSoundRecipe();

}  // namespace engine
