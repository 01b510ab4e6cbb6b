#pragma once
// Registers the navigation components and their designer fields with the engine's registry, so that
// scenes and prefabs can name them: NavMeshAgent, NavMeshSurface, NavMeshSource.

namespace engine {

void RegisterNavTypes();

}  // namespace engine
