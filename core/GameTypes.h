#pragma once
// Registers every component and asset type of the game with the engine's registry, so that the
// scenes, prefabs and assets under content/ can name them. Each game folder registers its own types
// in its Register<Folder>Types function.

namespace farshot {

void RegisterGameTypes();

void RegisterCoreTypes();
void RegisterFlowTypes();
void RegisterPlayerTypes();
void RegisterActorsTypes();
void RegisterInputTypes();
void RegisterEconomyTypes();
void RegisterUiTypes();
void RegisterServicesTypes();

}  // namespace farshot
