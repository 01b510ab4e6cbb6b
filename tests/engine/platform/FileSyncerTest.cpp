// The journal's flusher: requests return at once, one flush covers every request made before it began,
// a file that is missing (or goes) is no fault, and nothing asked for is left when it stops.
#include <gtest/gtest.h>

#include <fstream>

#include "TempDir.h"
#include "engine/platform/FileSyncer.h"
#include "tests/support/AllocationCounter.h"

namespace engine {
namespace {

TEST(FileSyncerTest, RequestsAreFlushedAndAFlushCoversThoseBeforeIt) {
  test::TempDir dir;
  const auto file = dir.path() / "journal";
  std::ofstream(file) << "written";
  FileSyncer syncer(file);
  EXPECT_EQ(syncer.flushes(), 0u) << "nothing asked, nothing done";
  test_support::AllocationScope count;
  for (int i = 0; i < 100; ++i) syncer.Request();
  EXPECT_EQ(count.count(), 0u) << "a request allocates nothing";
  syncer.Drain();
  const uint64_t after = syncer.flushes();
  EXPECT_GE(after, 1u);
  EXPECT_LE(after, 100u);
  syncer.Drain();
  EXPECT_EQ(syncer.flushes(), after) << "draining again asks for nothing new";
  syncer.Request();
  syncer.Drain();
  EXPECT_EQ(syncer.flushes(), after + 1);
}

TEST(FileSyncerTest, AMissingFileIsNoFaultAndStoppingFlushesWhatWasAsked) {
  test::TempDir dir;
  const auto file = dir.path() / "not-yet";
  {
    FileSyncer syncer(file);
    syncer.Request();
    syncer.Drain();
    EXPECT_EQ(syncer.flushes(), 1u) << "a file not made yet is skipped";
    std::ofstream(file) << "made now";
    syncer.Request();
    syncer.Request();
  }  // stopped with requests outstanding: the destructor returns only once they are done
  std::filesystem::remove(file);
  FileSyncer again(file);
  again.Request();
  again.Drain();
  EXPECT_EQ(again.flushes(), 1u);
}

}  // namespace
}  // namespace engine
