// Baked navigation meshes: what is loaded is the very mesh that was built, and a file that does not
// belong to the level's data is never used.
#include <DetourNavMesh.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "NavSceneFixture.h"
#include "NavTestGeometry.h"
#include "engine/nav/NavMeshFile.h"

using namespace engine;
using namespace navtest;
namespace fs = std::filesystem;

namespace {

// The process id keeps test runs side by side out of each other's directories. Whatever is left
// under the same name is removed first, so a second call with one name in a process empties the
// first directory.
fs::path TempDir(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("farshot-navfile-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// detour() gives an untyped pointer, hence the cast. Only tile 0 is looked at, and the reference
// is valid no longer than the mesh it comes from.
const dtMeshTile& Tile(const NavMesh& m) { return *static_cast<const dtNavMesh*>(m.detour())->getTile(0); }

}  // namespace

TEST(NavMeshFile, TheLoadedMeshIsTheBuiltOne) {
  const NavGeometry g = GroundWithBox();
  const NavBuildSettings s;
  auto built = Build(g, s);
  ASSERT_TRUE(built);
  const fs::path file = TempDir("same") / "arena.navmesh";
  std::string error;
  // The key made from geometry and settings goes into the file, and Load has to be given the same
  // key to accept it.
  ASSERT_TRUE(NavMeshFile::Save(*built, NavMeshFile::Key(g, s), file, error)) << error;

  NavMeshFile::LoadResult loaded = NavMeshFile::Load(file, NavMeshFile::Key(g, s), s);
  ASSERT_EQ(loaded.status, NavMeshFile::Status::Loaded) << loaded.error;
  ASSERT_TRUE(loaded.mesh);
  // Byte for byte the same tile, the same bounds and settings.
  ASSERT_EQ(Tile(*loaded.mesh).dataSize, Tile(*built).dataSize);
  // The size check above has to be an ASSERT: with a shorter loaded tile this comparison would
  // read past its end.
  EXPECT_EQ(std::memcmp(Tile(*loaded.mesh).data, Tile(*built).data, static_cast<size_t>(Tile(*built).dataSize)), 0);
  EXPECT_EQ(loaded.mesh->polygonCount(), built->polygonCount());
  EXPECT_EQ(loaded.mesh->boundsMin(), built->boundsMin());
  EXPECT_EQ(loaded.mesh->boundsMax(), built->boundsMax());
  EXPECT_EQ(loaded.mesh->settings(), s);
  // And it answers queries the same way.
  NavPath a, b;
  // The two ends lie on opposite sides of the box, so the route has to bend round it. Corners are
  // compared exactly, since equal tile data must give equal results.
  ASSERT_TRUE(built->FindPath({-5, 0, -5}, {5, 0, 5}, a));
  ASSERT_TRUE(loaded.mesh->FindPath({-5, 0, -5}, {5, 0, 5}, b));
  ASSERT_EQ(a.cornerCount, b.cornerCount);
  for (int i = 0; i < a.cornerCount; ++i) EXPECT_EQ(a.corners[i], b.corners[i]) << i;
}

TEST(NavMeshFile, TheKeyFollowsTheGeometryAndTheSettings) {
  const NavGeometry g = GroundWithBox();
  const uint64_t key = NavMeshFile::Key(g, {});
  // A second geometry with the same content gives the same key, so the key cannot depend on
  // addresses or on the object itself.
  EXPECT_EQ(NavMeshFile::Key(GroundWithBox(), {}), key);
  NavGeometry moved;
  AddGround(moved, 20);
  // Half a metre of shift in a single box is enough to make a baked file stale.
  moved.AddObstacleBox(NavBox{{0.5f, 1, 0}, {1, 1, 1}});
  EXPECT_NE(NavMeshFile::Key(moved, {}), key);
  NavGeometry bigger;
  AddGround(bigger, 22);
  bigger.AddObstacleBox(NavBox{{0, 1, 0}, {1, 1, 1}});
  EXPECT_NE(NavMeshFile::Key(bigger, {}), key);
  NavBuildSettings wide;
  wide.agentRadius = 0.6f;
  EXPECT_NE(NavMeshFile::Key(g, wide), key);
  NavBuildSettings coarse;
  // Settings that do not describe the agent count too, because they also change the mesh that
  // comes out.
  coarse.minRegionCells = 9;
  EXPECT_NE(NavMeshFile::Key(g, coarse), key);
}

TEST(NavMeshFile, FilesThatDoNotBelongAreRefused) {
  const NavGeometry g = GroundWithBox();
  const uint64_t key = NavMeshFile::Key(g, {});
  const fs::path dir = TempDir("refused");
  std::string error;
  ASSERT_TRUE(NavMeshFile::Save(*Build(g), key, dir / "good.navmesh", error)) << error;
  // The good file is read back as raw bytes, and the damaged ones below are made from it, so each
  // differs from a valid file only by its own damage.
  std::ifstream in(dir / "good.navmesh", std::ios::binary);
  const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Returns the path so that the table below can create its files in place. The temporary stream
  // closes at the end of its statement, so the bytes are on file before Load opens it.
  auto write = [&dir](const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return dir / name;
  };
  std::string otherMagic = good;
  otherMagic[0] = 'X';
  struct Case {
    const char* what;
    fs::path file;
    uint64_t key;
    NavMeshFile::Status status;
  };
  // Three outcomes are kept apart: Missing when there is no file, Stale when an intact file
  // carries another key, and Broken when the content cannot be read as a mesh. The stale case uses
  // the good file and changes only the expected key.
  const Case cases[] = {
      {"no file", dir / "none.navmesh", key, NavMeshFile::Status::Missing},
      {"baked from other data", dir / "good.navmesh", key + 1, NavMeshFile::Status::Stale},
      {"cut short", write("short.navmesh", good.substr(0, good.size() - 10)), key, NavMeshFile::Status::Broken},
      {"only part of the header", write("tiny.navmesh", good.substr(0, 12)), key, NavMeshFile::Status::Broken},
      {"not a mesh file", write("other.navmesh", otherMagic), key, NavMeshFile::Status::Broken},
      {"empty", write("empty.navmesh", ""), key, NavMeshFile::Status::Broken},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavMeshFile::LoadResult r = NavMeshFile::Load(c.file, c.key, {});
    EXPECT_EQ(r.status, c.status);
    // A refused file never yields a mesh, whatever the reason, and the error names the file
    // concerned.
    EXPECT_EQ(r.mesh, nullptr);
    EXPECT_NE(r.error.find(c.file.filename().string()), std::string::npos) << r.error;
  }
}

// The surface of a layout loads its baked file instead of building, and builds (saying so once) when
// the file no longer matches the layout.
TEST_F(NavSceneTest, ALayoutLoadsItsBakedMeshAndBuildsWhenTheFileIsStale) {
  const fs::path content = TempDir("content");
  // The content directory is global. The destructor puts it back even when a failed ASSERT leaves
  // the test early, and the old value is read on construction, so this must stand before
  // SetContentDir.
  struct RestoreContent {
    std::string before = Resources::ContentDir();
    ~RestoreContent() { Resources::SetContentDir(before); }
  } restore;
  Resources::SetContentDir(content.string());

  NavMeshSurface* surface = MakeLevel("test/baked");
  NavGeometry g;
  // No frame has run since MakeLevel, so the surface has not built yet and the file can still be
  // put in place. Geometry and settings come from the surface itself, which makes the key match
  // the one it will look for.
  surface->CollectGeometry(g);
  auto built = Build(g, surface->Settings());
  ASSERT_TRUE(built);
  std::string error;
  ASSERT_TRUE(NavMeshFile::Save(*built, NavMeshFile::Key(g, surface->Settings()),
                                content / "Resources" / "NavMeshes" / "test" / "baked.navmesh", error))
      << error;
  EXPECT_EQ(NavMeshFile::PathFor("test/baked"), content / "Resources" / "NavMeshes" / "test" / "baked.navmesh");

  // The shared cache lives across tests, so only the difference from this count means anything.
  const int builds = NavMeshCache::Shared().buildCount();
  Frames(1);
  ASSERT_TRUE(surface->navMesh()) << surface->lastError();
  EXPECT_EQ(NavMeshCache::Shared().buildCount(), builds) << "loaded, not built";
  EXPECT_EQ(std::memcmp(Tile(*surface->navMesh()).data, Tile(*built).data, static_cast<size_t>(Tile(*built).dataSize)),
            0);
  EXPECT_EQ(NavSystem::Get()->mesh(), surface->navMesh());
  EXPECT_TRUE(logged.empty()) << logged[0];

  // The crate moves: the file is stale, the layout is built with Recast, and that is said once.
  GameObject::Destroy(&surface->gameObject());
  Frames(1);
  // Without this the name could be answered from memory and the stale file would not be looked at.
  NavMeshCache::Shared().Clear();
  // The first run finds the stale file, reports it and builds. The second finds that mesh in the
  // cache, so two runs add one build and one log entry.
  for (int run = 0; run < 2; ++run) {
    NavMeshSurface* moved = MakeLevel("test/baked");
    // Moved before the first frame, so the geometry the surface collects already has the crate at
    // x = 3.
    moved->transform().Find("Crate")->SetPosition({3, 1, 0});
    Frames(1);
    ASSERT_TRUE(moved->navMesh()) << moved->lastError();
    NavHit hit;
    EXPECT_FALSE(moved->navMesh()->SamplePosition({3, 0, 0}, 0.5f, hit)) << "the crate's new place is cut out";
    EXPECT_TRUE(moved->navMesh()->SamplePosition({0, 0, 0}, 0.2f, hit)) << "its old place is floor";
    GameObject::Destroy(&moved->gameObject());
    Frames(1);
  }
  EXPECT_EQ(NavMeshCache::Shared().buildCount(), builds + 1);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("NavMeshSurface at Level: "), std::string::npos) << logged[0];
  EXPECT_NE(logged[0].find("baked from other level data or settings; building it with Recast"), std::string::npos)
      << logged[0];
}
