// The bus's name table: every event with its kind and payload, for the development hooks
// (EventManager::Events, HandlerCount, RaiseByName).
#include <array>

#include "game/core/EventManager.h"
#include "game/core/EventText.h"

namespace farshot {
namespace {

using Raiser = bool (*)(std::string_view name, std::string_view text, std::string& error, bool raise);

// One row of the table: what the event is called and carries, how to count its handlers, and how
// to raise it from text. The two function pointers give events of different payload types one
// common shape.
struct Entry {
  EventManager::EventInfo info;
  size_t (*count)();
  Raiser raise;  // null when the payload cannot be written as text
};

// Takes the event itself as a template argument, so each event gets its own plain function whose
// address fits Entry::count.
template <auto& E>
size_t CountOf() {
  return E.count();
}

// Fills error and returns false, so a raiser can report and fail in one statement. For example,
// the name onAim, the expectation "true or false" and the text maybe give: onAim takes true or
// false, not "maybe".
bool Bad(std::string_view name, std::string_view expected, std::string_view text, std::string& error) {
  error = std::string(name) + " takes " + std::string(expected) + ", not \"" + std::string(text) + "\"";
  return false;
}

// Raiser for events without a payload. Text that is empty after trimming is accepted; anything
// else is refused, even when only checking.
template <void (*Fire)()>
bool RaiseNone(std::string_view name, std::string_view text, std::string& error, bool raise) {
  if (!eventtext::Trim(text).empty()) return Bad(name, "no payload", text, error);
  if (raise) Fire();
  return true;
}

// The wording for the error message, chosen at compile time by payload type. A type not listed
// gives an empty text, so a new payload type used with FS_ONE needs a line here as well as a Parse
// overload.
template <class T>
constexpr std::string_view Expected() {
  if constexpr (std::is_same_v<T, bool>) return "true or false";
  if constexpr (std::is_same_v<T, int>) return "a whole number";
  if constexpr (std::is_same_v<T, float>) return "a number";
  if constexpr (std::is_same_v<T, std::string>) return "a text";
  if constexpr (std::is_same_v<T, SceneIndex>) return "a scene number 0-4 or a scene name";
  if constexpr (std::is_same_v<T, engine::Vec3>) return "three numbers";
  return "";
}

// Raiser for events with one payload value. T must be exactly the parameter type of the Fire
// function, or the function pointer does not match the template parameter.
template <class T, void (*Fire)(T)>
bool RaiseOne(std::string_view name, std::string_view text, std::string& error, bool raise) {
  T value{};
  if (!eventtext::Parse(text, value)) return Bad(name, Expected<T>(), text, error);
  // The text is parsed before this test, so a check without raising finds the same payload errors
  // as a real raise.
  if (raise) Fire(value);
  return true;
}

// Same steps as RaiseOne for a pair of ints, which Fire receives in the order they were parsed.
template <void (*Fire)(int, int)>
bool RaiseTwoInts(std::string_view name, std::string_view text, std::string& error, bool raise) {
  int a = 0, b = 0;
  if (!eventtext::Parse(text, a, b)) return Bad(name, "two whole numbers", text, error);
  if (raise) Fire(a, b);
  return true;
}

constexpr bool kPublic = true;
constexpr bool kPrivate = false;

// The event name is the only key: FS_NONE(canFire, kPublic) becomes the text "canFire", the event
// EventManager::canFire and the function EventManager::Fire_canFire. A row therefore compiles only
// if the event and its Fire_ function share the name.
#define FS_NONE(n, pub) \
  { {#n, pub, "none"}, &CountOf<EventManager::n>, &RaiseNone<&EventManager::Fire_##n> }
#define FS_ONE(n, pub, T, text) \
  { {#n, pub, text}, &CountOf<EventManager::n>, &RaiseOne<T, &EventManager::Fire_##n> }
// No Fire_ function is named here; the null raiser makes Dispatch refuse the event, while its
// handlers can still be counted.
#define FS_OTHER(n, pub, text) \
  { {#n, pub, text}, &CountOf<EventManager::n>, nullptr }

// The array's size is deduced from the rows, so adding an event needs no count to be changed. The
// kPublic rows are the same events that EventManager::ClearPublicEvents clears; keep the two lists
// in step by hand.
const std::array kEntries = {
    // level flow and results
    Entry FS_NONE(onLevelStarted, kPublic),
    Entry FS_NONE(onGameStart, kPublic),
    Entry FS_ONE(onTargetActive, kPublic, bool, "bool"),
    Entry FS_ONE(onLevelCompleted, kPublic, bool, "bool"),
    Entry FS_ONE(doSlowMotion, kPublic, float, "float"),
    Entry FS_NONE(onPlayerDeath, kPublic),
    Entry FS_NONE(increaseLevel, kPrivate),
    Entry FS_NONE(increaseEnvironmenLevel, kPrivate),
    Entry FS_NONE(onNextLevel, kPrivate),
    Entry FS_NONE(onReloadLevel, kPrivate),
    Entry FS_ONE(loadLevel, kPrivate, SceneIndex, "scene"),
    Entry FS_ONE(onTimerTick, kPublic, int, "int"),
    Entry FS_NONE(onTimerTickSound, kPublic),
    Entry FS_NONE(onTimerEnd, kPublic),
    Entry FS_ONE(onTimerSetActive, kPublic, bool, "bool"),
    // aiming, firing and bullet time
    Entry FS_ONE(onAim, kPublic, bool, "bool"),
    Entry FS_ONE(onSniperCamera, kPublic, float, "float"),
    Entry FS_NONE(onFPSCamera, kPublic),
    Entry FS_NONE(canFire, kPublic),
    Entry FS_OTHER(onAttack, kPublic, "AttackDef"),
    Entry FS_ONE(onPlayerShoot, kPublic, bool, "bool"),
    Entry FS_ONE(onAmmoCountChange, kPublic, int, "int"),
    Entry FS_ONE(onReloadStatus, kPublic, bool, "bool"),
    Entry FS_ONE(onReloadSpeed, kPrivate, float, "float"),
    Entry FS_OTHER(onHeadshotBulletTimeBegin, kPrivate, "Bullet AimInfo"),
    Entry FS_NONE(onHeadshotBulletTimeEnd, kPrivate),
    Entry FS_ONE(onCameraShake, kPublic, float, "float"),
    Entry FS_ONE(onStartRotChanged, kPublic, float, "float"),
    // actors and combat feedback
    Entry FS_NONE(onEnemyTrigger, kPublic),
    Entry FS_ONE(onEnemyCount, kPrivate, int, "int"),
    Entry FS_OTHER(onEnemyEscape, kPrivate, "transform"),
    Entry FS_NONE(onPrisonerEscape, kPublic),
    Entry FS_ONE(onPlayerGetDamage, kPrivate, float, "float"),
    Entry FS_NONE(onSuccess, kPublic),
    Entry FS_NONE(onHitMarker, kPrivate),
    Entry FS_OTHER(onDamageIndıcatorActive, kPrivate, "transform"),
    Entry FS_OTHER(OnScreenIndicatorActive, kPrivate, "object"),
    Entry FS_ONE(onActionText, kPublic, std::string, "string"),
    Entry FS_ONE(onInfoText, kPublic, std::string, "string"),
    // coins
    Entry{{"onCoinChanged", kPublic, "int int"},
          &CountOf<EventManager::onCoinChanged>,
          &RaiseTwoInts<&EventManager::Fire_onCoinChanged>},
    Entry FS_ONE(onLevelCoinEarningsAnimate, kPublic, int, "int"),
    Entry FS_ONE(onHeadshotCoinEarningsAnimate, kPublic, int, "int"),
    Entry FS_ONE(onCoinFinalAnimate, kPublic, int, "int"),
    // declared, raised and handled by nothing
    Entry FS_ONE(onTimeRemained, kPublic, int, "int"),
    Entry FS_NONE(onPlayerBecomeTarget, kPublic),
    Entry FS_ONE(onTimeScaleChanged, kPublic, float, "float"),
    Entry FS_OTHER(onKillCam, kPublic, "transform"),
    Entry FS_NONE(onKillCamDisabled, kPublic),
    Entry FS_NONE(onReturnLastLevel, kPrivate),
    Entry FS_ONE(onCoinPick, kPublic, engine::Vec3, "vector3"),
};

#undef FS_NONE
#undef FS_ONE
#undef FS_OTHER

// A copy of the info parts alone, in table order, so that Events can hand out a contiguous span
// without exposing the function pointers. It must stay below kEntries, from which it is filled.
const std::array<EventManager::EventInfo, kEntries.size()> kInfos = [] {
  std::array<EventManager::EventInfo, kEntries.size()> out{};
  for (size_t i = 0; i < kEntries.size(); ++i) out[i] = kEntries[i].info;
  return out;
}();

// Linear search for an exact, case-sensitive match. The pointer leads into the static table, so it
// stays valid; an unknown name gives null.
const Entry* Find(std::string_view name) {
  for (const Entry& e : kEntries)
    if (e.info.name == name) return &e;
  return nullptr;
}

// Common path of RaiseByName and CheckRaiseByName, which differ only in raise. It fails on an
// unknown name, then on a payload without a text form, then on text that does not parse. On
// success error is left as it was.
bool Dispatch(std::string_view name, std::string_view text, std::string& error, bool raise) {
  const Entry* e = Find(name);
  if (!e) {
    error = "unknown event \"" + std::string(name) + "\"";
    return false;
  }
  // For onAttack the message ends in (AttackDef), the payload text of its row.
  if (!e->raise) {
    error =
        std::string(name) + " carries a payload that cannot be written as text (" + std::string(e->info.payload) + ")";
    return false;
  }
  return e->raise(name, text, error, raise);
}

}  // namespace

std::span<const EventManager::EventInfo> EventManager::Events() { return kInfos; }

size_t EventManager::HandlerCount(std::string_view name) {
  const Entry* e = Find(name);
  // An unknown name gives 0, the same answer as a known event without handlers.
  return e ? e->count() : 0;
}

bool EventManager::RaiseByName(std::string_view name, std::string_view payloadText, std::string& error) {
  // The raise goes through the event's own Fire_ function, so it reaches the trace and the
  // handlers just as a raise from game code does.
  return Dispatch(name, payloadText, error, true);
}

bool EventManager::CheckRaiseByName(std::string_view name, std::string_view payloadText, std::string& error) {
  return Dispatch(name, payloadText, error, false);
}

}  // namespace farshot
