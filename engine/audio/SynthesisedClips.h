#pragma once
// The game's sound effects, made from code at start-up (no sound files): each short, each with its own
// character so that it is known by ear.
//   sniper_shot       a hard crack, a deep boom and a long rolling tail (about 1.2 s)
//   machine_gun_shot  a short dry bang, made to repeat every 0.1 s (0.2 s)
//   bolt_action       clack, metal slide, clack (0.6 s)
//   magazine_reload   release click, magazine out, a thunk in, a click home (0.9 s)
//   scope_raise       a soft cloth whoosh ending in a light tick (0.35 s)
//   bullet_impact     a dull thud with grit (0.3 s)
//   explosion         a crack into a long low rumble (2 s)
//   coin              two bright rising bell notes (0.45 s)
//   timer_tick        a dry wooden tick (0.06 s)
//   warning_tick      a harsher, higher beep (0.15 s)
//   success_sting     a rising major arpeggio (1 s)
//   failure_sting     a sinking chromatic run ending low (1.3 s)
#include <memory>
#include <span>
#include <string_view>

namespace engine {

class AudioClip;

class SynthesisedClips {
 public:
  static std::span<const std::string_view> Names();
  // The clip of that name, made afresh; nullptr for a name not in Names().
  static std::shared_ptr<AudioClip> Make(std::string_view name);
};

}  // namespace engine
