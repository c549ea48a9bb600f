// What the store asks of the disk: the syncs of the WAL its flushes ask of
// its sync thread, and which files SQLite syncs until and when the store
// closes. A VFS that passes every call to the system's own and counts the
// syncs of the WAL and of the main file stands in as SQLite's default while
// a test runs.
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/sqlite_preference_store.h"
#include "unit/platform/temp_folder.h"

namespace ir::platform {
namespace {

struct SyncTally {
  int log = 0;   // syncs of preferences.db-wal
  int main = 0;  // syncs of preferences.db
};

// One open file: the counted wrapper, then the system VFS's own file.
struct TalliedFile {
  sqlite3_file base;
  SyncTally* tally;
  bool isLog;
  sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

TalliedFile* Tallied(sqlite3_file* f) { return reinterpret_cast<TalliedFile*>(f); }
sqlite3_file* RealOf(sqlite3_file* f) { return Tallied(f)->Real(); }
const sqlite3_io_methods& RealMethods(sqlite3_file* f) { return *RealOf(f)->pMethods; }

int TallyClose(sqlite3_file* f) { return RealMethods(f).xClose(RealOf(f)); }
int TallyRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return RealMethods(f).xRead(RealOf(f), b, n, o); }
int TallyWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
  return RealMethods(f).xWrite(RealOf(f), b, n, o);
}
int TallyTruncate(sqlite3_file* f, sqlite3_int64 size) { return RealMethods(f).xTruncate(RealOf(f), size); }
int TallySync(sqlite3_file* f, int flags) {
  ++(Tallied(f)->isLog ? Tallied(f)->tally->log : Tallied(f)->tally->main);
  return RealMethods(f).xSync(RealOf(f), flags);
}
int TallyFileSize(sqlite3_file* f, sqlite3_int64* size) { return RealMethods(f).xFileSize(RealOf(f), size); }
int TallyLock(sqlite3_file* f, int level) { return RealMethods(f).xLock(RealOf(f), level); }
int TallyUnlock(sqlite3_file* f, int level) { return RealMethods(f).xUnlock(RealOf(f), level); }
int TallyReserved(sqlite3_file* f, int* out) { return RealMethods(f).xCheckReservedLock(RealOf(f), out); }
int TallyControl(sqlite3_file* f, int op, void* arg) { return RealMethods(f).xFileControl(RealOf(f), op, arg); }
int TallySectorSize(sqlite3_file* f) { return RealMethods(f).xSectorSize(RealOf(f)); }
int TallyDevice(sqlite3_file* f) { return RealMethods(f).xDeviceCharacteristics(RealOf(f)); }
int TallyShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  return RealMethods(f).xShmMap(RealOf(f), page, size, extend, out);
}
int TallyShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return RealMethods(f).xShmLock(RealOf(f), offset, n, flags);
}
void TallyShmBarrier(sqlite3_file* f) { RealMethods(f).xShmBarrier(RealOf(f)); }
int TallyShmUnmap(sqlite3_file* f, int remove) { return RealMethods(f).xShmUnmap(RealOf(f), remove); }
int TallyFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** out) {
  return RealMethods(f).xFetch(RealOf(f), o, n, out);
}
int TallyUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return RealMethods(f).xUnfetch(RealOf(f), o, p); }

constexpr sqlite3_io_methods kTalliedMethods = {
    3,
    TallyClose,
    TallyRead,
    TallyWrite,
    TallyTruncate,
    TallySync,
    TallyFileSize,
    TallyLock,
    TallyUnlock,
    TallyReserved,
    TallyControl,
    TallySectorSize,
    TallyDevice,
    TallyShmMap,
    TallyShmLock,
    TallyShmBarrier,
    TallyShmUnmap,
    TallyFetch,
    TallyUnfetch,
};

// Installs the counting VFS as SQLite's default for the fixture's lifetime.
class StoreSync : public ::testing::Test {
protected:
  StoreSync() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "ir-sync-tally";
    vfs_.szOsFile = static_cast<int>(sizeof(TalliedFile)) + real_->szOsFile;
    vfs_.pAppData = this;
    vfs_.xOpen = [](sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
      auto* self = static_cast<StoreSync*>(vfs->pAppData);
      auto* tallied = Tallied(file);
      tallied->base.pMethods = nullptr;
      tallied->tally = &self->tally_;
      tallied->isLog = name && std::string(name).ends_with("-wal");
      const int rc = self->real_->xOpen(self->real_, name, tallied->Real(), flags, outFlags);
      if (tallied->Real()->pMethods) tallied->base.pMethods = &kTalliedMethods;
      return rc;
    };
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~StoreSync() override {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
  }

  PreferenceStoreOpenResult Open() { return OpenSqlitePreferenceStore(tmp_.Path(), log_, clock_); }
  std::filesystem::path StorePath() const { return tmp_.Path() / kPreferenceFileName; }

  testing::TempFolder tmp_;
  Logger log_;
  FakeWallClock clock_;
  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  SyncTally tally_;
};

TEST_F(StoreSync, FlushSyncsTheLogOnceAndCloseLeavesEverythingInTheMainFile) {
  {
    auto opened = Open();
    ASSERT_TRUE(opened.store) << opened.error;
    SqlitePreferenceStore& s = *opened.store;
    const SyncTally atOpen = tally_;
    for (int i = 0; i < 50; ++i) s.SetInt(fmt::format("k{}", i), i);
    s.WaitForSync();
    EXPECT_EQ(s.LogSyncs(), 0u) << "a plain commit waits for a flush";
    s.Flush();
    s.WaitForSync();
    EXPECT_EQ(s.LogSyncs(), 1u) << "the flush makes the commits durable";
    s.Flush();
    s.SetInt("k0", 0);  // unchanged: nothing is committed
    s.Flush();
    s.WaitForSync();
    EXPECT_EQ(s.LogSyncs(), 1u) << "nothing new: nothing to sync";

    s.BeginBatch();
    s.SetInt("k1", 100);
    s.Flush();
    s.WaitForSync();
    EXPECT_EQ(s.LogSyncs(), 1u) << "inside a batch the flush waits";
    s.CommitBatch();
    s.WaitForSync();
    EXPECT_EQ(s.LogSyncs(), 2u);
    // The store's own thread syncs the WAL: SQLite syncs nothing itself
    // until the close.
    EXPECT_EQ(tally_.log, atOpen.log);
    EXPECT_EQ(tally_.main, atOpen.main) << "the WAL stays until the store closes";
    s.SetInt("k2", 200);  // committed, left to the close
  }
  EXPECT_GT(tally_.main, 0) << "the close copies the WAL into the main file and syncs it";
  std::filesystem::path wal = StorePath();
  wal += "-wal";
  EXPECT_FALSE(std::filesystem::exists(wal));

  // The main file alone holds every value.
  const std::filesystem::path copy = tmp_.Path() / "copy";
  std::filesystem::create_directories(copy);
  std::filesystem::copy_file(StorePath(), copy / kPreferenceFileName);
  auto reopened = OpenSqlitePreferenceStore(copy, log_, clock_);
  ASSERT_TRUE(reopened.store) << reopened.error;
  EXPECT_EQ(reopened.store->Size(), 50u);
  EXPECT_EQ(reopened.store->GetInt("k1"), 100);
  EXPECT_EQ(reopened.store->GetInt("k2"), 200);
  EXPECT_EQ(reopened.store->GetInt("k49"), 49);
}

}  // namespace
}  // namespace ir::platform
