#include "game/flow/GamesManager.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/platform/TweenRunner.h"
#include "game/core/EventManager.h"
#include "game/core/TarnEngine.h"

namespace farshot {

namespace {
// The same allowance as the engine's own timed waits, so that 60 frames of 1/60 s make one second.
constexpr float kTimeEpsilon = 1e-5f;
// Sound sources the helper holds ready at a level's start: the shot, the impact and the praise of one
// moment.
constexpr int kWarmSoundSources = 4;
}  // namespace

GamesManager::~GamesManager() = default;

// ---------------------------------------------------------------- lifecycle

void GamesManager::Awake() {
  // A new play scene starts at full speed on the normal physics step, whatever the scene before left
  // behind (a headshot's slow motion or a level end's ramp cut off by the load).
  engine::Time::setTimeScale(1.0f);
  engine::Time::setFixedDeltaTime(kBasePhysicsStep);
  // What the level's first shots and sounds would otherwise make in their frames: the tween runner
  // (the headshot's bullet flight), the sound helper and a few of its sources.
  engine::TweenRunner::Ensure();
  TarnEngine::Warm(kWarmSoundSources);
  // onPlayerDeath is virtual: the member pointer dispatches to a mode's own version.
  EventManager::onLevelCompleted.Add(this, &GamesManager::onLevelCompleted);
  EventManager::onPlayerDeath.Add(this, &GamesManager::onPlayerDeath);
  EventManager::onHeadshotBulletTimeBegin.Subscribe(this, &GamesManager::onHeadshotBulletTimeBegin);
  EventManager::onHeadshotBulletTimeEnd.Subscribe(this, &GamesManager::onHeadshotBulletTimeEnd);
  EventManager::doSlowMotion.Add(this, &GamesManager::doSlowMotion);
  playerTimerCR = PlayerTimerCR();
  GameCreated.event_.Invoke(this);
}

void GamesManager::OnDestroy() {
  EventManager::onLevelCompleted.Remove(this, &GamesManager::onLevelCompleted);
  EventManager::onPlayerDeath.Remove(this, &GamesManager::onPlayerDeath);
  EventManager::onHeadshotBulletTimeBegin.Unsubscribe(this, &GamesManager::onHeadshotBulletTimeBegin);
  EventManager::onHeadshotBulletTimeEnd.Unsubscribe(this, &GamesManager::onHeadshotBulletTimeEnd);
  EventManager::doSlowMotion.Remove(this, &GamesManager::doSlowMotion);
}

void GamesManager::OnDisable() {
  // The engine stops this component's routines with it; a ramp that was still writing the time scale
  // would have brought it back to 1, so that happens now.
  if (rampsRunning_ > 0) engine::Time::setTimeScale(1.0f);
  rampsRunning_ = 0;
}

// ---------------------------------------------------------------- for the modes

void GamesManager::SetActiveTimer_Player(bool state) {
  EventManager::Fire_onTimerSetActive(state);
  if (state)
    StartCoroutine(playerTimerCR);
  else
    StopCoroutine(playerTimerCR);
}

engine::Routine GamesManager::WaitSeconds(float seconds) {
  float elapsed = 0;
  while (elapsed + kTimeEpsilon < seconds) {
    co_await engine::NextFrame();
    if (!IsHeadshotBulletTime) elapsed += engine::Time::deltaTime();
  }
}

void GamesManager::onPlayerDeath() { EventManager::Fire_onLevelCompleted(false); }

// ---------------------------------------------------------------- bus handlers

void GamesManager::onLevelCompleted(bool) {
  StopCoroutine(playerTimerCR);
  EventManager::Fire_onTimerSetActive(false);
}

void GamesManager::onHeadshotBulletTimeBegin(Bullet*, AimInfo) { IsHeadshotBulletTime = true; }
void GamesManager::onHeadshotBulletTimeEnd() { IsHeadshotBulletTime = false; }

void GamesManager::doSlowMotion(float length) {
  slowdownLenght = length;
  engine::Time::setTimeScale(slowdownFactor);
  engine::Time::setFixedDeltaTime(engine::Time::timeScale() * kBasePhysicsStep);
  // A second call during a ramp starts a second ramp beside the first: both add their step.
  StartCoroutine(SlowMotionCR());
}

// ---------------------------------------------------------------- timed routines

engine::Routine GamesManager::PlayerTimerCR() {
  for (;;) {
    EventManager::Fire_onTimerTick(playerTime);
    // A handler may end the level inside the raise, which stops this routine: then nothing more
    // happens until the timer is started again, and it goes on from here.
    if (!playerTimerCR.running()) co_await engine::NextFrame();
    if (playerTime <= 0) {
      EventManager::Fire_onTimerEnd();
      if (!playerTimerCR.running()) co_await engine::NextFrame();
      onPlayerTimeEnd();
      co_return;
    }
    engine::Routine second = WaitSeconds(1.0f);
    co_await second;
    --playerTime;
  }
}

engine::Routine GamesManager::SlowMotionCR() {
  ++rampsRunning_;
  while (engine::Time::timeScale() < 1.0f) {
    // A length of 0 or less (or not a number) would never bring the time back: it ends at once.
    const float perSecond = slowdownLenght > 0 ? 1.0f / slowdownLenght : 0;
    const float step = perSecond > 0 ? perSecond * engine::Time::unscaledDeltaTime() : 1.0f;
    engine::Time::setTimeScale(std::clamp(engine::Time::timeScale() + step, 0.0f, 1.0f));
    // The physics step follows the time scale back up and is the normal step again at full speed (left
    // at the slowed step, every later frame would run about ten physics steps for nothing).
    engine::Time::setFixedDeltaTime(engine::Time::timeScale() * kBasePhysicsStep);
    co_await engine::NextFrame();
  }
  co_await engine::NextFrame();
  --rampsRunning_;
}

}  // namespace farshot
