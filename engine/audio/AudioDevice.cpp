/*
 * Holds the single output device with its context, and lists the live clips and voices that own
 * OpenAL objects on it. Both ways of opening first close the old device, then share MakeContext,
 * which fills the state. Close runs in the opposite order: objects, context, device. The lists
 * outlast a device, so registered clips and voices carry over to the next one.
 */
#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioVoice.h"

namespace engine {
namespace {

struct State {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopback = false;
  int sampleRate = 0;
  uint32_t generation = 0;
  std::string name;
  LPALCRENDERSAMPLESSOFT render = nullptr;
  // Every live clip and voice, so that Close can release their OpenAL objects. Registration happens when
  // they are made and destroyed, never per frame.
  std::vector<AudioClip*> clips;
  std::vector<AudioVoice*> voices;
};

// Never destroyed: clips held by other statics may unregister during exit, after this would be gone.
State& S() {
  static State* s = new State;
  return *s;
}

// Takes over the device: on failure it is closed here, so callers must not close it again.
bool MakeContext(ALCdevice* device, const ALCint* attrs) {
  State& s = S();
  s.context = alcCreateContext(device, attrs);
  if (!s.context || !alcMakeContextCurrent(s.context)) {
    if (s.context) alcDestroyContext(s.context);
    s.context = nullptr;
    alcCloseDevice(device);
    return false;
  }
  s.device = device;
  // Goes up only once a context is current, and Close leaves it alone. The first device gets 1 and
  // the next 2, so a buffer stamped 1 is known to be stale on the second.
  ++s.generation;
  ALCint rate = 0;
  alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
  s.sampleRate = rate;
  const ALCchar* n = alcGetString(device, ALC_DEVICE_SPECIFIER);
  s.name = n ? n : "";
  // Full volume at 1 m and closer, inverse falloff beyond, clamped (see AudioVoice for the distances).
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  // Listener settings belong to the context, so a new one needs them set again.
  AudioListener::Apply();
  return true;
}

}  // namespace

bool AudioDevice::OpenDefault() {
  Close();
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) return false;
  S().loopback = false;
  return MakeContext(device, nullptr);
}

bool AudioDevice::OpenLoopback(int sampleRate) {
  Close();
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
  // Fetched with a null device because these functions are needed before any device exists.
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto supported =
      reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!open || !supported || !render) return false;
  ALCdevice* device = open(nullptr);
  if (!device) return false;
  // Ask before making the context, since Render's callers count on two 16-bit samples per frame.
  if (!supported(device, sampleRate, ALC_STEREO_SOFT, ALC_SHORT_SOFT)) {
    alcCloseDevice(device);
    return false;
  }
  // Pairs of key and value, ended by a single 0. HRTF is turned off so that the output is plain
  // stereo panning.
  const ALCint attrs[] = {ALC_FREQUENCY,
                          sampleRate,
                          ALC_FORMAT_CHANNELS_SOFT,
                          ALC_STEREO_SOFT,
                          ALC_FORMAT_TYPE_SOFT,
                          ALC_SHORT_SOFT,
                          ALC_HRTF_SOFT,
                          ALC_FALSE,
                          0};
  S().loopback = true;
  S().render = render;
  if (!MakeContext(device, attrs)) {
    S().loopback = false;
    S().render = nullptr;
    return false;
  }
  return true;
}

void AudioDevice::Close() {
  State& s = S();
  if (!s.device) return;
  // Must run while the device is still set and its context current: AudioClip::ReleaseAl tests
  // isOpen and the generation, and would otherwise drop its buffer number without deleting the
  // buffer.
  ReleaseAll();
  // A context must not be current when it is destroyed.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(s.context);
  alcCloseDevice(s.device);
  s.device = nullptr;
  s.context = nullptr;
  s.loopback = false;
  s.render = nullptr;
  s.sampleRate = 0;
  s.name.clear();
}

bool AudioDevice::isOpen() { return S().device != nullptr; }
bool AudioDevice::isLoopback() { return S().loopback; }
int AudioDevice::sampleRate() { return S().sampleRate; }
const std::string& AudioDevice::name() { return S().name; }
uint32_t AudioDevice::generation() { return S().generation; }

bool AudioDevice::Render(int16_t* out, int frames) {
  State& s = S();
  // A loopback device is opened only when its render function was found, so the pointer needs no
  // test of its own.
  if (!s.device || !s.loopback || frames < 0) return false;
  s.render(s.device, out, frames);
  return true;
}

const std::vector<AudioVoice*>& AudioDevice::voices() { return S().voices; }

void AudioDevice::Register(AudioClip* clip) { S().clips.push_back(clip); }
// Searches the whole list by address; a pointer that is not in it changes nothing.
void AudioDevice::Unregister(AudioClip* clip) { std::erase(S().clips, clip); }
void AudioDevice::Register(AudioVoice* voice) { S().voices.push_back(voice); }
void AudioDevice::Unregister(AudioVoice* voice) { std::erase(S().voices, voice); }

// Voices first: a buffer cannot be deleted while a source still holds it.
void AudioDevice::ReleaseAll() {
  for (AudioVoice* v : S().voices) v->ReleaseAl();
  // Clips stay registered afterwards, and their next alBuffer call on a new device uploads the
  // samples again.
  for (AudioClip* c : S().clips) c->ReleaseAl();
}

}  // namespace engine
