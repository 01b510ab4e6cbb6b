/*
 * Ties the names used in scene data to the members of the navigation components, so a renamed
 * string no longer matches existing scenes even when the member is unchanged. Limits are attached
 * to a few sizes and to the agent's speed; the other numbers are registered without one.
 */
#include "engine/nav/RegisterNavTypes.h"

#include "engine/core/Registry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {

void RegisterNavTypes() {
  Registry::Component<NavMeshAgent>("NavMeshAgent")
      .Field("speed", &NavMeshAgent::speed, Limits::AtLeast(0, 1e3))
      .Field("acceleration", &NavMeshAgent::acceleration)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Field("radius", &NavMeshAgent::radius, Limits::AtLeast(0, 1e3))
      .Field("height", &NavMeshAgent::height, Limits::AtLeast(0, 1e3))
      .Field("updateRotation", &NavMeshAgent::updateRotation);
  // No limits here: values pass as written into the build settings, and a failed build is what
  // reports them.
  Registry::Component<NavMeshSurface>("NavMeshSurface")
      .Field("layoutId", &NavMeshSurface::layoutId)
      .Field("walkableLayers", &NavMeshSurface::walkableLayers)
      .Field("obstacleLayers", &NavMeshSurface::obstacleLayers)
      .Field("agentRadius", &NavMeshSurface::agentRadius)
      .Field("agentHeight", &NavMeshSurface::agentHeight)
      .Field("agentMaxClimb", &NavMeshSurface::agentMaxClimb)
      .Field("agentMaxSlope", &NavMeshSurface::agentMaxSlope)
      .Field("cellSize", &NavMeshSurface::cellSize)
      .Field("cellHeight", &NavMeshSurface::cellHeight)
      .Field("buildOnLoad", &NavMeshSurface::buildOnLoad);
  // A size of zero is accepted, giving a box with no extent on that axis.
  Registry::Component<NavMeshSource>("NavMeshSource")
      .Field("center", &NavMeshSource::center)
      .Field("size", &NavMeshSource::size, Limits::AtLeast(0, 1e4));
}

}  // namespace engine
