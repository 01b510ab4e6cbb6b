#pragma once
// Registers every component and asset type of the game with the engine's registry, lowest folder
// first. It sits above every game folder, so no folder has to know the ones built on it. It also
// registers the game's reset hook with the engine's Runtime (the game's counters, post and bus).

namespace farshot {

void RegisterGameTypes();

}  // namespace farshot
