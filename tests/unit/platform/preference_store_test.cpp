/*
 * Checks the preference stores in two parts. A typed suite runs the same tests on the in-memory
 * and the SQLite store, so both must agree on types, fallbacks, deletes, the write observer and
 * the revision. A second fixture covers what only a store on disk can show: values that survive
 * reopening, the write-ahead log, and a damaged file being moved aside. It opens stores on the
 * same path again and again, and the previous store has to be destroyed first for its close to
 * take effect.
 */
#include "platform/preference_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>

#include <fmt/format.h>

#include "platform/sqlite_preference_store.h"
#include "unit/platform/temp_folder.h"

namespace ir::platform {
namespace {

using Written = std::variant<std::monostate, int32_t, float, std::string>;

// Behaviour every store shares, run against both implementations.
template <typename Store>
class PreferenceStoreContract : public ::testing::Test {
protected:
  // The memory store needs no set-up, but opening the SQLite one can fail. A fatal failure here
  // keeps the test body from running with a null store.
  void SetUp() override {
    if constexpr (std::is_same_v<Store, MemoryPreferenceStore>) {
      store_ = std::make_unique<MemoryPreferenceStore>();
    } else {
      auto opened = OpenSqlitePreferenceStore(tmp_.Path(), log_, clock_);
      ASSERT_TRUE(opened.store) << opened.error;
      store_ = std::move(opened.store);
    }
  }
  PreferenceStore& store() { return *store_; }

  // Members are destroyed in reverse order, so the store closes while the clock, the logger and
  // the folder it was opened with still exist.
  testing::TempFolder tmp_;
  Logger log_;
  FakeWallClock clock_;
  std::unique_ptr<PreferenceStore> store_;
};

using StoreTypes = ::testing::Types<MemoryPreferenceStore, SqlitePreferenceStore>;
// Gives the typed tests readable names in the report in place of the type's index.
class StoreNames {
public:
  template <typename T>
  static std::string GetName(int) {
    return std::is_same_v<T, MemoryPreferenceStore> ? "Memory" : "Sqlite";
  }
};
TYPED_TEST_SUITE(PreferenceStoreContract, StoreTypes, StoreNames);

TYPED_TEST(PreferenceStoreContract, TypedReadsAndFallbacks) {
  // The fixture is a template base, so its members are found only through this.
  auto& s = this->store();
  EXPECT_FALSE(s.HasKey("deathCounter"));
  EXPECT_EQ(s.GetInt("deathCounter"), 0);
  EXPECT_EQ(s.GetInt("deathCounter", 7), 7);
  EXPECT_EQ(s.GetString("fbname", "none"), "none");

  s.SetInt("deathCounter", -12);
  s.SetFloat("SessionDurationForFlurry", 12.5f);
  // The explicit length carries the zero byte into the store; a plain literal would end after
  // "Ann".
  s.SetString("fbname", std::string("Ann\0B\xc3\xa9", 6));
  EXPECT_TRUE(s.HasKey("deathCounter"));
  EXPECT_EQ(s.GetInt("deathCounter", 7), -12);
  EXPECT_EQ(s.GetFloat("SessionDurationForFlurry"), 12.5f);
  EXPECT_EQ(s.GetString("fbname"), std::string("Ann\0B\xc3\xa9", 6));

  // A key read as another type than it holds gives the fallback.
  EXPECT_EQ(s.GetInt("SessionDurationForFlurry", 3), 3);
  // Nothing is converted between types, not even an int to a float: the key exists, but the caller
  // gets the fallback.
  EXPECT_EQ(s.GetInt("fbname", 4), 4);
  EXPECT_EQ(s.GetFloat("deathCounter", 1.5f), 1.5f);
  EXPECT_EQ(s.GetString("deathCounter", "fb"), "fb");

  // Writing another type replaces the value and its type.
  s.SetString("deathCounter", "12");
  // The text "12" is not parsed as a number either, so this gives 9.
  EXPECT_EQ(s.GetInt("deathCounter", 9), 9);
  EXPECT_EQ(s.GetString("deathCounter"), "12");
}

TYPED_TEST(PreferenceStoreContract, DeleteKeyAndDeleteAll) {
  auto& s = this->store();
  s.SetInt("a", 1);
  s.SetInt("b", 2);
  s.DeleteKey("a");
  // Deleting a key that does not exist is allowed and does nothing.
  s.DeleteKey("never-there");
  EXPECT_FALSE(s.HasKey("a"));
  EXPECT_EQ(s.GetInt("a", 5), 5);
  EXPECT_TRUE(s.HasKey("b"));
  s.DeleteAll();
  EXPECT_FALSE(s.HasKey("b"));
  // The store stays usable after everything was deleted.
  s.SetInt("a", 3);
  EXPECT_EQ(s.GetInt("a"), 3);
  s.Flush();
}

TYPED_TEST(PreferenceStoreContract, ObserverSeesWritesAndDeletesButNotReads) {
  auto& s = this->store();
  std::vector<std::pair<std::string, Written>> seen;
  // Records each change in order; a delete arrives as a monostate in place of a value.
  s.SetWriteObserver([&](std::string_view key, const Written& v) { seen.emplace_back(std::string(key), v); });
  s.SetInt("i", 4);
  s.SetFloat("f", 0.25f);
  s.SetString("t", "x");
  (void)s.GetInt("i");
  (void)s.HasKey("t");
  s.DeleteKey("i");
  s.DeleteAll();
  // DeleteAll reports every key it removes, one by one. "i" appears only once as deleted, because
  // it was gone before DeleteAll ran.
  const std::vector<std::pair<std::string, Written>> expected = {
      {"i", int32_t{4}},       {"f", 0.25f}, {"t", std::string("x")}, {"i", std::monostate{}}, {"f", std::monostate{}},
      {"t", std::monostate{}},
  };
  EXPECT_EQ(seen, expected);
}

// Readers keep what they computed while the revision stays: every write and
// delete (an unchanged value and a batch's writes included) must move it,
// and no read may.
TYPED_TEST(PreferenceStoreContract, RevisionMovesWithEveryWriteAndNoRead) {
  auto& s = this->store();
  s.SetInt("i", 4);
  struct Step {
    const char* what;
    std::function<void(PreferenceStore&)> act;
    bool moves;
  };
  // The steps run in order on one store and build on each other: the repeated int needs the 5
  // written before it, and the delete needs the text step's "t".
  const std::vector<Step> steps = {
      {"reads", [](PreferenceStore& st) { (void)st.GetInt("i"), (void)st.HasKey("i"), (void)st.GetString("t"); },
       false},
      {"int", [](PreferenceStore& st) { st.SetInt("i", 5); }, true},
      {"the same int again", [](PreferenceStore& st) { st.SetInt("i", 5); }, true},
      {"float", [](PreferenceStore& st) { st.SetFloat("f", 0.5f); }, true},
      {"text", [](PreferenceStore& st) { st.SetString("t", "x"); }, true},
      {"inside a batch",
       [](PreferenceStore& st) {
         // The batch ends with the lambda, so the revision is compared after the batch is
         // finished.
         PreferenceBatch batch(st);
         st.SetInt("i", 6);
       },
       true},
      {"delete", [](PreferenceStore& st) { st.DeleteKey("t"); }, true},
      {"delete all", [](PreferenceStore& st) { st.DeleteAll(); }, true},
  };
  for (const Step& step : steps) {
    const uint64_t before = s.Revision();
    step.act(s);
    // Only a difference counts; how far the revision moves is left open.
    EXPECT_EQ(s.Revision() != before, step.moves) << step.what;
  }
}

class SqliteStore : public ::testing::Test {
protected:
  // Members are initialised before the constructor body runs, so the capture sink already exists
  // here.
  SqliteStore() { log_.AddSink(capture_); }

  // Each call opens the same folder, so a second call reads what the first store left there.
  PreferenceStoreOpenResult Open() { return OpenSqlitePreferenceStore(tmp_.Path(), log_, clock_); }
  std::filesystem::path StorePath() const { return tmp_.Path() / kPreferenceFileName; }

  testing::TempFolder tmp_;
  Logger log_;
  std::shared_ptr<CaptureSink> capture_ = std::make_shared<CaptureSink>();
  // 2026-03-04 05:06:07 local time.
  FakeWallClock clock_{FromDateTime({2026, 3, 4, 5, 6, 7}, 3600), 3600};
};

TEST_F(SqliteStore, ValuesSurviveReopening) {
  {
    // The inner scope destroys this store, so the values below come from the file and not from its
    // memory.
    auto opened = Open();
    ASSERT_TRUE(opened.store) << opened.error;
    EXPECT_FALSE(opened.replaced);
    auto& s = *opened.store;
    s.SetInt("min", INT32_MIN);
    s.SetInt("max", INT32_MAX);
    s.SetFloat("third", 1.0f / 3.0f);
    s.SetFloat("inf", -INFINITY);
    // SQLite turns a NaN bound as a number into NULL, so this value does not survive by itself.
    s.SetFloat("nan", NAN);
    s.SetString("empty", "");
    s.SetString("unicode", "\xe2\x9c\x93 done");
    s.SetInt("gone", 1);
    s.DeleteKey("gone");
  }
  auto opened = Open();
  ASSERT_TRUE(opened.store) << opened.error;
  auto& s = *opened.store;
  // Eight keys were written and "gone" was deleted, which leaves seven.
  EXPECT_EQ(s.Size(), 7u);
  EXPECT_EQ(s.GetInt("min"), INT32_MIN);
  EXPECT_EQ(s.GetInt("max"), INT32_MAX);
  EXPECT_EQ(s.GetFloat("third"), 1.0f / 3.0f);
  EXPECT_EQ(s.GetFloat("inf"), -INFINITY);
  // The fallback is 0, so a NaN that was lost on the way fails the check.
  EXPECT_TRUE(std::isnan(s.GetFloat("nan", 0.0f)));
  EXPECT_TRUE(s.HasKey("empty"));
  // A stored empty text must be told apart from a missing key, which would give "fallback".
  EXPECT_EQ(s.GetString("empty", "fallback"), "");
  EXPECT_EQ(s.GetString("unicode"), "\xe2\x9c\x93 done");
  EXPECT_FALSE(s.HasKey("gone"));
  EXPECT_EQ(s.QuickCheck(), "ok");
  EXPECT_TRUE(capture_->Lines().empty());
}

TEST_F(SqliteStore, FlushKeepsTheLogAndTheCloseEmptiesItIntoTheMainFile) {
  auto opened = Open();
  ASSERT_TRUE(opened.store);
  for (int i = 0; i < 50; ++i) opened.store->SetInt(fmt::format("k{}", i), i);
  opened.store->Flush();
  std::filesystem::path wal = StorePath();
  // Appends to the file name itself; the / operator would name a child of the database file.
  wal += "-wal";
  EXPECT_GT(std::filesystem::file_size(wal), 0u);  // synced where it is; no checkpoint per flush
  EXPECT_EQ(opened.store->FailedWrites(), 0);
  opened.store.reset();
  EXPECT_FALSE(std::filesystem::exists(wal));  // the close checkpointed it
}

TEST_F(SqliteStore, GarbageFileIsMovedAsideAndAFreshStoreUsed) {
  const std::string garbage = "this is not a database, just some bytes that a crash left behind\n";
  std::ofstream(StorePath(), std::ios::binary) << garbage;
  std::filesystem::path wal = StorePath();
  wal += "-wal";
  // The junk log must move with its database. SQLite pairs a log with a database by name, so one
  // left behind would sit beside the fresh store.
  std::ofstream(wal, std::ios::binary) << "junk wal";

  auto opened = Open();
  ASSERT_TRUE(opened.store) << opened.error;
  EXPECT_TRUE(opened.replaced);
  // The stamp is the fixture clock's local time, 2026-03-04 05:06:07.
  const auto aside = tmp_.Path() / "preferences.db.corrupt-20260304-050607";
  EXPECT_EQ(opened.movedTo, aside);
  ASSERT_TRUE(std::filesystem::exists(aside));
  std::ifstream in(aside, std::ios::binary);
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The damaged bytes are kept unchanged, so something may still be recovered from them.
  EXPECT_EQ(kept, garbage);
  std::filesystem::path asideWal = aside;
  asideWal += "-wal";
  EXPECT_TRUE(std::filesystem::exists(asideWal));

  EXPECT_EQ(opened.store->Size(), 0u);
  // A write followed by a check shows that the replacement is a working database and not just an
  // empty file.
  opened.store->SetInt("fresh", 1);
  EXPECT_EQ(opened.store->QuickCheck(), "ok");
  EXPECT_TRUE(capture_->Contains(StorePath().string()));
  EXPECT_TRUE(capture_->Contains(aside.string()));
  EXPECT_TRUE(capture_->Contains("started a fresh store"));

  // A second bad file in the same second gets its own name.
  opened.store.reset();
  // Takes away the fresh store and its companion files, so that the next open finds nothing but
  // garbage. Removing a file that is already gone is not an error.
  std::filesystem::remove(StorePath());
  std::filesystem::remove(wal);
  std::filesystem::path shm = StorePath();
  shm += "-shm";
  std::filesystem::remove(shm);
  std::ofstream(StorePath(), std::ios::binary) << garbage;
  auto again = Open();
  ASSERT_TRUE(again.store);
  // The clock has not moved, so the stamped name is already taken and a "-2" is added.
  EXPECT_EQ(again.movedTo, tmp_.Path() / "preferences.db.corrupt-20260304-050607-2");
  // The first damaged file must not be overwritten by the second.
  EXPECT_TRUE(std::filesystem::exists(aside));
}

}  // namespace
}  // namespace ir::platform
