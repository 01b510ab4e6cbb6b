// The layer file: the shipped one and broken ones.
#include <gtest/gtest.h>

#include "engine/physics/PhysicsLayers.h"

namespace {

using engine::PhysicsLayers;

TEST(PhysicsLayers, ShippedFileNamesTheLayersTheGameUses) {
  PhysicsLayers layers;
  std::string error;
  ASSERT_TRUE(PhysicsLayers::LoadFile(FARSHOT_CONTENT_DIR "/Physics/layers.json", layers, error)) << error;
  // A name the file lacks maps to -1, as "Lava" does below, so 0 or more means the layer exists.
  for (const char* name : {"Default", "Ground", "Agent", "Obstacle", "Ragdoll", "Terrain", "shootCollider"})
    EXPECT_GE(layers.NameToLayer(name), 0) << name;
  EXPECT_EQ(layers.NameToLayer("Default"), 0);
  EXPECT_TRUE(layers.Collides(layers.NameToLayer("Ragdoll"), layers.NameToLayer("Ground")));
  // The same pair is asked both ways round, so a rule stored for one order only would fail here.
  EXPECT_FALSE(layers.Collides(layers.NameToLayer("Ragdoll"), layers.NameToLayer("Agent")));
  EXPECT_FALSE(layers.Collides(layers.NameToLayer("Agent"), layers.NameToLayer("Ragdoll"))) << "symmetric";
  EXPECT_EQ(layers.NameToLayer(""), -1);
  EXPECT_EQ(layers.NameToLayer("Lava"), -1);
  EXPECT_EQ(layers.LayerToName(40), "");
}

// The error text must contain all three strings; the file is relative to the test data folder.
struct BrokenFile {
  const char* file;
  const char* place;
  const char* what;
};
class BrokenLayerFiles : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenLayerFiles, AreRefusedNamingFilePlaceAndExpectation) {
  const BrokenFile c = GetParam();
  PhysicsLayers layers;
  // Slot 3 is named before the load, so a loader that cleared or partly filled the table before
  // failing would lose the name.
  layers.SetName(3, "Kept");
  std::string error;
  const std::string path = std::string(FARSHOT_TEST_DATA_DIR "/") + c.file;
  EXPECT_FALSE(PhysicsLayers::LoadFile(path, layers, error));
  EXPECT_NE(error.find(c.file), std::string::npos) << error;
  EXPECT_NE(error.find(c.place), std::string::npos) << error;
  EXPECT_NE(error.find(c.what), std::string::npos) << error;
  EXPECT_EQ(layers.LayerToName(3), "Kept") << "a failed load changes nothing";
}
INSTANTIATE_TEST_SUITE_P(All, BrokenLayerFiles,
                         ::testing::Values(BrokenFile{"layers_unknown_layer.json", "\"ignoreCollisions\"[0]",
                                                      "unknown layer \"Lava\""},
                                           BrokenFile{"layers_duplicate.json", "\"layers\"[2]", "used twice"},
                                           BrokenFile{"layers_truncated.json", "top level", "valid JSON"},
                                           BrokenFile{"no_such_file.json", "file", "cannot open"}));

TEST(PhysicsLayers, TooManyOrWrongTypedEntriesAreRefused) {
  PhysicsLayers layers;
  std::string error;
  std::string many = "{\"layers\": [";
  // Builds "L0" to "L32", 33 different names and one over the limit. As no name repeats, the
  // duplicate rule cannot be what refuses the list.
  for (int i = 0; i < 33; ++i) many += (i ? ",\"L" : "\"L") + std::to_string(i) + "\"";
  many += "]}";
  EXPECT_FALSE(PhysicsLayers::LoadText(many, "many.json", layers, error));
  EXPECT_NE(error.find("at most 32"), std::string::npos) << error;
  // The number 4 is the second entry, and places count from zero, hence [1] in the message.
  EXPECT_FALSE(PhysicsLayers::LoadText("{\"layers\": [\"Default\", 4]}", "typed.json", layers, error));
  EXPECT_NE(error.find("\"layers\"[1]"), std::string::npos) << error;
  EXPECT_FALSE(PhysicsLayers::LoadText("[]", "array.json", layers, error));
  // "A" is a known layer, so what fails is the inner list holding one name instead of two.
  EXPECT_FALSE(
      PhysicsLayers::LoadText("{\"layers\": [\"A\"], \"ignoreCollisions\": [[\"A\"]]}", "pair.json", layers, error));
  EXPECT_NE(error.find("pair of layer names"), std::string::npos) << error;
}

}  // namespace
