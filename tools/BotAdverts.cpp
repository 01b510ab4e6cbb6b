/*
 * Works as a small state machine that moves on once per call: it counts the frames in which the
 * close button shows, queues a press at the button's centre, and queues the matching release on
 * the next call.
 */
#include "tools/BotAdverts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UILayout.h"

namespace farshot {
namespace {

// The house adverts' views by the names of their prefabs' roots; active while on screen.
engine::GameObject* OpenAdvert() {
  for (const char* name : {"HouseInterstitial", "HouseRewarded"})
    if (engine::GameObject* o = engine::GameObject::Find(name); o && o->activeInHierarchy()) return o;
  return nullptr;
}

}  // namespace

bool BotAdverts::Tick() {
  if (releasePending_) {
    engine::InputSystem::QueueRelease(tapAt_.x, tapAt_.y);
    releasePending_ = false;
    ++closed_;
    return true;
  }
  engine::GameObject* ad = OpenAdvert();
  if (!ad) {
    seenFrames_ = 0;
    return false;
  }
  engine::Transform* close = ad->transform().FindDeep("Close");
  if (!close || !close->gameObject().activeInHierarchy()) {
    seenFrames_ = 0;  // the countdown still runs
    return true;
  }
  // The count is 1 on the button's first visible frame, so the press goes out on the 18th in a
  // row; a hidden button resets it.
  if (++seenFrames_ < kReactionFrames) return true;
  tapAt_ = engine::UILayout::ScreenBounds(close->gameObject()).center();
  engine::InputSystem::QueuePress(tapAt_.x, tapAt_.y);
  releasePending_ = true;
  seenFrames_ = 0;
  return true;
}

}  // namespace farshot
