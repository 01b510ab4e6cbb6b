#include "game/core/TarnEngine.h"

#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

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

void TarnEngine::Awake() { avaliableList.reserve(kPoolReserve); }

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
  engine::Ref<engine::AudioSource> ref(source);
  TarnEngine* owner = &self;  // the delay runs on this object, so it is alive when the callback runs
  Delay(hold, [owner, ref] { owner->GiveBack(ref); });
}

void TarnEngine::GiveBack(engine::Ref<engine::AudioSource> source) {
  if (source) avaliableList.push_back(std::move(source));
}

}  // namespace farshot
