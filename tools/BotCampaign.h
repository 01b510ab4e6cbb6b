#pragma once
// The bot's result screens: what it does between levels, through the touch path only. After a level
// it waits for the screen's next or retry button; meanwhile it claims a weapon when the claim panel
// offers one and buys the cheaper upgrade it can afford with coins (never one for an advert); then it
// taps next after a win and retry after a loss.
//
// With a campaign of N levels (--levels N) it does this after every level and, once the N-th level's
// button has been tapped, prints
//   bot campaign levels=N won=W lost=L wallet=<Wallet> weapon=<Weapon> reload_level=<n> magazine_level=<n>
//       seconds=<game seconds>
// and reports done(). The one-level run (no --levels) plays its one result screen the same way but
// stays on it (done() once its button shows), without the closing line.
//
// It reads the screen as a player sees it (which buttons show, which are interactable, the prices on
// them) and taps the middle of a button's rectangle; it calls no game operation and raises no event.
#include "engine/core/Math.h"

namespace engine {
class Button;
}

namespace farshot {

class BotCampaign {
 public:
  // levels: how many levels to play; summary: print the closing line.
  BotCampaign(int levels, bool summary) : levels_(levels), summary_(summary) {}

  // A level ended (once per level).
  void LevelFinished(bool won);
  // A new play scene is there.
  void SceneLoaded();
  // One frame while the level is over: reads the result screen and queues taps.
  void Tick();

  // The last level's button has been tapped.
  bool done() const { return done_; }
  int levelsFinished() const { return won_ + lost_; }

 private:
  enum class Step { Playing, WaitButtons, Upgrade, Leave, Confirm, Left };
  void Tap(engine::Button& button);
  void Leaving();  // the last tap took: the screen is being left

  int levels_;
  bool summary_;
  int won_ = 0, lost_ = 0;
  bool lastWon_ = false;
  Step step_ = Step::Playing;
  int wait_ = 0;  // frames before the next look
  bool releasePending_ = false;
  engine::Vec2 tapAt_{0};
  int confirmFrames_ = 0;
  bool done_ = false;
};

}  // namespace farshot
