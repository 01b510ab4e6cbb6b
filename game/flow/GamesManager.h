#pragma once
// The common base of the mode controllers (one per play scene): the level timer, slow motion on
// request, the timer's pause during the headshot sequence, the player's death losing the level, and
// the timer hidden once the level is over. A mode adds its start sequence and its win and loss rules.
//
// Lifecycle: Awake is the creation step (subscriptions, the timer routine made but not started, then
// GameCreated), OnDestroy the destruction step (every handler removed), Start the first-frame step.
// A mode extends Awake base first and OnDestroy base last.
//
// Time: the timer counts scaled game time, and none of it while the headshot sequence runs. Slow motion
// writes the engine-wide time scale every frame until it is back at 1, whatever else wrote it between.
//
// Does NOT: set the physics step back after slow motion (it stays at the slowed value), reset
// playerTime (a stopped timer started again goes on from where it stood), or decide what a level end
// shows (the result screen does).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/core/AimInfo.h"

namespace farshot {

class Bullet;

class GamesManager : public engine::Component {
 public:
  // Raised at the end of every controller's creation with that controller. It outlives scenes: whoever
  // subscribes removes the handler when it goes.
  class CreatedEvent {
   public:
    using Fn = engine::Event<GamesManager*>::Fn;
    template <class T>
    void Subscribe(T* owner, void (T::*handler)(GamesManager*)) {
      event_.Add(owner, handler);
    }
    template <class T>
    void Unsubscribe(T* owner, void (T::*handler)(GamesManager*)) {
      event_.Remove(owner, handler);
    }
    void Subscribe(const void* owner, int id, Fn fn) { event_.Add(owner, id, std::move(fn)); }
    void Unsubscribe(const void* owner, int id) { event_.Remove(owner, id); }
    size_t count() const { return event_.count(); }

   private:
    friend class GamesManager;
    engine::Event<GamesManager*> event_;
  };
  static inline CreatedEvent GameCreated;

  // The physics step at normal speed; slow motion sets the step to this times its time scale.
  static constexpr float kBasePhysicsStep = 0.02f;

  // ---- designer fields ----
  int gamerTime = 25;       // shown once when a roof level starts
  int playerTime = 20;      // seconds left on the level timer
  int basePlayerTime = 15;  // read by nothing
  float slowdownFactor = 0.09f;
  float slowdownLenght = 0;  // seconds of real time over which the current slow motion ends

  // ---- state ----
  bool IsHeadshotBulletTime = false;  // from onHeadshotBulletTimeBegin to onHeadshotBulletTimeEnd
  engine::Routine playerTimerCR;      // the one timer routine; made on creation, started by the modes

  ~GamesManager() override = 0;

  // ---- lifecycle ----
  void Awake() override;
  void OnDestroy() override;
  void Start() override {}
  // A ramp cut short (the object switched off or destroyed) would leave the whole run slowed: the
  // time scale is put back at 1 at once instead.
  void OnDisable() override;

  // ---- for the modes ----
  // Shows (true) or hides the timer and starts or stops the timer routine accordingly.
  void SetActiveTimer_Player(bool state);
  // Waits until `seconds` of scaled game time have passed outside the headshot sequence (checked once
  // per frame). 0 or less ends at once, without waiting a frame.
  engine::Routine WaitSeconds(float seconds);
  virtual void onPlayerDeath();
  virtual void onPlayerTimeEnd() {}

  // ---- bus handlers ----
  void onLevelCompleted(bool isSuccess);
  void onHeadshotBulletTimeBegin(Bullet* bullet, AimInfo aimInfo);
  void onHeadshotBulletTimeEnd();
  // Drops the time scale to slowdownFactor, the physics step with it, and lets the time scale return
  // to 1 over `length` seconds of real time.
  void doSlowMotion(float length);

  // ---- timed routines ----
  // Ticks playerTime down once per counted second (the first tick at once), then onTimerEnd and
  // onPlayerTimeEnd at 0.
  engine::Routine PlayerTimerCR();
  // Raises the time scale by 1/slowdownLenght per real second until it reaches 1.
  engine::Routine SlowMotionCR();

 private:
  int rampsRunning_ = 0;  // slow-motion ramps begun and not yet ended
};

}  // namespace farshot
