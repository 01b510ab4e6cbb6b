#pragma once
// Registers the component and asset types of this folder with the engine's registry, so that the
// scenes, prefabs and assets under content/ can name them. game/GameTypes calls it with the others.

namespace farshot {

void RegisterFlowTypes();

}  // namespace farshot
