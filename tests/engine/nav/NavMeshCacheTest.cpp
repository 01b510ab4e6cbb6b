/*
 * Checks when NavMeshCache hands back a mesh it holds and when it builds anew, depending on layout
 * name and build settings. A hit is recognised by the same mesh pointer and an unchanged
 * buildCount, while size tells what was kept. An entry shares its mesh with the callers, so
 * clearing the cache does not end the mesh.
 */
#include <gtest/gtest.h>

#include "NavTestGeometry.h"
#include "engine/nav/NavMeshCache.h"

using namespace engine;
using namespace navtest;

TEST(NavMeshCache, SameLayoutIsBuiltOnce) {
  NavMeshCache cache;
  const NavGeometry g = GroundWithBox();
  NavBuildResult first = cache.GetOrBuild("Levels/Level_1", g, {});
  ASSERT_TRUE(first.ok()) << first.error;
  // Empty geometry cannot be built, so an ok result proves that the held mesh was returned.
  NavBuildResult again = cache.GetOrBuild("Levels/Level_1", NavGeometry{}, {});  // geometry not even read
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again.mesh, first.mesh);
  EXPECT_EQ(cache.buildCount(), 1);
  EXPECT_EQ(cache.Find("Levels/Level_1", {}), first.mesh);

  NavBuildResult other = cache.GetOrBuild("Levels/Level_2", g, {});
  EXPECT_NE(other.mesh, first.mesh);
  EXPECT_EQ(cache.buildCount(), 2);
  EXPECT_EQ(cache.size(), 2);
}

TEST(NavMeshCache, OtherSettingsRebuildTheLayout) {
  NavMeshCache cache;
  const NavGeometry g = GroundWithBox();
  auto a = cache.GetOrBuild("L", g, {}).mesh;
  NavBuildSettings wide;
  wide.agentRadius = 1.0f;
  EXPECT_EQ(cache.Find("L", wide), nullptr);
  auto b = cache.GetOrBuild("L", g, wide).mesh;
  ASSERT_TRUE(b);
  EXPECT_NE(a, b);
  EXPECT_EQ(cache.Find("L", wide), b);
  // A name holds one mesh at a time: building with the wide radius pushed out the default one.
  EXPECT_EQ(cache.Find("L", {}), nullptr);  // replaced
}

TEST(NavMeshCache, FailuresAndUnnamedLayoutsAreNotKept) {
  NavMeshCache cache;
  NavBuildResult bad = cache.GetOrBuild("Broken", NavGeometry{}, {});
  EXPECT_FALSE(bad.ok());
  EXPECT_NE(bad.error.find("\"Broken\""), std::string::npos) << bad.error;
  EXPECT_EQ(cache.size(), 0);

  const NavGeometry g = GroundWithBox();
  EXPECT_TRUE(cache.GetOrBuild("", g, {}).ok());
  EXPECT_TRUE(cache.GetOrBuild("", g, {}).ok());
  // The failed build counts as well: one for the broken layout plus two for the unnamed one, which
  // is built on each request.
  EXPECT_EQ(cache.buildCount(), 3);
  EXPECT_EQ(cache.size(), 0);
}

TEST(NavMeshCache, AMeshOutlivesItsEntry) {
  NavMeshCache cache;
  auto mesh = cache.GetOrBuild("L", GroundWithBox(), {}).mesh;
  cache.Clear();
  NavHit hit;
  EXPECT_TRUE(mesh->SamplePosition({5, 0, 5}, 0.5f, hit));  // still usable by whoever holds it
}
