#pragma once
// A sound: mono 16-bit PCM at its own sample rate, kept in memory and handed to OpenAL as one buffer when
// a voice first plays it on the open device. Shared between voices through std::shared_ptr<const AudioClip>:
// a clip lives while any voice holds it.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  int frequency() const { return sampleRate_; }  // samples per second
  int samples() const { return static_cast<int>(pcm_.size()); }
  float length() const { return sampleRate_ > 0 ? float(pcm_.size()) / float(sampleRate_) : 0.0f; }  // seconds
  std::span<const int16_t> data() const { return pcm_; }

  // The OpenAL buffer on the open device, made on first use; 0 without a device.
  unsigned alBuffer() const;

 private:
  friend class AudioDevice;
  void ReleaseAl() const;

  std::string name_;
  int sampleRate_;
  std::vector<int16_t> pcm_;
  mutable unsigned buffer_ = 0;
  mutable uint32_t bufferGeneration_ = 0;
};

}  // namespace engine
