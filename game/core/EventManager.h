#pragma once
// The game's event bus. Parts talk to each other only through these events: a part that changes state
// raises one with its Fire_ operation, and the handlers added to it run at once, inside the raise.
//
// Two kinds of event:
// - Public events belong to the play scene. Anyone adds, removes or calls their handlers directly on the
//   engine::Event (EventManager::onAim.Add(this, &Foo::onAim)). The bus component, one in every play
//   scene, empties them all when it is destroyed with its scene, so scene objects may rely on that
//   instead of removing their handlers.
// - Private events survive scene loads (PrivateEvent: Subscribe/Unsubscribe only). The bus leaves them
//   alone; every owner of a handler removes it on its own destruction.
//
// Raising (both kinds): the handlers as the list stood when the raise began, in the order added; a
// handler added or removed during a raise takes part from the next raise on; the same handler added
// twice runs twice; a removal takes out the occurrence added last; each handler gets its own copy of
// the payload. Handlers may raise further events before the first raise returns.
//
// Development hooks (used by the executable's --trace-events and --script, never by the game):
// SetTrace sees every raise, RaiseByName raises any event whose payload can be written as text.
//
// Payloads of objects that are only valid during the raise (transforms, game objects, the bullet) are
// plain pointers; a handler that keeps one past the raise wraps it in an engine::Ref.
//
// Does NOT: queue events, deliver them later, or know who raised them.
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/core/AimInfo.h"
#include "game/core/AttackDef.h"
#include "game/core/LevelCompleteInfo.h"
#include "game/core/PrivateEvent.h"
#include "game/core/SceneIndex.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace farshot {

class Bullet;  // the visible bullet of the headshot sequence

class EventManager : public engine::Component {
 public:
  template <class... A>
  using Public = engine::Event<A...>;
  template <class... A>
  using Private = PrivateEvent<A...>;

  // ---- level flow and results ----
  static inline Public<> onLevelStarted;
  static inline Public<> onGameStart;
  static inline Public<bool> onTargetActive;    // state
  static inline Public<bool> onLevelCompleted;  // isSuccess; may come more than once per level
  static inline Public<float> doSlowMotion;     // slowdownLenght
  static inline Public<> onPlayerDeath;
  static inline Private<> increaseLevel;
  static inline Private<> increaseEnvironmenLevel;
  static inline Private<> onNextLevel;
  static inline Private<> onReloadLevel;
  static inline Private<SceneIndex> loadLevel;  // sceneIndex
  static inline Public<int> onTimerTick;        // timer
  static inline Public<> onTimerTickSound;
  static inline Public<> onTimerEnd;
  static inline Public<bool> onTimerSetActive;  // state

  // ---- aiming, firing and bullet time ----
  static inline Public<bool> onAim;            // state
  static inline Public<float> onSniperCamera;  // fovRatio
  static inline Public<> onFPSCamera;
  static inline Public<> canFire;
  static inline Public<AttackDef> onAttack;
  static inline Public<bool> onPlayerShoot;                           // isOnTarget
  static inline Public<int> onAmmoCountChange;                        // count
  static inline Public<bool> onReloadStatus;                          // status
  static inline Private<float> onReloadSpeed;                         // reloadSpeed
  static inline Private<Bullet*, AimInfo> onHeadshotBulletTimeBegin;  // bullet, aimInfo
  static inline Private<> onHeadshotBulletTimeEnd;
  static inline Public<float> onCameraShake;      // duration
  static inline Public<float> onStartRotChanged;  // yRot

  // ---- actors and combat feedback ----
  static inline Public<> onEnemyTrigger;
  static inline Private<int> onEnemyCount;                  // count
  static inline Private<engine::Transform*> onEnemyEscape;  // escapeT
  static inline Public<> onPrisonerEscape;
  static inline Private<float> onPlayerGetDamage;  // damage
  static inline Public<> onSuccess;
  static inline Private<> onHitMarker;
  static inline Private<engine::Transform*> onDamageIndıcatorActive;   // enemy
  static inline Private<engine::GameObject*> OnScreenIndicatorActive;  // enemy
  static inline Public<std::string> onActionText;                      // text
  static inline Public<std::string> onInfoText;                        // text

  // ---- coins ----
  static inline Public<int, int> onCoinChanged;             // delta, finalCount
  static inline Public<int> onLevelCoinEarningsAnimate;     // delta
  static inline Public<int> onHeadshotCoinEarningsAnimate;  // delta
  static inline Public<int> onCoinFinalAnimate;             // finalCount

  // ---- declared, raised and handled by nothing ----
  static inline Public<int> onTimeRemained;
  static inline Public<> onPlayerBecomeTarget;
  static inline Public<float> onTimeScaleChanged;
  static inline Public<engine::Transform*> onKillCam;
  static inline Public<> onKillCamDisabled;
  static inline Private<> onReturnLastLevel;
  static inline Public<engine::Vec3> onCoinPick;  // a screen position

  // A level result record that nothing fills; reset to both flags false when the bus is destroyed.
  static inline LevelCompleteInfo LastLevelCompletedInfo{};

  // ---- raising ----
  static void Fire_onLevelStarted();
  static void Fire_onGameStart();
  static void Fire_onTargetActive(bool state);
  static void Fire_onLevelCompleted(bool isSuccess);
  static void Fire_doSlowMotion(float slowdownLenght);
  static void Fire_onPlayerDeath();
  static void Fire_increaseLevel();
  static void Fire_increaseEnvironmenLevel();
  static void Fire_onNextLevel();
  static void Fire_onReloadLevel();
  static void Fire_loadLevel(SceneIndex sceneIndex);
  static void Fire_onTimerTick(int timer);
  static void Fire_onTimerTickSound();
  static void Fire_onTimerEnd();
  static void Fire_onTimerSetActive(bool state);

  static void Fire_onAim(bool state);
  static void Fire_onSniperCamera(float fovRatio);
  static void Fire_onFPSCamera();
  static void Fire_canFire();
  static void Fire_onAttack(AttackDef attackDef);
  static void Fire_onPlayerShoot(bool isOnTarget);
  static void Fire_onAmmoCountChange(int count);
  static void Fire_onReloadStatus(bool status);
  static void Fire_onReloadSpeed(float reloadSpeed);
  // Call it where Bullet is a complete type (it is a component: the trace names its object).
  template <class B = Bullet>
  static void Fire_onHeadshotBulletTimeBegin(std::type_identity_t<B>* bullet, AimInfo aimInfo) {
    RaiseHeadshotBulletTimeBegin(bullet, static_cast<const engine::Component*>(bullet), aimInfo);
  }
  static void Fire_onHeadshotBulletTimeEnd();
  static void Fire_onCameraShake(float duration);
  static void Fire_onStartRotChanged(float yRot);

  static void Fire_onEnemyTrigger();
  static void Fire_onEnemyCount(int count);
  static void Fire_onEnemyEscape(engine::Transform* escapeT);
  static void Fire_onPrisonerEscape();
  static void Fire_onPlayerGetDamage(float damage);
  static void Fire_onSuccess();
  static void Fire_onHitMarker();
  static void Fire_onDamageIndıcatorActive(engine::Transform* enemy);
  static void Fire_OnScreenIndicatorActive(engine::GameObject* enemy);
  static void Fire_onActionText(std::string text);
  static void Fire_onInfoText(std::string text);

  static void Fire_onCoinChanged(int delta, int finalCount);
  static void Fire_onLevelCoinEarningsAnimate(int delta);
  static void Fire_onHeadshotCoinEarningsAnimate(int delta);
  static void Fire_onCoinFinalAnimate(int finalCount);

  static void Fire_onTimeRemained(int time);
  static void Fire_onPlayerBecomeTarget();
  static void Fire_onTimeScaleChanged(float timeScale);
  static void Fire_onKillCam(engine::Transform* target);
  static void Fire_onKillCamDisabled();
  static void Fire_onReturnLastLevel();
  static void Fire_onCoinPick(engine::Vec3 screenPos);

  // ---- lifecycle ----
  // Empties every public event and resets LastLevelCompletedInfo; private events keep their handlers.
  void OnDestroy() override;
  static void ClearPublicEvents();

  // ---- development hooks ----
  // Called on every raise of every event (public or private, with or without handlers), before the
  // handlers run, with the event's name and its payload as text: none is "", bools true/false, numbers
  // as iostreams print them, strings as they are, a scene by its number, transforms and objects by their
  // object's name, records (AimInfo, AttackDef) by the name of their target's object, and a missing
  // object or target as "none"; several values are separated by one space ("5 105", "Bullet Guard",
  // "12 340 0"). An empty function switches it off. Formatting happens only while a trace is set.
  using TraceFn = std::function<void(std::string_view name, const std::string& payload)>;
  static void SetTrace(TraceFn trace);

  // One entry per event of the catalogue, in catalogue order. payload names what the event carries:
  // "none", "bool", "int", "float", "string", "scene", "int int", "vector3" (all can be written as text),
  // or "AttackDef", "Bullet AimInfo", "transform", "object" (they cannot).
  struct EventInfo {
    std::string_view name;
    bool isPublic;
    std::string_view payload;
  };
  static std::span<const EventInfo> Events();
  // Handlers currently on the named event (0 for an unknown name).
  static size_t HandlerCount(std::string_view name);

  // Raises the named event with a payload parsed from text: nothing for none; true/false; a whole
  // number; a number; a string (the text as it stands, one pair of surrounding double quotes removed);
  // two whole numbers or three numbers separated by spaces; for loadLevel a scene number 0-4 or a
  // SceneIndex member name. Leading and trailing spaces are ignored (except inside quotes). False, with
  // the reason in error, for an unknown name, a payload that does not parse, or a payload kind that
  // cannot be written as text; nothing is raised then.
  static bool RaiseByName(std::string_view name, std::string_view payloadText, std::string& error);
  // The same checks as RaiseByName without raising anything (to check a script before it runs).
  static bool CheckRaiseByName(std::string_view name, std::string_view payloadText, std::string& error);

 private:
  template <class E, class... A>
  static void Raise(std::string_view name, const E& event, const A&... payload);
  static void RaiseHeadshotBulletTimeBegin(Bullet* bullet, const engine::Component* bulletComponent,
                                           const AimInfo& aimInfo);
};

}  // namespace farshot
