#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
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

class SettingsStoreTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  fs::path file() const { return dir.path() / "settings.db"; }
  std::unique_ptr<SettingsStore> Open() { return SettingsStore::Open(dir.path()); }
};

TEST_F(SettingsStoreTest, ValuesSurviveCloseAndReopen) {
  {
    auto store = Open();
    ASSERT_TRUE(store->persistent());
    store->SetInt("Wallet", 1250);
    store->SetFloat("Reload_Speed", 2.25f);
    store->SetString("name", "Marksman");
    store->SetInt("currentLevel", 3);
    store->SetInt("currentLevel", 4);  // the last write wins
  }
  auto store = Open();
  EXPECT_EQ(store->GetInt("Wallet", 0), 1250);
  EXPECT_FLOAT_EQ(store->GetFloat("Reload_Speed", 0), 2.25f);
  EXPECT_EQ(store->GetString("name", ""), "Marksman");
  EXPECT_EQ(store->GetInt("currentLevel", 1), 4);
  EXPECT_FALSE(store->damagedCopy().has_value());
}

TEST_F(SettingsStoreTest, MissingKeysGiveTheDefault) {
  auto store = Open();
  EXPECT_FALSE(store->HasKey("Wallet"));
  EXPECT_EQ(store->GetInt("Wallet", 7), 7);
  EXPECT_FLOAT_EQ(store->GetFloat("Gun_Fiil", 0.5f), 0.5f);
  EXPECT_EQ(store->GetString("name", "none"), "none");
}

// Reading a key with another kind than it was stored with converts when nothing changes in the conversion,
// and gives the caller's default otherwise, before and after a reopen; storing it again with a new kind
// replaces the kind, and a value the new one does not keep goes to prefs_aside first.
TEST_F(SettingsStoreTest, AKeyReadAsAnotherKindConvertsOnlyWhenExact) {
  auto store = Open();
  store->SetInt("i", 5);
  store->SetInt("big", 16777217);  // no float holds it
  store->SetFloat("f", 1.5f);
  store->SetFloat("whole", 3.0f);
  store->SetString("s", "12");
  store->SetString("word", "Marksman");
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "same run" : "after reopen");
    EXPECT_FLOAT_EQ(store->GetFloat("i", -1), 5.0f);
    EXPECT_EQ(store->GetString("i", "d"), "5");
    EXPECT_FLOAT_EQ(store->GetFloat("big", -1), -1);
    EXPECT_EQ(store->GetInt("f", -1), -1);
    EXPECT_EQ(store->GetString("f", "d"), "1.5");
    EXPECT_EQ(store->GetInt("whole", -1), 3);
    EXPECT_EQ(store->GetInt("s", -1), 12);
    EXPECT_FLOAT_EQ(store->GetFloat("s", -1), 12.0f);
    EXPECT_EQ(store->GetInt("word", -1), -1);
    EXPECT_TRUE(store->HasKey("i") && store->HasKey("f") && store->HasKey("s"));
    store.reset();
    store = Open();
  }
  store->SetFloat("i", 3.0f);  // 5 reads back exactly as a float: nothing is kept aside
  store->SetInt("word", 1);    // "Marksman" is no int: it is kept aside
  store.reset();
  store = Open();
  EXPECT_FLOAT_EQ(store->GetFloat("i", -1), 3.0f);
  EXPECT_EQ(store->GetInt("word", -1), 1);
  EXPECT_EQ(RawRows(file(), "SELECT key, kind, value FROM prefs_aside"),
            std::vector<std::string>{"word|string|Marksman"});
}

// Counters stop at the ends of int instead of wrapping round.
TEST_F(SettingsStoreTest, CountersStopAtTheLargestInt) {
  auto store = Open();
  EXPECT_EQ(store->AddInt("currentLevel", 1, 1), 2);
  store->SetInt("currentLevel", 2147483646);
  EXPECT_EQ(store->AddInt("currentLevel", 1, 1), 2147483647);
  EXPECT_EQ(store->AddInt("currentLevel", 1, 1), 2147483647);
  store->SetInt("low", -2147483647 - 1);
  EXPECT_EQ(store->AddInt("low", -5), -2147483647 - 1);
  store.reset();
  EXPECT_EQ(Open()->GetInt("currentLevel", 0), 2147483647);
}

TEST_F(SettingsStoreTest, DeletedKeysStayDeleted) {
  auto store = Open();
  store->SetInt("a", 1);
  store->SetInt("b", 2);
  store->DeleteKey("a");
  store->DeleteKey("never-set");
  EXPECT_FALSE(store->HasKey("a"));
  store.reset();
  store = Open();
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_EQ(store->GetInt("a", -1), -1);
  EXPECT_EQ(store->GetInt("b", -1), 2);
}

// Keys and values go in as parameters: quotes, SQL, empty and non-ASCII text are plain data.
TEST_F(SettingsStoreTest, AwkwardKeysAndValuesArePlainData) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"it's", "O'Brien"},
      {"x'); DROP TABLE prefs; --", "'; DELETE FROM prefs; --"},
      {"", "empty key"},
      {"sceneİndex", "onDamageIndıcatorActive"},
      {std::string("nul\0inside", 10), std::string("a\0b", 3)},
  };
  {
    auto store = Open();
    for (const auto& [k, v] : cases) store->SetString(k, v);
    store->SetInt("big", 2147483647);
    store->SetInt("small", -2147483647 - 1);
  }
  auto store = Open();
  for (const auto& [k, v] : cases) EXPECT_EQ(store->GetString(k, "?"), v) << k;
  EXPECT_EQ(store->GetInt("big", 0), 2147483647);
  EXPECT_EQ(store->GetInt("small", 0), -2147483647 - 1);
  EXPECT_EQ(RawRows(file(), "SELECT count(*) FROM prefs").at(0), std::to_string(cases.size() + 2));
}

// The file is what the data folder's documentation says: one table, kinds spelt out, a WAL journal.
TEST_F(SettingsStoreTest, TheFileHoldsOnePrefsTableInWalMode) {
  {
    auto store = Open();
    store->SetInt("last_scene", 2);
    store->SetFloat("Reload_Speed", 2.5f);
    store->SetString("s", "text");
  }
  EXPECT_EQ(RawRows(file(), "SELECT key, kind, value FROM prefs ORDER BY key"),
            (std::vector<std::string>{"Reload_Speed|float|2.5", "last_scene|int|2", "s|string|text"}));
  EXPECT_EQ(RawRows(file(), "SELECT typeof(value) FROM prefs WHERE key = 'last_scene'").at(0), "integer");
  EXPECT_EQ(RawRows(file(), "PRAGMA journal_mode").at(0), "wal");
  EXPECT_EQ(RawRows(file(), "SELECT name FROM sqlite_schema WHERE type = 'table'"), std::vector<std::string>{"prefs"});
}

// Rows written by hand: a value whose text or number is exactly of its kind reads as that value; one that
// is not reads as missing (reported once), without harming the rest, and a new value keeps it aside.
TEST_F(SettingsStoreTest, RowsThatDoNotFitTheirKindAreConvertedOrKeptAside) {
  RawSql(file(),
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value);"
         "INSERT INTO prefs VALUES('a', 'int', 'abc'), ('b', 'bool', 1), ('c', 'int', 99999999999),"
         " ('d', 'string', NULL), ('e', 'float', 7), ('ok', 'int', 3), ('environmentLevel', 'int', '3'),"
         " ('g', 'int', 4.0), ('h', 'int', 4.5), ('m', 'float', '2.25');");
  std::vector<std::string> logged;
  Log::SetSink([&](LogLevel, std::string_view msg) { logged.emplace_back(msg); });
  auto store = Open();
  EXPECT_FALSE(store->damagedCopy().has_value());
  EXPECT_EQ(store->GetInt("a", -1), -1);
  EXPECT_EQ(store->GetInt("a", -1), -1);
  EXPECT_EQ(store->GetInt("b", -1), -1);
  EXPECT_EQ(store->GetInt("c", -1), -1);
  EXPECT_EQ(store->GetString("d", "def"), "def");
  EXPECT_FLOAT_EQ(store->GetFloat("e", -1), 7.0f);
  EXPECT_EQ(store->GetInt("ok", -1), 3);
  EXPECT_EQ(store->GetInt("environmentLevel", 2), 3);
  EXPECT_EQ(store->GetInt("g", -1), 4);
  EXPECT_EQ(store->GetInt("h", -1), -1);
  EXPECT_FLOAT_EQ(store->GetFloat("m", -1), 2.25f);
  EXPECT_EQ(logged.size(), 5u);  // a, b, c, d, h: once each
  EXPECT_NE(logged.at(0).find("'abc'"), std::string::npos) << logged.at(0);
  store->SetInt("a", 4);  // a good value replaces the bad row, which is kept
  store->SetInt("ok", 5);
  store.reset();
  Log::SetSink(nullptr);
  EXPECT_EQ(Open()->GetInt("a", -1), 4);
  EXPECT_EQ(RawRows(file(), "SELECT key, kind, value FROM prefs_aside"), std::vector<std::string>{"a|int|abc"});
}

// A file SQLite calls damaged is kept, byte for byte, beside a fresh store that starts from defaults.
TEST_F(SettingsStoreTest, ADamagedFileIsKeptAsideAndTheStoreStartsFromDefaults) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> damage;
  };
  const std::vector<Case> cases = {
      {"not a database", [](const fs::path& f) { WriteBytes(f, "these are not the bytes of a database\n"); }},
      {"truncated",
       [](const fs::path& f) {
         RawSql(f,
                "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value);"
                "CREATE TABLE pad(v); INSERT INTO pad VALUES(randomblob(20000));");
         std::string bytes = ReadBytes(f);
         WriteBytes(f, bytes.substr(0, bytes.size() / 2));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir here;
    fs::path f = here.path() / "settings.db";
    c.damage(f);
    std::string before = ReadBytes(f);

    std::vector<std::string> logged;
    Log::SetSink([&](LogLevel, std::string_view msg) { logged.emplace_back(msg); });
    auto store = SettingsStore::Open(here.path());
    ASSERT_TRUE(store->persistent());
    ASSERT_TRUE(store->damagedCopy().has_value());
    ASSERT_EQ(logged.size(), 1u);  // reported once
    EXPECT_NE(logged[0].find("settings.db.damaged-1"), std::string::npos) << logged[0];
    EXPECT_EQ(*store->damagedCopy(), here.path() / "settings.db.damaged-1");
    EXPECT_EQ(ReadBytes(*store->damagedCopy()), before);
    EXPECT_EQ(store->GetInt("Wallet", 0), 0);
    store->SetInt("Wallet", 10);
    store.reset();
    auto again = SettingsStore::Open(here.path());
    Log::SetSink(nullptr);
    EXPECT_FALSE(again->damagedCopy().has_value());
    EXPECT_EQ(again->GetInt("Wallet", 0), 10);
    EXPECT_EQ(logged.size(), 1u);  // a sound file reports nothing
  }
}

TEST_F(SettingsStoreTest, ASecondDamagedFileNeverOverwritesTheFirstCopy) {
  WriteBytes(file(), "first damaged file");
  WriteBytes(dir.path() / "settings.db.damaged-2", "an unrelated earlier copy");
  EXPECT_EQ(*Open()->damagedCopy(), dir.path() / "settings.db.damaged-1");
  WriteBytes(file(), "second damaged file");
  EXPECT_EQ(*Open()->damagedCopy(), dir.path() / "settings.db.damaged-3");
  EXPECT_EQ(ReadBytes(dir.path() / "settings.db.damaged-1"), "first damaged file");
  EXPECT_EQ(ReadBytes(dir.path() / "settings.db.damaged-2"), "an unrelated earlier copy");
  EXPECT_EQ(ReadBytes(dir.path() / "settings.db.damaged-3"), "second damaged file");
}

// No usable folder at all: the game goes on with values for this run only.
TEST_F(SettingsStoreTest, WithoutAUsableFolderTheStoreWorksInMemory) {
  WriteBytes(dir.path() / "plain-file", "x");
  auto store = SettingsStore::Open(dir.path() / "plain-file" / "data");
  EXPECT_FALSE(store->persistent());
  store->SetInt("Wallet", 3);
  EXPECT_EQ(store->GetInt("Wallet", 0), 3);
  store->DeleteKey("Wallet");
  EXPECT_FALSE(store->HasKey("Wallet"));
}

TEST_F(SettingsStoreTest, TheDataFolderIsCreatedWhenMissing) {
  fs::path nested = dir.path() / "a" / "b";
  SettingsStore::Open(nested)->SetInt("k", 1);
  EXPECT_TRUE(fs::exists(nested / "settings.db"));
  EXPECT_EQ(SettingsStore::Open(nested)->GetInt("k", 0), 1);
}

// A process killed outright loses no value whose set had returned. The child acknowledges every set
// through a pipe once it has returned; the parent kills it in the middle of its writes.
TEST_F(SettingsStoreTest, AKilledProcessLosesNoValueWhoseSetReturned) {
  constexpr int kValues = 400;
  constexpr int kKillAfter = 150;
  int ack[2];
  ASSERT_EQ(pipe(ack), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ack[0]);
    auto store = SettingsStore::Open(dir.path());
    for (int i = 0;; ++i) {  // never returns: it is killed
      std::string key = "key" + std::to_string(i);
      if (i % 3 == 0) store->SetInt(key, i);
      if (i % 3 == 1) store->SetFloat(key, i + 0.5f);
      if (i % 3 == 2) store->SetString(key, "v" + std::to_string(i));
      if (write(ack[1], &i, sizeof i) != sizeof i) _exit(3);
      if (i + 1 == kValues) pause();
    }
  }
  close(ack[1]);
  int acknowledged = -1, i = 0;
  while (acknowledged + 1 < kKillAfter && read(ack[0], &i, sizeof i) == sizeof i) acknowledged = i;
  kill(child, SIGKILL);
  while (read(ack[0], &i, sizeof i) == sizeof i) acknowledged = i;  // acks sent before the kill landed
  close(ack[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  ASSERT_GE(acknowledged, kKillAfter - 1);

  auto store = Open();
  EXPECT_FALSE(store->damagedCopy().has_value());
  for (int k = 0; k <= acknowledged; ++k) {
    std::string key = "key" + std::to_string(k);
    if (k % 3 == 0) {
      ASSERT_EQ(store->GetInt(key, -1), k) << key;
    }
    if (k % 3 == 1) {
      ASSERT_FLOAT_EQ(store->GetFloat(key, -1), k + 0.5f) << key;
    }
    if (k % 3 == 2) {
      ASSERT_EQ(store->GetString(key, ""), "v" + std::to_string(k)) << key;
    }
  }
}

}  // namespace
}  // namespace engine
