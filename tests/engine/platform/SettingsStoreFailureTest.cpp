// The settings store under failures that pass: a file that is not ours, a read-only file or folder, a full
// disk, another process holding the lock. None of them may cost the player a value.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "tests/engine/platform/SettingsFiles.h"
#include "tests/engine/platform/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::RawRows;
using test::RawSql;
using test::ReadBytes;
using test::WriteBytes;

constexpr uid_t kNobody = 65534;

// Collects what the store reports.
struct Reports {
  std::vector<std::string> lines;
  Reports() {
    Log::SetSink([this](LogLevel level, std::string_view msg) {
      if (level == LogLevel::Error) lines.emplace_back(msg);
    });
  }
  ~Reports() { Log::SetSink(nullptr); }
};

bool NoDamagedCopies(const fs::path& dir) {
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".damaged-") != std::string::npos) return false;
  return true;
}

// Runs `check` as an unprivileged user when the tests run as root (root reads and writes everything, so a
// permission would prove nothing); its exit status is the result, 0 for success.
int AsUnprivileged(const std::vector<fs::path>& owned, const std::function<int()>& check) {
  if (geteuid() != 0) return check();
  for (const fs::path& p : owned)
    if (chown(p.c_str(), kNobody, kNobody) != 0) return 100;
  pid_t child = fork();
  if (child < 0) return 101;
  if (child == 0) {
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(102);
    _exit(check());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 103;
}

class SettingsStoreFailureTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  fs::path file() const { return dir.path() / "settings.db"; }
};

// A file that is not damaged but not ours to use (someone else's tables, other columns, a folder) stays
// exactly where and as it is; the run goes on in memory and says so once.
TEST_F(SettingsStoreFailureTest, AFileThatIsNotDamagedIsNeverMovedAside) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  const std::vector<Case> cases = {
      {"wrong prefs columns", [](const fs::path& f) { RawSql(f, "CREATE TABLE prefs(name TEXT, amount INTEGER)"); }},
      {"someone else's tables", [](const fs::path& f) { RawSql(f, "CREATE TABLE scores(v INTEGER)"); }},
      {"a folder in its place", [](const fs::path& f) { fs::create_directory(f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir here;
    fs::path f = here.path() / "settings.db";
    c.make(f);
    bool folder = fs::is_directory(f);
    std::string before = folder ? "" : ReadBytes(f);
    Reports reports;
    {
      auto store = SettingsStore::Open(here.path());
      EXPECT_FALSE(store->persistent());
      EXPECT_FALSE(store->damagedCopy().has_value());
      store->SetInt("Wallet", 10);
      store->SetInt("Wallet", 11);
      EXPECT_EQ(store->GetInt("Wallet", 0), 11);
      EXPECT_TRUE(store->unwritten());
    }
    ASSERT_EQ(reports.lines.size(), 1u);
    EXPECT_NE(reports.lines[0].find("cannot be written now"), std::string::npos) << reports.lines[0];
    EXPECT_EQ(fs::is_directory(f), folder);
    if (!folder) {
      EXPECT_EQ(ReadBytes(f), before);
    }
    EXPECT_TRUE(NoDamagedCopies(here.path()));
  }
}

// A read-only file keeps being read; changes live in memory, and are written once the file may be written.
TEST_F(SettingsStoreFailureTest, AReadOnlyFileKeepsBeingReadAndTakesTheChangesWhenItCan) {
  SettingsStore::Open(dir.path())->SetInt("Wallet", 5);
  fs::permissions(file(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  std::string before = ReadBytes(file());
  int result = AsUnprivileged({dir.path(), file()}, [&]() -> int {
    {
      auto store = SettingsStore::Open(dir.path());
      if (store->damagedCopy()) return 1;
      if (store->GetInt("Wallet", 0) != 5) return 2;
      store->SetInt("Wallet", 6);
      if (store->GetInt("Wallet", 0) != 6 || !store->unwritten()) return 3;
      if (ReadBytes(file()) != before) return 4;
      fs::permissions(file(), fs::perms::owner_write, fs::perm_options::add);
      if (!store->Flush()) return 5;
    }
    if (SettingsStore::Open(dir.path())->GetInt("Wallet", 0) != 6) return 6;
    return NoDamagedCopies(dir.path()) ? 0 : 7;
  });
  EXPECT_EQ(result, 0) << "1: moved aside, 2: not read, 3: not held, 4: file changed, 5: not flushed, "
                          "6: not written, 7: a damaged copy";
}

// A folder we may not write cannot hold the journal's index, but the values in a readable file still count.
TEST_F(SettingsStoreFailureTest, AReadOnlyFolderDoesNotHideTheValues) {
  {
    auto store = SettingsStore::Open(dir.path());
    store->SetInt("currentLevel", 7);
    store->SetString("name", "Marksman");
  }
  ASSERT_FALSE(fs::exists(dir.path() / "settings.db-wal"));  // closing checkpointed the journal
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
  int result = AsUnprivileged({dir.path(), file()}, [&]() -> int {
    auto store = SettingsStore::Open(dir.path());
    if (store->damagedCopy()) return 1;
    if (store->GetInt("currentLevel", 1) != 7 || store->GetString("name") != "Marksman") return 2;
    store->SetInt("currentLevel", 8);
    return store->GetInt("currentLevel", 1) == 8 ? 0 : 3;
  });
  fs::permissions(dir.path(), fs::perms::owner_all);
  EXPECT_EQ(result, 0) << "1: moved aside, 2: values hidden, 3: change not held";
}

// A real full file system: a small tmpfs of our own (mounting needs root; elsewhere the test is skipped).
class FullDisk : public SettingsStoreFailureTest {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
    if (mount("farshot-full", dir.path().c_str(), "tmpfs", 0, "size=1m") != 0)
      GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) umount2(dir.path().c_str(), MNT_DETACH);
  }
  // Fills the file system to the last byte.
  void Fill() {
    std::FILE* f = std::fopen((dir.path() / "filler").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::setvbuf(f, nullptr, _IONBF, 0);
    static const char block[4096] = {};
    while (std::fwrite(block, 1, sizeof block, f) == sizeof block) {
    }
    while (std::fwrite(block, 1, 1, f) == 1) {
    }
    std::fclose(f);
  }
  void Unfill() { fs::remove(dir.path() / "filler"); }
  bool mounted_ = false;
};

TEST_F(FullDisk, ValuesAreKeptInMemoryAndWrittenWhenThereIsRoomAgain) {
  Reports reports;
  {
    auto store = SettingsStore::Open(dir.path());
    ASSERT_TRUE(store->persistent());
    store->SetInt("Wallet", 100);
    Fill();
    // Enough writes to need new pages of the journal.
    for (int i = 0; i < 10; ++i) store->SetString("level" + std::to_string(i), std::string(500, 'x'));
    store->SetInt("Wallet", 250);
    EXPECT_TRUE(store->unwritten());
    EXPECT_EQ(store->GetInt("Wallet", 0), 250);
    EXPECT_EQ(store->GetString("level9"), std::string(500, 'x'));
    EXPECT_EQ(reports.lines.size(), 1u);  // reported once, not once a write
    EXPECT_FALSE(store->Flush());         // still no room
    Unfill();
    store->SetInt("Headshot_Wallet", 3);  // the next write takes every held value with it
    EXPECT_FALSE(store->unwritten());
  }
  auto store = SettingsStore::Open(dir.path());
  EXPECT_FALSE(store->damagedCopy().has_value());
  EXPECT_EQ(store->GetInt("Wallet", 0), 250);
  EXPECT_EQ(store->GetString("level9"), std::string(500, 'x'));
  EXPECT_EQ(store->GetInt("Headshot_Wallet", 0), 3);
  EXPECT_TRUE(NoDamagedCopies(dir.path()));
}

// Opening on a full disk: the file is read, never moved aside, and written when there is room.
TEST_F(FullDisk, AStoreOpenedOnAFullDiskReadsItsValues) {
  SettingsStore::Open(dir.path())->SetInt("currentLevel", 12);
  Fill();
  {
    auto store = SettingsStore::Open(dir.path());
    EXPECT_FALSE(store->damagedCopy().has_value());
    EXPECT_EQ(store->GetInt("currentLevel", 1), 12);
    store->AddInt("currentLevel", 1, 1);
    Unfill();
    EXPECT_TRUE(store->Flush());
  }
  EXPECT_EQ(SettingsStore::Open(dir.path())->GetInt("currentLevel", 1), 13);
}

// Another process holds the file's write lock (as a second copy of the game, or a backup tool, would).
// `hold` tells how it lets go: after a time of its own, or when told through the pipe.
class LockHeld : public SettingsStoreFailureTest {
 protected:
  void SetUp() override {
    SettingsStore::Open(dir.path())->SetInt("Wallet", 1);
    ASSERT_EQ(pipe(locked_), 0);
    ASSERT_EQ(pipe(release_), 0);
  }
  // The other process takes the lock, writes a row of its own inside the transaction, and holds it.
  void Hold(int releaseAfterMs) {
    child_ = fork();
    ASSERT_GE(child_, 0);
    if (child_ == 0) {
      sqlite3* db = nullptr;
      if (sqlite3_open(file().c_str(), &db) != SQLITE_OK) _exit(1);
      if (sqlite3_exec(db, "BEGIN EXCLUSIVE; INSERT OR REPLACE INTO prefs VALUES('other', 'int', 42);", nullptr,
                       nullptr, nullptr) != SQLITE_OK)
        _exit(2);
      char c = 'L';
      if (write(locked_[1], &c, 1) != 1) _exit(3);
      if (releaseAfterMs > 0)
        usleep(static_cast<useconds_t>(releaseAfterMs) * 1000);
      else if (read(release_[0], &c, 1) != 1)
        _exit(4);
      if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) _exit(5);
      sqlite3_close(db);
      _exit(0);
    }
    char c;
    ASSERT_EQ(read(locked_[0], &c, 1), 1);
  }
  void Release() {
    char c = 'R';
    ASSERT_EQ(write(release_[1], &c, 1), 1);
  }
  int Join() {
    int status = 0;
    waitpid(child_, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
  }
  int locked_[2] = {-1, -1}, release_[2] = {-1, -1};
  pid_t child_ = -1;
};

// Held for two seconds: the store waits and writes; nothing is moved aside, nothing lost on either side.
TEST_F(LockHeld, ForTwoSecondsTheWriteWaitsForIt) {
  Hold(2000);
  Reports reports;
  {
    auto store = SettingsStore::Open(dir.path());
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->GetInt("Wallet", 0), 1);
    store->SetInt("Wallet", 2);
    EXPECT_FALSE(store->unwritten());
  }
  EXPECT_EQ(Join(), 0);
  EXPECT_TRUE(reports.lines.empty()) << reports.lines.front();
  auto store = SettingsStore::Open(dir.path());
  EXPECT_EQ(store->GetInt("Wallet", 0), 2);
  EXPECT_EQ(store->GetInt("other", 0), 42);
  EXPECT_TRUE(NoDamagedCopies(dir.path()));
}

// Held for longer than the store waits: the value is held in memory and written once the lock is gone.
TEST_F(LockHeld, LongerThanTheWaitTheValueIsWrittenLater) {
  Hold(0);
  Reports reports;
  {
    auto store = SettingsStore::Open(dir.path(), 50);
    EXPECT_EQ(store->GetInt("Wallet", 0), 1);
    store->SetInt("Wallet", 3);
    EXPECT_TRUE(store->unwritten());
    EXPECT_EQ(store->GetInt("Wallet", 0), 3);
    EXPECT_EQ(reports.lines.size(), 1u);
    Release();
    EXPECT_EQ(Join(), 0);
    EXPECT_TRUE(store->Flush());
  }
  auto store = SettingsStore::Open(dir.path());
  EXPECT_EQ(store->GetInt("Wallet", 0), 3);
  EXPECT_EQ(store->GetInt("other", 0), 42);
  EXPECT_TRUE(NoDamagedCopies(dir.path()));
}

}  // namespace
}  // namespace engine
