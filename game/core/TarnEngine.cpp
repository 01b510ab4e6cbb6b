#include "game/core/TarnEngine.h"

#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace farshot {

namespace {
// Room for the sounds of a busy moment without growing the list's storage later.
constexpr size_t kPoolReserve = 16;
// A source whose pitch is not positive would never finish: such a sound is held this long instead.
constexpr float kLongestHold = 60.0f;
}  // namespace

TarnEngine& TarnEngine::instance() {
  TarnEngine* live = instance_.get();
  if (!live || live->isDestroying() || live->gameObject().isDestroying()) {
    engine::GameObject* obj = engine::GameObject::Create("TarnEngine");
    live = obj->AddComponent<TarnEngine>();
    instance_ = engine::Ref<TarnEngine>(live);
  }
  return *live;
}

void TarnEngine::Warm(int sources) {
  TarnEngine& self = instance();
  while (static_cast<int>(self.avaliableList.size()) < sources)
    self.avaliableList.emplace_back(self.gameObject().AddComponent<engine::AudioSource>());
}

void TarnEngine::Awake() {
  avaliableList.reserve(kPoolReserve);
  playing_.reserve(kPoolReserve);
}

void TarnEngine::Update() {
  // In the order they were played, the ones still out kept in that order.
  const double now = engine::Time::time();
  size_t kept = 0;
  for (size_t i = 0; i < playing_.size(); ++i) {
    if (playing_[i].due <= now)
      GiveBack(std::move(playing_[i].source));
    else if (kept++ != i)  // never onto itself: a handle moved onto itself comes out empty
      playing_[kept - 1] = std::move(playing_[i]);
  }
  playing_.resize(kept);
}

engine::RoutineHandle TarnEngine::Delay(float time, std::function<void()> action) {
  TarnEngine& self = instance();
  return self.StartCoroutine(self.DelayCR(time, std::move(action)));
}

engine::Routine TarnEngine::DelayCR(float time, std::function<void()> action) {
  co_await engine::WaitSeconds(time);
  if (action) action();
}

void TarnEngine::PlaySound(std::shared_ptr<const engine::AudioClip> clip, RandomPitch randPitch) {
  if (!clip) return;
  TarnEngine& self = instance();
  engine::AudioSource* source = nullptr;
  while (!source && !self.avaliableList.empty()) {
    source = self.avaliableList.front().get();
    self.avaliableList.erase(self.avaliableList.begin());
  }
  if (!source) source = self.gameObject().AddComponent<engine::AudioSource>();

  source->clip = clip;
  if (randPitch == RandomPitch::Yes) source->pitch = engine::Random::Range(0.9f, 1.1f);
  source->Play();

  const float hold = source->pitch > 0 ? clip->length() / source->pitch : kLongestHold;
  self.playing_.push_back({engine::Ref<engine::AudioSource>(source), engine::Time::time() + hold});
}

void TarnEngine::GiveBack(engine::Ref<engine::AudioSource> source) {
  if (source) avaliableList.push_back(std::move(source));
}

}  // namespace farshot
