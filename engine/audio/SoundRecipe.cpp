/*
 * Turns a JSON recipe into checked step values and then into a clip. Read goes through the
 * top-level keys, hands each entry of the steps array to ReadStep, and calls Synthesise only if
 * nothing was at fault. The small readers share one contract: they report a fault to the
 * LoadContext and return false, while an absent optional key leaves the caller's default in place.
 * Scopes on that context mark the key or index being read.
 */
#include "engine/audio/SoundRecipe.h"

#include <cmath>
#include <initializer_list>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/Registry.h"

namespace engine {
namespace {

constexpr float kMaxLength = 30.0f;  // seconds: sound effects, not music

// A bound as a person writes it: 0, 30, 0.5.
std::string Num(float v) {
  // to_string writes six decimals: 0.5 gives "0.500000" and is cut to "0.5"; 30 gives "30.000000",
  // where the point stops the loop, so its own zero survives.
  std::string s = std::to_string(v);
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// One number under `key`; absent keys keep `out` unless the key is required.
bool ReadNumber(const Json& j, std::string_view key, float& out, LoadContext& c, bool required, float min,
                bool minIncluded, float max = INFINITY) {
  auto it = j.find(key);
  if (it == j.end()) {
    if (!required) return true;
    c.Error("a key \"" + std::string(key) + "\"");
    return false;
  }
  LoadContext::Scope s(c, key);
  if (!it->is_number()) return c.Error("a number"), false;
  // Checked as a double, before rounding to float: a peak of 1.00000001 is refused although it
  // would round to 1.
  double v = it->get<double>();
  bool low = minIncluded ? v >= min : v > min;
  if (!std::isfinite(v) || !low || v > max) {
    // A length of 45 gives "a number above 0 and at most 30 (not 45)"; an infinite bound is left
    // out of the text.
    std::string range = std::isfinite(min) ? (minIncluded ? " of at least " : " above ") + Num(min) : "";
    if (std::isfinite(max)) range += (range.empty() ? " of at most " : " and at most ") + Num(max);
    c.Error("a number" + range + " (not " + it->dump() + ")");
    return false;
  }
  out = it->get<float>();
  return true;
}

bool ReadText(const Json& j, std::string_view key, std::string& out, LoadContext& c) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  LoadContext::Scope s(c, key);
  if (!it->is_string()) return c.Error("a text string"), false;
  out = it->get<std::string>();
  return true;
}

// Unknown keys count as faults, so a misspelt optional key is reported rather than silently
// replaced by its default.
bool OnlyKeys(const Json& j, std::initializer_list<std::string_view> keys, const std::string& what, LoadContext& c) {
  bool ok = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (std::string_view k : keys) known = known || it.key() == k;
    if (known) continue;
    LoadContext::Scope s(c, it.key());
    c.Error("a key of " + what + " (there is no \"" + it.key() + "\")");
    ok = false;
  }
  return ok;
}

bool ReadStep(const Json& j, SoundRecipe::Step& step, LoadContext& c) {
  if (!j.is_object()) return c.Error("a step object with a \"kind\" of \"noise\" or \"tone\""), false;
  // The kind is settled first, since it decides which keys are allowed; without it the step is
  // given up after this one report.
  auto kind = j.find("kind");
  if (kind == j.end() || !kind->is_string() || (*kind != "noise" && *kind != "tone")) {
    LoadContext::Scope s(c, "kind");
    c.Error("\"noise\" or \"tone\"");
    return false;
  }
  const bool tone = *kind == "tone";
  step.kind = tone ? SoundRecipe::Step::Kind::Tone : SoundRecipe::Step::Kind::Noise;
  bool ok = true;
  std::string note;
  // The reader stands left of && so that it runs even after an earlier fault and the remaining
  // keys are still checked.
  ok = ReadText(j, "note", note, c) && ok;
  ok = ReadNumber(j, "start", step.start, c, false, 0, true) && ok;
  ok = ReadNumber(j, "duration", step.duration, c, true, 0, true) && ok;
  ok = ReadNumber(j, "gain", step.gain, c, true, -INFINITY, false) && ok;
  ok = ReadNumber(j, "attack", step.envelope.attack, c, false, 0, true) && ok;
  ok = ReadNumber(j, "decay", step.envelope.decay, c, false, 0, true) && ok;
  if (!tone) {
    ok = ReadNumber(j, "lowpassHz", step.lowpassHz, c, false, 0, true) && ok;
    ok = ReadNumber(j, "highpassHz", step.highpassHz, c, false, 0, true) && ok;
    return OnlyKeys(j, {"kind", "note", "start", "duration", "gain", "attack", "decay", "lowpassHz", "highpassHz"},
                    "a noise step", c) &&
           ok;
  }
  // A glide is exponential: both ends must be above zero.
  ok = ReadNumber(j, "fromHz", step.fromHz, c, true, 0, false) && ok;
  // The default for an absent "toHz", a steady tone, so it can only be set once fromHz has been
  // read.
  step.toHz = step.fromHz;
  ok = ReadNumber(j, "toHz", step.toHz, c, false, 0, false) && ok;
  if (auto w = j.find("wave"); w != j.end()) {
    LoadContext::Scope s(c, "wave");
    static constexpr std::string_view kWaves[] = {"sine", "square", "triangle", "saw"};
    bool found = false;
    for (int i = 0; i < 4; ++i)
      if (w->is_string() && *w == kWaves[i]) {
        // The index becomes the enum value, so kWaves must keep the order of SoundSynth::Wave.
        step.wave = static_cast<SoundSynth::Wave>(i);
        found = true;
      }
    if (!found) {
      c.Error("a wave: \"sine\", \"square\", \"triangle\" or \"saw\"");
      ok = false;
    }
  }
  return OnlyKeys(j, {"kind", "note", "start", "duration", "gain", "attack", "decay", "fromHz", "toHz", "wave"},
                  "a tone step", c) &&
         ok;
}

}  // namespace

uint32_t SoundRecipe::SeedOf(std::string_view name) {
  // FNV-1a of the name: each clip has noise of its own, and always the same.
  uint32_t h = 2166136261u;
  // The cast keeps bytes above 127 from being sign-extended, so the seed does not depend on
  // whether char is signed.
  for (char ch : name) h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
  return h;
}

// The steps share one noise generator, so reordering noise steps or changing the duration of one
// also changes the noise of those after it.
std::shared_ptr<AudioClip> SoundRecipe::Synthesise(const std::string& name) const {
  SoundSynth s(length, SeedOf(name));
  for (const Step& st : steps) {
    if (st.kind == Step::Kind::Noise)
      s.Noise(st.start, st.duration, st.gain, st.envelope, st.lowpassHz, st.highpassHz);
    else
      s.Tone(st.start, st.duration, st.fromHz, st.toHz, st.gain, st.envelope, st.wave);
  }
  return s.Finish(name, peak);
}

bool SoundRecipe::Read(SoundRecipe& r, const Json& j, LoadContext& c) {
  // Dropped first, so a failed read leaves no clip from an earlier one.
  r.clip_.reset();
  bool ok = OnlyKeys(j, {"type", "about", "length", "peak", "steps"}, "a sound recipe", c);
  ok = ReadText(j, "about", r.about, c) && ok;
  ok = ReadNumber(j, "length", r.length, c, true, 0, false, kMaxLength) && ok;
  ok = ReadNumber(j, "peak", r.peak, c, false, 0, false, 1.0f) && ok;
  // Cleared before the resize, so that each step starts from its defaults and not from values of
  // an earlier read.
  r.steps.clear();
  auto steps = j.find("steps");
  if (steps == j.end() || !steps->is_array() || steps->empty()) {
    LoadContext::Scope s(c, "steps");
    c.Error("an array of at least one step");
    ok = false;
  } else {
    LoadContext::Scope s(c, "steps");
    r.steps.resize(steps->size());
    for (size_t i = 0; i < steps->size(); ++i) {
      LoadContext::Scope at(c, i);
      ok = ReadStep((*steps)[i], r.steps[i], c) && ok;
    }
  }
  // The recipe's name has to be set before Read runs: it becomes the clip's name and its noise
  // seed.
  if (ok) r.clip_ = r.Synthesise(r.name);
  return ok;
}

void RegisterSoundRecipe() { Registry::Asset<SoundRecipe>("SoundRecipe").Custom(&SoundRecipe::Read); }

}  // namespace engine
