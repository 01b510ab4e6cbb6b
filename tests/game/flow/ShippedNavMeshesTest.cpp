// The raid layouts ship their navigation meshes baked: the files match the layouts, and a raid loads
// its layout's mesh from the file instead of building it.
#include <DetourNavMesh.h>

#include <cstring>

#include "FlowFixture.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavSystem.h"
#include "game/flow/EnvSpawner.h"
#include "game/flow/LevelGround.h"
#include "tools/NavMeshBake.h"

namespace {

class ShippedNavMeshesTest : public FlowTest {
 protected:
  std::vector<std::string> warnings;
  void SetUp() override { Fresh(); }
  // A fresh install on the shipped content, on the game's engine layers.
  void Fresh() {
    engine::Prefs::Close();
    Boot(FARSHOT_CONTENT_DIR, true);
    engine::Log::SetSink([this](engine::LogLevel level, std::string_view m) {
      if (level == engine::LogLevel::Error) errors.emplace_back(m);
      if (level == engine::LogLevel::Warning) warnings.emplace_back(m);
    });
  }
};

const dtMeshTile& Tile(const engine::NavMesh& m) { return *static_cast<const dtNavMesh*>(m.detour())->getTile(0); }

}  // namespace

TEST_F(ShippedNavMeshesTest, EveryLayoutsBakedMeshMatchesTheLayout) {
  std::vector<std::string> stale;
  EXPECT_TRUE(farshot::NavMeshBake::LayoutsUpToDate(stale))
      << stale.size() << " stale, first: " << (stale.empty() ? "" : stale[0])
      << "\n(bake them again: cmake --build build --target bake-navmeshes)";
}

TEST_F(ShippedNavMeshesTest, ARaidLoadsItsLayoutsMeshInsteadOfBuildingIt) {
  for (int layout = 1; layout <= 3; ++layout) {
    SCOPED_TRACE("Level_" + std::to_string(layout));
    Fresh();
    const int builds = engine::NavMeshCache::Shared().buildCount();
    engine::Prefs::SetInt(farshot::GameManager::kEnvironmentLevelKey, layout);
    StartApplication();
    engine::Engine::Get().StepFrames(2);
    engine::GameObject* level = engine::GameObject::Find("Level_" + std::to_string(layout));
    ASSERT_NE(level, nullptr);
    auto* surface = level->GetComponent<engine::NavMeshSurface>();
    ASSERT_NE(surface, nullptr);
    ASSERT_NE(surface->navMesh(), nullptr) << surface->lastError();
    EXPECT_EQ(engine::NavSystem::Get()->mesh(), surface->navMesh());
    EXPECT_EQ(engine::NavMeshCache::Shared().buildCount(), builds) << "built with Recast at load";
    EXPECT_TRUE(warnings.empty()) << warnings[0];

    // The very mesh Recast builds from the layout today.
    engine::NavGeometry g;
    surface->CollectGeometry(g);
    engine::NavBuildResult fresh = engine::NavMeshBuilder::Build(g, surface->Settings());
    ASSERT_TRUE(fresh.ok()) << fresh.error;
    const dtMeshTile& a = Tile(*fresh.mesh);
    const dtMeshTile& b = Tile(*surface->navMesh());
    ASSERT_EQ(a.dataSize, b.dataSize);
    EXPECT_EQ(std::memcmp(a.data, b.data, static_cast<size_t>(a.dataSize)), 0);
  }
  EXPECT_TRUE(errors.empty()) << errors[0];
}
