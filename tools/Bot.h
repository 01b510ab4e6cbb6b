#pragma once
// The bot: plays like a person would, only through the touch path. Each frame, before the engine
// steps, it looks at the level as a player sees it (the enemies on screen, the crosshair, whether a
// release would fire now) and queues presses, drags and releases into the input system.
//
// One shot: press on the play area (the scope opens), drag until the aim probe's ray lies on the
// chosen enemy (head or body), hold still, release; then wait out the recoil, the bolt and any reload.
// Skill 0..1 adds human-like aim error and hesitation.
//
// It prints one line per finished level:
//   bot <mode> <won|lost> kills=<n> headshots=<n> Level_Wallet=<n> Headshot_Wallet=<n> seconds=<s> level=<n>
// and then plays the result screen (tools/BotCampaign.h): one level, or a campaign of levels in a row.
// It does not: read the scene's files, call game operations, or raise events.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "tools/BotAdverts.h"

namespace farshot {

class Agent;
class BotCampaign;

class Bot {
 public:
  // levels: play that many levels in a row and close with the campaign line; 0: one level, no line.
  explicit Bot(float skill, int levels = 0);
  ~Bot();
  Bot(const Bot&) = delete;
  Bot& operator=(const Bot&) = delete;

  // Looks and queues input for the coming frame.
  void Tick();
  // True once a level has finished and its line was printed (the run may end).
  bool levelFinished() const { return finishedLevels_ > 0 && phase_ == Phase::Done; }
  int finishedLevels() const { return finishedLevels_; }
  // True once the last level's result screen has been left (the run may end).
  bool campaignDone() const;

 private:
  enum class Phase { WaitLevel, Idle, Aiming, Holding, AfterShot, Done };

  void OnSceneLoaded(int index);
  void onTargetActive(bool state);
  void onLevelCompleted(bool won);
  void onSuccess();
  void onEnemyCount(int count);

  Agent* ChooseTarget();
  bool TargetPoint(engine::Vec3& out) const;
  bool TargetStillThere() const;
  bool MayShootBlind() const;  // a shot without a lock, after long aiming
  bool OnTarget() const;
  void Press(engine::Vec2 p);
  void Move(engine::Vec2 p);
  void Release();

  float skill_;
  Phase phase_ = Phase::WaitLevel;
  bool targetActive_ = false;
  bool levelOver_ = false;
  bool won_ = false;
  int kills_ = 0;
  int headshots_ = 0;
  int finishedLevels_ = 0;
  int wait_ = 0;          // frames to wait before the next step
  int phaseFrames_ = 0;   // frames spent in the current phase
  int steadyFrames_ = 0;  // frames the ray has stayed on the target
  bool aimHead_ = true;
  engine::Vec3 aimError_{0};
  engine::Ref<engine::Component> target_;  // an enemy, or a barrel in a train level
  engine::Vec2 pointer_{0};
  bool pointerDown_ = false;
  float levelStart_ = 0;
  int sceneIndex_ = -1;
  std::shared_ptr<bool> alive_;
  BotAdverts adverts_;
  std::unique_ptr<BotCampaign> campaign_;
};

}  // namespace farshot
