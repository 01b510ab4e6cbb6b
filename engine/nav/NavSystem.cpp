/*
 * Runs one crowd on one mesh and tells outdated agent ids apart by an epoch that rises with every
 * mesh change. Agents are placed both when they register and when a mesh arrives, so either may
 * come first. Each frame passes changed parameters to the crowd, steps it, then lets the agents
 * follow.
 */
#include "engine/nav/NavSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/RegisterNavTypes.h"

namespace engine {

namespace {
NavSystem* g_current = nullptr;
}

NavSystem::NavSystem() {
  agents_.reserve(256);
  g_current = this;
}

NavSystem::~NavSystem() {
  // A system made later may hold the slot by now; then it stays.
  if (g_current == this) g_current = nullptr;
}

NavSystem* NavSystem::Get() { return g_current; }

void NavSystem::SetMesh(std::shared_ptr<NavMesh> mesh) {
  crowd_.reset();  // agents' ids die with it (their epoch no longer matches)
  mesh_ = std::move(mesh);
  ++epoch_;
  if (!mesh_) return;
  crowd_ = std::make_unique<NavCrowd>(mesh_, crowdSettings_);
  for (const Ref<NavMeshAgent>& a : agents_)
    if (NavMeshAgent* agent = a.get()) agent->Place(*crowd_, epoch_);
}

void NavSystem::Register(NavMeshAgent* agent) {
  if (!agent) return;
  // A second registration adds no entry, yet the agent is still placed again below.
  if (std::none_of(agents_.begin(), agents_.end(), [agent](const Ref<NavMeshAgent>& a) { return a == agent; }))
    agents_.push_back(Ref<NavMeshAgent>(agent));
  if (crowd_) agent->Place(*crowd_, epoch_);
}

void NavSystem::Unregister(NavMeshAgent* agent) {
  // Entries whose agent no longer exists are swept out in the same pass.
  std::erase_if(agents_, [agent](const Ref<NavMeshAgent>& a) { return !a || a == agent; });
}

void NavSystem::Animate() {
  if (!crowd_) return;
  const float dt = Time::deltaTime();
  // Designer values changed since the last frame reach the crowd before it moves.
  for (const Ref<NavMeshAgent>& a : agents_) {
    NavMeshAgent* agent = a.get();
    if (!agent || !crowd_->Contains(agent->id_) || agent->epoch_ != epoch_) continue;
    const NavAgentParams p = agent->Params();
    if (!(p == agent->applied_)) {
      crowd_->SetParams(agent->id_, p);
      agent->applied_ = p;
    }
  }
  crowd_->Step(dt);
  // A frame of zero length still delivers parameters but moves no transform.
  if (dt <= 0) return;
  for (const Ref<NavMeshAgent>& a : agents_) {
    NavMeshAgent* agent = a.get();
    if (agent && agent->epoch_ == epoch_ && crowd_->Contains(agent->id_)) agent->Follow(*crowd_, dt);
  }
}

void NavSystem::OnSceneLoaded(int) {
  std::vector<NavMeshSurface*> surfaces;
  // Surfaces are gathered before any is built, so no build runs during the walk over objects.
  Engine::Get().ForEachObject([&surfaces](GameObject& obj) { obj.GetComponents<NavMeshSurface>(surfaces); });
  for (NavMeshSurface* s : surfaces)
    if (s->isActiveAndEnabled() && s->buildOnLoad && !s->buildAttempted()) s->BuildNavMesh();
}

void NavSystem::OnSceneUnloading() { SetMesh(nullptr); }

}  // namespace engine
