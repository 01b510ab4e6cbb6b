/*
 * Turns a clip name into freshly synthesised sound. Each maker sets up a SoundSynth of fixed
 * length, seeded from the name, lays noise and tones on its timeline, and lets Finish scale the
 * mix into a clip. One table pairs names with makers, and both Names and Make draw on it, so they
 * cannot disagree. Nothing is kept between calls: asking twice for a name does the work twice.
 */
#include "engine/audio/SynthesisedClips.h"

#include <array>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundSynth.h"

namespace engine {
namespace {

using W = SoundSynth::Wave;
using E = SoundSynth::Envelope;

// A seed from the name, so that each clip has noise of its own and always the same.
uint32_t SeedOf(std::string_view name) {
  // 32-bit FNV-1a: xor in a byte, then multiply, wrapping modulo 2^32. The cast to unsigned char
  // gives the same seed whether plain char is signed or not.
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

// A hard metallic click: a bright noise spike with a short ring.
void MetalClick(SoundSynth& s, float at, float gain, float ringHz) {
  s.Noise(at, 0.02f, gain, E{0.0005f, 0.004f}, 9000, 1800);
  s.Tone(at, 0.04f, ringHz, ringHz * 0.97f, gain * 0.35f, E{0.0005f, 0.01f}, W::Square);
}

std::shared_ptr<AudioClip> SniperShot(std::string name) {
  // The seed must be taken before Finish, which gets the name by move; every maker keeps this
  // order.
  SoundSynth s(1.2f, SeedOf(name));
  s.Noise(0.0f, 0.05f, 1.0f, E{0.0003f, 0.008f}, 10000, 400);  // supersonic crack
  s.Noise(0.0f, 0.4f, 0.8f, E{0.001f, 0.07f}, 1800);           // muzzle blast
  s.Tone(0.0f, 0.5f, 120, 40, 0.9f, E{0.002f, 0.12f});         // boom
  s.Noise(0.04f, 1.15f, 0.35f, E{0.05f, 0.35f}, 500);          // rolling echo
  // Only the ratios between layer gains shape a clip, since Finish scales the loudest sample to
  // this peak. The peak sets the clip's level against the others: 0.95 here, 0.5 for the timer
  // tick.
  return s.Finish(std::move(name), 0.95f);
}

std::shared_ptr<AudioClip> MachineGunShot(std::string name) {
  SoundSynth s(0.2f, SeedOf(name));
  s.Noise(0.0f, 0.03f, 0.9f, E{0.0003f, 0.006f}, 7000, 300);
  // With a 0.035 s time constant this layer is down to about 6 % after 0.1 s, so shots repeated at
  // that pace overlap without piling up.
  s.Noise(0.0f, 0.18f, 0.7f, E{0.0008f, 0.035f}, 2200);
  s.Tone(0.0f, 0.12f, 170, 70, 0.6f, E{0.001f, 0.03f});
  return s.Finish(std::move(name), 0.85f);
}

std::shared_ptr<AudioClip> BoltAction(std::string name) {
  SoundSynth s(0.6f, SeedOf(name));
  MetalClick(s, 0.0f, 1.0f, 2300);                           // bolt up
  // Decay 0 holds the scrape level until it ends at 0.07 + 0.17 = 0.24 s, just where the stop
  // click begins. Move one and the other must follow.
  s.Noise(0.07f, 0.17f, 0.25f, E{0.03f, 0.0f}, 5000, 1200);  // slide back
  MetalClick(s, 0.24f, 0.7f, 2600);                          // stop
  s.Noise(0.3f, 0.12f, 0.22f, E{0.02f, 0.0f}, 5000, 1200);   // slide forward
  MetalClick(s, 0.44f, 1.0f, 2000);                          // locked
  s.Tone(0.44f, 0.1f, 300, 260, 0.3f, E{0.001f, 0.025f});
  return s.Finish(std::move(name), 0.8f);
}

std::shared_ptr<AudioClip> MagazineReload(std::string name) {
  SoundSynth s(0.9f, SeedOf(name));
  MetalClick(s, 0.0f, 0.7f, 2900);                          // release
  s.Noise(0.05f, 0.25f, 0.2f, E{0.05f, 0.08f}, 3000, 600);  // magazine out
  s.Noise(0.48f, 0.08f, 0.25f, E{0.03f, 0.0f}, 3000, 600);  // magazine in
  s.Tone(0.56f, 0.12f, 190, 120, 0.9f, E{0.001f, 0.03f});   // thunk
  s.Noise(0.56f, 0.05f, 0.6f, E{0.0005f, 0.01f}, 2500);
  MetalClick(s, 0.74f, 1.0f, 2400);  // home
  return s.Finish(std::move(name), 0.8f);
}

std::shared_ptr<AudioClip> ScopeRaise(std::string name) {
  SoundSynth s(0.35f, SeedOf(name));
  s.Noise(0.0f, 0.3f, 0.8f, E{0.14f, 0.07f}, 1400, 250);         // cloth whoosh
  s.Noise(0.27f, 0.02f, 0.35f, E{0.0005f, 0.004f}, 8000, 2500);  // eyepiece tick
  return s.Finish(std::move(name), 0.6f);
}

std::shared_ptr<AudioClip> BulletImpact(std::string name) {
  SoundSynth s(0.3f, SeedOf(name));
  s.Tone(0.0f, 0.2f, 95, 45, 1.0f, E{0.0008f, 0.04f});
  s.Noise(0.0f, 0.12f, 0.8f, E{0.0005f, 0.025f}, 2500);
  s.Noise(0.005f, 0.25f, 0.25f, E{0.002f, 0.05f}, 9000, 3000);  // grit
  return s.Finish(std::move(name), 0.85f);
}

std::shared_ptr<AudioClip> Explosion(std::string name) {
  SoundSynth s(2.0f, SeedOf(name));
  s.Noise(0.0f, 0.08f, 0.8f, E{0.0005f, 0.015f}, 7000);
  s.Noise(0.0f, 2.0f, 1.0f, E{0.004f, 0.45f}, 350);
  s.Tone(0.0f, 1.2f, 70, 28, 0.9f, E{0.005f, 0.35f});
  s.Noise(0.05f, 1.9f, 0.3f, E{0.1f, 0.5f}, 1200, 300);  // debris
  return s.Finish(std::move(name), 0.95f);
}

std::shared_ptr<AudioClip> Coin(std::string name) {
  SoundSynth s(0.45f, SeedOf(name));
  // Held level to 0.085 s, while the next note starts at 0.08 s: the 5 ms overlap covers the first
  // note's closing fade. Each note carries a weaker tone an octave up, here 1976 = 2 x 988.
  s.Tone(0.0f, 0.085f, 988, 988, 0.6f, E{0.002f, 0.0f});
  s.Tone(0.0f, 0.085f, 1976, 1976, 0.12f, E{0.002f, 0.0f});
  s.Tone(0.08f, 0.37f, 1319, 1319, 0.6f, E{0.002f, 0.12f});
  s.Tone(0.08f, 0.37f, 2638, 2638, 0.15f, E{0.002f, 0.08f});
  return s.Finish(std::move(name), 0.6f);
}

std::shared_ptr<AudioClip> TimerTick(std::string name) {
  SoundSynth s(0.06f, SeedOf(name));
  s.Tone(0.0f, 0.06f, 1700, 1500, 0.8f, E{0.0005f, 0.01f});
  s.Noise(0.0f, 0.01f, 0.4f, E{0.0003f, 0.002f}, 6000, 1000);
  return s.Finish(std::move(name), 0.5f);
}

std::shared_ptr<AudioClip> WarningTick(std::string name) {
  SoundSynth s(0.15f, SeedOf(name));
  s.Tone(0.0f, 0.15f, 880, 880, 0.7f, E{0.002f, 0.05f}, W::Square);
  s.Tone(0.0f, 0.15f, 1760, 1760, 0.2f, E{0.002f, 0.04f});
  return s.Finish(std::move(name), 0.6f);
}

std::shared_ptr<AudioClip> SuccessSting(std::string name) {
  SoundSynth s(1.0f, SeedOf(name));
  const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};  // C E G C
  for (int i = 0; i < 4; ++i) {
    float at = 0.11f * float(i);
    // Notes start 0.11 s apart but last 0.3 s, so they ring into one another. The last starts at
    // 0.33 s and gets the remaining 0.67 s of the clip.
    float len = i == 3 ? 1.0f - at : 0.3f;
    s.Tone(at, len, notes[i], notes[i], 0.5f, E{0.004f, i == 3 ? 0.3f : 0.12f}, W::Triangle);
    s.Tone(at, len, notes[i] * 2, notes[i] * 2, 0.12f, E{0.004f, 0.08f});
  }
  return s.Finish(std::move(name), 0.7f);
}

std::shared_ptr<AudioClip> FailureSting(std::string name) {
  SoundSynth s(1.3f, SeedOf(name));
  const float notes[] = {392.0f, 369.99f, 349.23f, 329.63f};  // G F# F E, sinking
  for (int i = 0; i < 4; ++i) {
    float at = 0.2f * float(i);
    // A note lasts exactly one step, so the run does not overlap. The 1.3 must match the synth's
    // length: the last note starts at 0.6 s and fills the other 0.7 s.
    float len = i == 3 ? 1.3f - at : 0.2f;
    float end = i == 3 ? notes[i] * 0.94f : notes[i];  // the last note sags
    s.Tone(at, len, notes[i], end, 0.5f, E{0.01f, i == 3 ? 0.3f : 0.0f}, W::Saw);
    s.Tone(at, len, notes[i] * 0.5f, end * 0.5f, 0.3f, E{0.01f, i == 3 ? 0.3f : 0.0f});
  }
  return s.Finish(std::move(name), 0.65f);
}

using Maker = std::shared_ptr<AudioClip> (*)(std::string);
struct Recipe {
  std::string_view name;
  Maker make;
};
// The count is written by hand. Too many rows fail to compile, but too few leave an entry with an
// empty name and a null maker, so change it together with the rows.
constexpr std::array<Recipe, 12> kRecipes = {{
    {"sniper_shot", SniperShot},
    {"machine_gun_shot", MachineGunShot},
    {"bolt_action", BoltAction},
    {"magazine_reload", MagazineReload},
    {"scope_raise", ScopeRaise},
    {"bullet_impact", BulletImpact},
    {"explosion", Explosion},
    {"coin", Coin},
    {"timer_tick", TimerTick},
    {"warning_tick", WarningTick},
    {"success_sting", SuccessSting},
    {"failure_sting", FailureSting},
}};

constexpr std::array<std::string_view, kRecipes.size()> kNames = [] {
  std::array<std::string_view, kRecipes.size()> names{};
  for (size_t i = 0; i < kRecipes.size(); ++i) names[i] = kRecipes[i].name;
  return names;
}();

}  // namespace

// The span views static storage and stays valid for the whole run.
std::span<const std::string_view> SynthesisedClips::Names() { return kNames; }

std::shared_ptr<AudioClip> SynthesisedClips::Make(std::string_view name) {
  for (const Recipe& r : kRecipes)
    if (r.name == name) return r.make(std::string(name));
  return nullptr;
}

}  // namespace engine
