#include "tools/Bot.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/actors/Agent.h"
#include "game/actors/Enemy_SuicideBomber.h"
#include "game/core/EventManager.h"
#include "game/input/CanvasRatio.h"
#include "game/player/Aim.h"
#include "game/player/Player_Soldier.h"
#include "tools/BotAdverts.h"
#include "tools/BotCampaign.h"
#include "tools/BotRescue.h"

namespace farshot {
namespace {
constexpr int kSteadyFramesNeeded = 4;
constexpr int kGiveUpFrames = 360;  // six seconds without a lock: shoot anyway and look again

const char* ModeName(int scene) {
  switch (scene) {
    case 2:
      return "raid";
    case 3:
      return "train";
    case 4:
      return "roof";
    default:
      return "none";
  }
}

bool IsTargetable(Agent& a) {
  if (a.isDeath || a.CompareTag("Player") || !a.gameObject().activeInHierarchy()) return false;
  return !bot::IsPrisoner(&a);  // the prisoner must not be hit
}
}  // namespace

Bot::Bot(float skill, int levels)
    : skill_(engine::Clamp01(skill)),
      alive_(std::make_shared<bool>(true)),
      campaign_(std::make_unique<BotCampaign>(levels > 0 ? levels : 1, levels > 0)) {
  EventManager::onEnemyCount.Subscribe(this, &Bot::onEnemyCount);
  // The scene manager keeps its listeners for the run: this one checks that the bot is still there.
  std::weak_ptr<bool> alive = alive_;
  engine::SceneManager::AddLoadListener([this, alive](int index, const std::string&) {
    if (!alive.expired()) OnSceneLoaded(index);
  });
}

Bot::~Bot() {
  EventManager::onEnemyCount.Unsubscribe(this, &Bot::onEnemyCount);
  EventManager::onTargetActive.Remove(this, &Bot::onTargetActive);
  EventManager::onLevelCompleted.Remove(this, &Bot::onLevelCompleted);
  EventManager::onSuccess.Remove(this, &Bot::onSuccess);
}

bool Bot::campaignDone() const { return campaign_->done(); }

void Bot::OnSceneLoaded(int index) {
  sceneIndex_ = index;
  if (index >= 2) campaign_->SceneLoaded();
  targetActive_ = levelOver_ = won_ = false;
  kills_ = headshots_ = 0;
  phase_ = Phase::WaitLevel;
  pointerDown_ = false;
  target_.reset();
  if (index < 2) return;
  // Public events belong to the scene: listen again in every play scene (the bus clears them).
  EventManager::onTargetActive.Add(this, &Bot::onTargetActive);
  EventManager::onLevelCompleted.Add(this, &Bot::onLevelCompleted);
  EventManager::onSuccess.Add(this, &Bot::onSuccess);
  levelStart_ = engine::Time::time();
}

void Bot::onTargetActive(bool state) { targetActive_ = state; }
void Bot::onSuccess() { ++headshots_; }
void Bot::onEnemyCount(int) {
  if (!levelOver_) ++kills_;
}

void Bot::onLevelCompleted(bool won) {
  if (levelOver_) return;  // the result may be raised more than once; the first one counts
  levelOver_ = true;
  won_ = won;
  ++finishedLevels_;
  std::printf("bot %s %s kills=%d headshots=%d Level_Wallet=%d Headshot_Wallet=%d seconds=%.1f level=%d\n",
              ModeName(sceneIndex_), won ? "won" : "lost", kills_, headshots_, engine::Prefs::GetInt("Level_Wallet", 0),
              engine::Prefs::GetInt("Headshot_Wallet", 0), engine::Time::time() - levelStart_,
              engine::Prefs::GetInt("currentLevel", 1));
  std::fflush(stdout);
  if (pointerDown_) Release();
  phase_ = Phase::Done;
  campaign_->LevelFinished(won);
}

Agent* Bot::ChooseTarget() {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return nullptr;
  // One reference captured: the look runs every frame and allocates nothing.
  struct Pick {
    Agent* best = nullptr;
    float bestScore = 1e30f;
    engine::Vec3 camPos, fwd;
  } pick{nullptr, 1e30f, cam->transform().position(), cam->transform().forward()};
  engine::Engine::Get().ForEachObject([&pick](engine::GameObject& o) {
    Agent* a = o.GetComponent<Agent>();
    if (!a || !IsTargetable(*a)) return;
    engine::Vec3 d = a->transform().position() - pick.camPos;
    // Nearest to where we already look, then nearest: what a person would take first. A charging
    // bomber comes before everyone: his blast at the post ends the level.
    float score = engine::Angle(pick.fwd, d) + engine::Length(d) * 0.2f;
    if (dynamic_cast<Enemy_SuicideBomber*>(a)) score -= 1000.0f;
    if (score < pick.bestScore) {
      pick.bestScore = score;
      pick.best = a;
    }
  });
  return pick.best;
}

bool Bot::TargetStillThere() const {
  engine::Component* c = target_.get();
  if (!c) return false;
  Agent* a = dynamic_cast<Agent*>(c);
  return !a || IsTargetable(*a);
}

bool Bot::MayShootBlind() const {
  if (sceneIndex_ == bot::kTrainScene) return false;  // a shot that leaves an enemy alive loses
  return !bot::IsPrisoner(Aim::aimInfo.target.component());
}

bool Bot::TargetPoint(engine::Vec3& out) const {
  engine::Component* c = target_.get();
  if (!c) return false;
  Agent* a = dynamic_cast<Agent*>(c);
  if (!a || bot::IsRescueScene(sceneIndex_))
    out = bot::RescueAimPoint(*c);
  else if (aimHead_ && a->head())
    out = a->head()->transform().position();
  else
    out = a->GetAimPos();
  out += aimError_;
  return true;
}

bool Bot::OnTarget() const {
  const AimInfo& info = Aim::aimInfo;
  engine::Component* hit = info.target.component();
  if (!hit || hit != target_.get()) return false;
  if (!aimHead_) return true;
  return info.collider && info.collider->CompareTag("Head");
}

void Bot::Press(engine::Vec2 p) {
  pointer_ = p;
  pointerDown_ = true;
  engine::InputSystem::QueuePress(p.x, p.y);
}
void Bot::Move(engine::Vec2 p) {
  pointer_ = p;
  engine::InputSystem::QueueMove(p.x, p.y);
}
void Bot::Release() {
  pointerDown_ = false;
  engine::InputSystem::QueueRelease(pointer_.x, pointer_.y);
}

void Bot::Tick() {
  if (adverts_.Tick()) return;  // an advert covers the screen: close it, like a person
  ++phaseFrames_;
  if (wait_ > 0) {
    --wait_;
    return;
  }
  Player_Soldier* player = Player_Soldier::Current();
  engine::Camera* cam = engine::Camera::main();
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  auto go = [this](Phase p) {
    phase_ = p;
    phaseFrames_ = 0;
  };

  switch (phase_) {
    case Phase::WaitLevel:
      if (targetActive_ && player && cam) go(Phase::Idle);
      return;

    case Phase::Done:
      return campaign_->Tick();

    case Phase::Idle: {
      if (levelOver_ || player->isDeath) return go(Phase::Done);
      if (player->isReloading() || player->isRepulsing || player->_headshotRoutineRunning || player->isAiming) return;
      target_ = sceneIndex_ == bot::kTrainScene ? bot::ChooseTrainShot() : ChooseTarget();
      if (!target_) return;
      aimHead_ = !bot::IsRescueScene(sceneIndex_) && engine::Random::Value() < 0.45f + 0.5f * skill_;
      aimError_ = engine::Random::InsideUnitSphere() * (0.35f * (1.0f - skill_));
      engine::Vec3 p;
      TargetPoint(p);
      // Press where the whole drag to the target fits on the screen.
      engine::Vec3 s = cam->WorldToScreenPoint(p);
      engine::Vec2 need{s.x - w * 0.5f, s.y - h * 0.5f};
      engine::Vec2 at{engine::Clamp(w * 0.5f - need.x * 1.6f, 24.0f, w - 24.0f),
                      engine::Clamp(h * 0.42f - need.y * 1.6f, 24.0f, h * 0.8f)};
      Press(at);
      wait_ = static_cast<int>(engine::Random::Range(0.0f, 25.0f * (1.0f - skill_)));
      steadyFrames_ = 0;
      return go(Phase::Aiming);
    }

    case Phase::Aiming: {
      engine::Vec3 p;
      if (levelOver_) return go(Phase::Done);
      if (!TargetPoint(p) || !TargetStillThere()) {
        // In a train level a release now could lose: keep the press for the next shot that ends it.
        if (sceneIndex_ == bot::kTrainScene && player->readyForShot())
          if (engine::Component* next = bot::ChooseTrainShot()) {
            target_ = next;
            return;
          }
        // The enemy died or went away: let go only if a release would not waste a shot.
        if (!player->readyForShot())
          Release(), go(Phase::AfterShot);
        else
          go(Phase::Idle), Release();
        return;
      }
      if (!player->isAiming && phaseFrames_ > 20) {
        // The press reached nothing (the touch area was hidden): let go and look again.
        Release();
        return go(Phase::Idle);
      }
      // Turn the wanted aim by the angle between where the camera looks and the target: the drag
      // turns sensivity x 0.05 x ratio degrees a pixel (about 0.065 on a 540 x 960 screen, scoped).
      engine::Vec3 camPos = cam->transform().position();
      engine::Vec3 d = p - camPos;
      engine::Vec3 local = engine::Rotate(glm::inverse(cam->transform().rotation()), d);
      float yawErr = std::atan2(local.x, local.z) * engine::kRad2Deg;
      float pitchErr = std::atan2(local.y, std::sqrt(local.x * local.x + local.z * local.z)) * engine::kRad2Deg;
      float degPerPxX = std::max(0.01f, player->sensivity * 0.05f * CanvasRatio::ratioX);
      float degPerPxY = std::max(0.01f, player->sensivity * 0.05f * CanvasRatio::ratioY);
      // The camera follows the wanted aim with a lag: close a part of the gap each frame.
      float gain = 0.18f;
      engine::Vec2 next = pointer_ + engine::Vec2{yawErr / degPerPxX, pitchErr / degPerPxY} * gain;
      next.x = engine::Clamp(next.x, 2.0f, w - 2.0f);
      next.y = engine::Clamp(next.y, 2.0f, h - 2.0f);
      if (engine::Length(engine::Vec3(next - pointer_, 0)) > 0.25f) Move(next);
      steadyFrames_ = OnTarget() ? steadyFrames_ + 1 : 0;
      if ((steadyFrames_ >= kSteadyFramesNeeded && player->readyForShot()) ||
          (phaseFrames_ > kGiveUpFrames && player->readyForShot() && MayShootBlind())) {
        wait_ = static_cast<int>(engine::Random::Range(0.0f, 20.0f * (1.0f - skill_)));
        return go(Phase::Holding);
      }
      return;
    }

    case Phase::Holding:
      // In a rescue the aim is checked once more: the prisoner or the train may have stepped in.
      if (bot::IsRescueScene(sceneIndex_) && !OnTarget()) return go(Phase::Aiming);
      Release();
      return go(Phase::AfterShot);

    case Phase::AfterShot:
      // Recoil, bolt, reload and the headshot sequence play out before the next press.
      if (levelOver_) return go(Phase::Done);
      if (phaseFrames_ < 20) return;
      if (player->isRepulsing || player->isReloading() || player->_headshotRoutineRunning) return;
      if (player->isAiming) return;  // the scope drops after the shot; the next press opens it again
      return go(Phase::Idle);
  }
}

}  // namespace farshot
