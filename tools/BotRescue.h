#pragma once
// The bot's eye for the two rescue modes: which shot it takes next in a roof or a train level.
//
// Roof: the clock runs and the first shot alarms everyone, so it aims at the body (the larger mark
// locks sooner) and never lets go while the ray lies on the prisoner.
// Train: a shot that leaves any enemy alive loses, so it takes only a shot that ends them all: the
// last enemy, or a barrel whose blast reaches every enemy and spares the prisoner and the marksman.
// Otherwise it waits (no press at all): the train clears the track meanwhile.
//
// Like the rest of the bot it only looks at the level as a player sees it; it never calls the game.
#include "engine/core/Math.h"

namespace engine {
class Component;
}

namespace farshot {

class Agent;

namespace bot {

constexpr int kTrainScene = 3;
constexpr int kRoofScene = 4;

inline bool IsRescueScene(int scene) { return scene == kTrainScene || scene == kRoofScene; }

bool IsPrisoner(const engine::Component* c);

// The train level's next shot (the last enemy, or a barrel that ends them all), or null to wait.
engine::Component* ChooseTrainShot();

// Where to put the crosshair on `target`: an enemy's chest, a barrel's middle.
engine::Vec3 RescueAimPoint(const engine::Component& target);

}  // namespace bot
}  // namespace farshot
