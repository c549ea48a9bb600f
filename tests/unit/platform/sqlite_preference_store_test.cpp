// Behaviour of the SQLite store that the in-memory one has no counterpart
// for: crash safety, damaged files, foreign rows.
#include "platform/sqlite_preference_store.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include <fmt/format.h>

#include "unit/platform/temp_folder.h"

namespace ir::platform {
namespace {

std::filesystem::path WithWal(const std::filesystem::path& p) {
  std::filesystem::path out = p;
  out += "-wal";
  return out;
}

class SqliteStoreFile : public ::testing::Test {
protected:
  SqliteStoreFile() { log_.AddSink(capture_); }

  PreferenceStoreOpenResult Open() { return OpenSqlitePreferenceStore(tmp_.Path(), log_, clock_); }
  std::filesystem::path StorePath() const { return tmp_.Path() / kPreferenceFileName; }

  // Runs SQL on the store's file through a connection of its own.
  void Exec(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(StorePath().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
  }

  testing::TempFolder tmp_;
  Logger log_;
  std::shared_ptr<CaptureSink> capture_ = std::make_shared<CaptureSink>();
  FakeWallClock clock_{FromDateTime({2026, 12, 31, 23, 59, 58}, 0), 0};
};

// A child process writes values and reports each one to the parent only
// after SetInt returned; the parent kills it with SIGKILL at a varying
// moment and then must find every reported value in the file.
TEST_F(SqliteStoreFile, KilledWriterLosesNothingItReported) {
  for (int round = 0; round < 20; ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      Logger childLog;
      FakeWallClock childClock;
      auto opened = OpenSqlitePreferenceStore(tmp_.Path(), childLog, childClock);
      if (!opened.store) ::_exit(2);
      for (int32_t i = 0; i < 1000000; ++i) {
        const std::string key = fmt::format("r{}k{}", round, i);
        if (i % 2 == 0) {
          opened.store->SetInt(key, i);
        } else {
          opened.store->SetString(key, fmt::format("value {}", i));
        }
        if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(3);
      }
      ::_exit(0);
    }
    ::close(fds[1]);
    const int32_t killAfter = 5 + round * 7;
    std::vector<int32_t> reported;
    int32_t value = 0;
    while (::read(fds[0], &value, sizeof value) == sizeof value) {
      reported.push_back(value);
      if (static_cast<int32_t>(reported.size()) == killAfter) ::kill(pid, SIGKILL);
    }
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round << " status " << status;
    ASSERT_GE(static_cast<int32_t>(reported.size()), killAfter);

    auto opened = Open();
    ASSERT_TRUE(opened.store) << opened.error;
    ASSERT_FALSE(opened.replaced);
    ASSERT_EQ(opened.store->QuickCheck(), "ok");
    for (int32_t i : reported) {
      const std::string key = fmt::format("r{}k{}", round, i);
      if (i % 2 == 0) {
        ASSERT_EQ(opened.store->GetInt(key, -1), i) << key;
      } else {
        ASSERT_EQ(opened.store->GetString(key), fmt::format("value {}", i)) << key;
      }
    }
  }
  EXPECT_TRUE(capture_->Lines().empty());
}

TEST_F(SqliteStoreFile, TableOfAnotherShapeIsMovedAside) {
  Exec("CREATE TABLE preferences(k TEXT, v); INSERT INTO preferences VALUES('KESTRELST', 5);");
  auto opened = Open();
  ASSERT_TRUE(opened.store) << opened.error;
  EXPECT_TRUE(opened.replaced);
  EXPECT_EQ(opened.movedTo, tmp_.Path() / "preferences.db.corrupt-20261231-235958");
  EXPECT_TRUE(capture_->Contains("columns (k, v)"));
  EXPECT_EQ(opened.store->Size(), 0u);

  // The old file is intact under its new name.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(opened.movedTo.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT v FROM preferences WHERE k = 'KESTRELST'", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(stmt, 0), 5);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

TEST_F(SqliteStoreFile, DamagedPagesFailQuickCheckAndAreMovedAside) {
  {
    auto opened = Open();
    ASSERT_TRUE(opened.store);
    for (int i = 0; i < 400; ++i) opened.store->SetString(fmt::format("key{}", i), std::string(200, 'v'));
    opened.store->Flush();
  }
  // Overwrite the middle of the file (past the header page) with noise.
  const auto size = std::filesystem::file_size(StorePath());
  ASSERT_GT(size, 8192u);
  {
    std::fstream f(StorePath(), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(size / 2));
    for (int i = 0; i < 4096; ++i) f.put(static_cast<char>((i * 131) & 0xff));
  }
  auto opened = Open();
  ASSERT_TRUE(opened.store) << opened.error;
  EXPECT_TRUE(opened.replaced);
  EXPECT_TRUE(std::filesystem::exists(opened.movedTo));
  EXPECT_EQ(std::filesystem::file_size(opened.movedTo), size);
  EXPECT_TRUE(capture_->Contains("is unusable"));
}

TEST_F(SqliteStoreFile, RowsWithMismatchedTypesAreSkippedAndKept) {
  {
    auto opened = Open();
    ASSERT_TRUE(opened.store);
    opened.store->SetInt("good", 3);
  }
  Exec(
      "INSERT INTO preferences VALUES('textInInt', 'int', 'abc'), ('huge', 'int', 9000000000),"
      " ('odd', 'bool', 1)");
  auto opened = Open();
  ASSERT_TRUE(opened.store);
  EXPECT_FALSE(opened.replaced);
  EXPECT_EQ(opened.store->GetInt("good"), 3);
  EXPECT_FALSE(opened.store->HasKey("textInInt"));
  EXPECT_FALSE(opened.store->HasKey("huge"));
  EXPECT_FALSE(opened.store->HasKey("odd"));
  EXPECT_TRUE(capture_->Contains("\"textInInt\""));
  EXPECT_TRUE(capture_->Contains("\"odd\""));
  opened.store.reset();
  // Still in the file.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(StorePath().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM preferences", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(stmt, 0), 4);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

TEST_F(SqliteStoreFile, KeysAreBoundNotSpliced) {
  auto opened = Open();
  ASSERT_TRUE(opened.store);
  const std::string nasty = "x'); DROP TABLE preferences; --";
  opened.store->SetString(nasty, "it's");
  opened.store->DeleteKey("'");
  opened.store.reset();
  auto again = Open();
  ASSERT_TRUE(again.store);
  EXPECT_EQ(again.store->GetString(nasty), "it's");
}

TEST_F(SqliteStoreFile, FolderThatCannotBeCreatedIsAnErrorAndNothingIsMoved) {
  std::ofstream(tmp_.Path() / "blocker") << "x";
  auto opened = OpenSqlitePreferenceStore(tmp_.Path() / "blocker" / "data", log_, clock_);
  EXPECT_FALSE(opened.store);
  EXPECT_FALSE(opened.replaced);
  EXPECT_NE(opened.error.find("blocker"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(tmp_.Path() / "blocker"));
}

// The whole file as bytes, to show that something was left untouched.
std::string StoreFileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A batch lands whole: killed just before its second statement, the child
// leaves the pair as it was before the batch, never half of it.
TEST_F(SqliteStoreFile, BatchKilledHalfwayLeavesTheOldPair) {
  {
    auto opened = Open();
    ASSERT_TRUE(opened.store);
    opened.store->SetInt("score", 40);
    opened.store->SetString("score_E", "sealed 40");
  }
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    Logger childLog;
    FakeWallClock childClock;
    auto opened = OpenSqlitePreferenceStore(tmp_.Path(), childLog, childClock);
    if (!opened.store) ::_exit(2);
    opened.store->SetWriteGate([](int n, std::string_view) {
      if (n == 2) ::raise(SIGKILL);
      return true;
    });
    {
      PreferenceBatch batch(*opened.store);
      opened.store->SetInt("score", 57);
      opened.store->SetString("score_E", "sealed 57");
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  auto opened = Open();
  ASSERT_TRUE(opened.store) << opened.error;
  EXPECT_EQ(opened.store->GetInt("score"), 40);
  EXPECT_EQ(opened.store->GetString("score_E"), "sealed 40");
}

TEST_F(SqliteStoreFile, NestedBatchesWriteOnceAtTheOutermostEnd) {
  auto opened = Open();
  ASSERT_TRUE(opened.store);
  SqlitePreferenceStore& store = *opened.store;
  std::vector<int> statements;
  store.SetWriteGate([&](int n, std::string_view) {
    statements.push_back(n);
    return true;
  });
  {
    PreferenceBatch outer(store);
    store.SetInt("a", 1);
    {
      PreferenceBatch inner(store);
      store.SetInt("b", 2);
      store.Flush();  // held until the batch has landed
    }
    EXPECT_TRUE(statements.empty());
    EXPECT_EQ(store.GetInt("b"), 2);  // reads see the batch at once
    store.SetInt("a", 3);
  }
  EXPECT_EQ(statements.size(), 2u);  // a and b, each once
  opened.store.reset();
  auto again = Open();
  EXPECT_EQ(again.store->GetInt("a"), 3);
  EXPECT_EQ(again.store->GetInt("b"), 2);
}

// Held keys (statistics) reach the file only with another key's
// transaction, a commit point, a flush or the close; a write of the value a
// key already holds touches no file (the observer still hears it).
TEST_F(SqliteStoreFile, HeldKeysWaitForACommitPointAndUnchangedValuesWriteNothing) {
  auto opened = Open();
  ASSERT_TRUE(opened.store);
  SqlitePreferenceStore& store = *opened.store;
  const std::string_view held[] = {"secs", "kills"};
  store.HoldWritesOf(held);
  std::vector<std::string> written;
  store.SetWriteGate([&](int, std::string_view key) {
    written.emplace_back(key);
    return true;
  });
  int heard = 0;
  store.SetWriteObserver([&](std::string_view, const auto&) { ++heard; });

  store.SetInt("secs", 1);
  store.SetInt("kills", 1);
  {
    PreferenceBatch batch(store);
    store.SetInt("secs", 2);
  }
  EXPECT_TRUE(written.empty());
  EXPECT_EQ(store.GetInt("secs"), 2);  // reads see held values at once
  store.CommitHeld();
  EXPECT_EQ(written, (std::vector<std::string>{"kills", "secs"}));

  written.clear();
  store.SetInt("secs", 3);
  store.SetInt("best", 5);  // not held: lands with what is held
  EXPECT_EQ(written, (std::vector<std::string>{"best", "secs"}));

  written.clear();
  store.SetInt("best", 5);
  store.SetString("name", "Ana");
  store.SetString("name", "Ana");
  store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  store.SetFloat("zero", 0.0f);
  store.SetFloat("zero", -0.0f);  // another value
  store.SetFloat("best", 5.0f);   // another type
  EXPECT_EQ(written, (std::vector<std::string>{"name", "nan", "zero", "zero", "best"}));
  EXPECT_EQ(heard, 13);

  store.SetInt("kills", 9);
  opened.store.reset();  // the close writes what is held
  auto again = Open();
  EXPECT_EQ(again.store->GetInt("kills"), 9);
  EXPECT_EQ(again.store->GetInt("secs"), 3);
  EXPECT_EQ(again.store->GetFloat("best"), 5.0f);
  EXPECT_TRUE(std::signbit(again.store->GetFloat("zero")));
}

// Only a file that is not a database, is damaged or is not the game's is
// moved aside; a passing failure to open it leaves it exactly as it was.
TEST_F(SqliteStoreFile, PassingOpenErrorsMoveNothing) {
  {
    auto opened = Open();
    ASSERT_TRUE(opened.store);
    opened.store->SetInt("KESTRELST", 1234);
    opened.store->Flush();
  }
  const std::string before = StoreFileBytes(StorePath());
  auto expectUntouched = [&](const PreferenceStoreOpenResult& opened, const char* what) {
    EXPECT_FALSE(opened.store) << what;
    EXPECT_FALSE(opened.replaced) << what;
    EXPECT_FALSE(opened.error.empty()) << what;
    EXPECT_FALSE(capture_->Contains("moved it to")) << what;
    EXPECT_EQ(StoreFileBytes(StorePath()), before) << what;
    for (const auto& entry : std::filesystem::directory_iterator(tmp_.Path())) {
      EXPECT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos) << what;
    }
  };

  // Too many open files: no descriptor is left for the store. (Not in the
  // sanitizer build: its own checks open a pipe to test memory and, with no
  // descriptor left, report a false fault.)
#ifndef __SANITIZE_ADDRESS__
  {
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    const int lowest = ::dup(0);
    ASSERT_GE(lowest, 0);
    ::close(lowest);
    rlimit tight = saved;
    tight.rlim_cur = static_cast<rlim_t>(lowest);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    auto opened = Open();
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    expectUntouched(opened, "too many open files");
  }
#endif

  // Locked by another program holding an exclusive lock.
  {
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(StorePath().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    auto opened = Open();
    sqlite3_close(holder);
    expectUntouched(opened, "locked");
    EXPECT_NE(opened.error.find("locked"), std::string::npos) << opened.error;
  }

  // No permission (root may read anything, so only as another user).
  if (::geteuid() != 0) {
    std::filesystem::permissions(StorePath(), std::filesystem::perms::none);
    auto opened = Open();
    std::filesystem::permissions(StorePath(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    expectUntouched(opened, "no permission");
  }

  auto opened = Open();
  ASSERT_TRUE(opened.store) << opened.error;
  EXPECT_EQ(opened.store->GetInt("KESTRELST"), 1234);
}

// Another program's database is looked at read-only and moved aside byte
// for byte: no journal mode switch, no table added inside it.
TEST_F(SqliteStoreFile, ForeignDatabasesAreMovedAsideUnchanged) {
  const struct {
    const char* name;
    const char* sql;
    const char* reason;
  } cases[] = {
      {"no preferences table",
       "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes VALUES(1, 'x');",
       "not the game's database"},
      {"preferences of another shape", "CREATE TABLE preferences(k TEXT, v); INSERT INTO preferences VALUES('a', 1);",
       "columns (k, v)"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(tmp_.Path());
    std::filesystem::create_directories(tmp_.Path());
    capture_->Clear();
    Exec(c.sql);
    const std::string before = StoreFileBytes(StorePath());
    auto opened = Open();
    ASSERT_TRUE(opened.store) << c.name << ": " << opened.error;
    EXPECT_TRUE(opened.replaced) << c.name;
    EXPECT_TRUE(capture_->Contains(c.reason)) << c.name;
    EXPECT_EQ(StoreFileBytes(opened.movedTo), before) << c.name;
    EXPECT_FALSE(std::filesystem::exists(WithWal(opened.movedTo))) << c.name;
    EXPECT_EQ(opened.store->Size(), 0u) << c.name;
  }
}

// A full disk: the values stay in memory, the failure is logged and
// reported once, and the kept values are written by the next write that
// gets through.
TEST_F(SqliteStoreFile, FailedWritesAreKeptAndWrittenLater) {
  auto opened = Open();
  ASSERT_TRUE(opened.store);
  SqlitePreferenceStore& store = *opened.store;
  std::vector<bool> health;
  store.SetHealthObserver([&](bool failing, std::string_view) { health.push_back(failing); });
  bool diskFull = true;
  store.SetWriteGate([&](int, std::string_view) { return !diskFull; });
  for (int i = 0; i < 10; ++i) store.SetInt("score", 100 + i);
  store.SetString("name", "hero");
  store.DeleteKey("never");
  store.Flush();
  EXPECT_TRUE(store.WritesFailing());
  EXPECT_EQ(store.GetInt("score"), 109);
  EXPECT_EQ(store.PendingKeys(), 3u);
  EXPECT_EQ(health, std::vector<bool>{true});
  int errors = 0;
  for (const auto& line : capture_->Lines()) errors += line.find("cannot write to") != std::string::npos ? 1 : 0;
  EXPECT_EQ(errors, 1);

  diskFull = false;
  store.SetInt("other", 1);
  EXPECT_FALSE(store.WritesFailing());
  EXPECT_EQ(store.PendingKeys(), 0u);
  EXPECT_EQ(health, (std::vector<bool>{true, false}));
  EXPECT_TRUE(capture_->Contains("again"));
  opened.store.reset();

  auto again = Open();
  ASSERT_TRUE(again.store);
  EXPECT_EQ(again.store->GetInt("score"), 109);
  EXPECT_EQ(again.store->GetString("name"), "hero");
  EXPECT_EQ(again.store->GetInt("other"), 1);
}

TEST_F(SqliteStoreFile, ValuesStillPendingAtCloseAreReported) {
  auto opened = Open();
  ASSERT_TRUE(opened.store);
  opened.store->SetWriteGate([](int, std::string_view) { return false; });
  opened.store->SetInt("score", 5);
  opened.store.reset();
  EXPECT_TRUE(capture_->Contains("1 value(s) could not be written"));
}

}  // namespace
}  // namespace ir::platform
