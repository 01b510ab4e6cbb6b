/*
 * Keeps the current sky and the environment drawn with in one static State, made on first use,
 * which the functions here read or change in place.
 */
#include "engine/render/RenderSettings.h"

namespace engine {
namespace {

struct State {
  std::shared_ptr<const Skybox> sky;
  Environment env;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

void RenderSettings::SetSky(std::shared_ptr<const Skybox> sky, bool updateAmbient) {
  State& s = S();
  s.sky = std::move(sky);
  // Used when sky is null, so the previous sky's values are replaced.
  Skybox fallback;
  (s.sky ? *s.sky : fallback).ApplyTo(s.env);
  if (updateAmbient) UpdateAmbientFromSky();
}

const std::shared_ptr<const Skybox>& RenderSettings::sky() { return S().sky; }

void RenderSettings::UpdateAmbientFromSky() {
  State& s = S();
  s.env.AmbientFromSky(s.sky ? s.sky->ambientStrength : Skybox{}.ambientStrength);
}

Environment& RenderSettings::environment() { return S().env; }

void RenderSettings::Reset() { S() = State{}; }

}  // namespace engine
