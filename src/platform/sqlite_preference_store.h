#pragma once
// The preference store of a real install: one SQLite database in WAL mode in
// the data folder, with the table
//   preferences(key TEXT PRIMARY KEY, type TEXT ('int'|'float'|'text'), value)
// Every value is loaded into memory when the store opens and reads are served
// from there. Each Set/Delete is its own committed transaction (a batch is
// one transaction), so a crash of the process loses nothing written before
// it; Flush syncs the WAL (where the committed transactions are) to the
// disk on a thread of its own, which covers power loss too once the disk
// has taken it (the close waits for it); the WAL reaches the main file at
// SQLite's automatic checkpoints and when the store closes. Two exceptions,
// both for speed: a write of the value a key already holds touches no file,
// and the writes of held keys (HoldWritesOf: statistics) wait for the next
// transaction or commit point.
//
// A write that does not reach the file (full disk, I/O error) keeps its value
// in memory and marks the key; every later write and every flush writes the
// marked keys again, in the same transaction. The first failure of such a
// spell is logged once and reported to the health observer; so is the
// recovery.
//
// Use from one thread at a time (the game's main thread).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>

#include "platform/log.h"
#include "platform/preference_store.h"
#include "platform/wall_clock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ir::platform {

class BackgroundSync;

class SqlitePreferenceStore : public PreferenceStore {
public:
  ~SqlitePreferenceStore() override;
  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  bool HasKey(std::string_view key) const override;
  int32_t GetInt(std::string_view key, int32_t fallback = 0) const override;
  float GetFloat(std::string_view key, float fallback = 0.0f) const override;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
  void SetInt(std::string_view key, int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  void Flush() override;
  void BeginBatch() override;
  void CommitBatch() override;
  void HoldWritesOf(std::span<const std::string_view> keys) override;
  void CommitHeld() override;
  bool WritesFailing() const override { return failing_; }

  std::size_t Size() const { return values_.size(); }
  const std::filesystem::path& FilePath() const { return path_; }
  // The result of PRAGMA quick_check ("ok" for a sound file).
  std::string QuickCheck() const;
  // Transactions that failed to reach the file since the store opened (the
  // values are still held in memory and written again later).
  int FailedWrites() const { return failedWrites_; }
  // Waits for the syncs the flushes asked for (the close does too).
  void WaitForSync();
  // The flushes' syncs of the WAL done so far (for tests).
  uint64_t LogSyncs() const;
  // Keys whose value in memory has not reached the file yet.
  std::size_t PendingKeys() const { return pending_.size() + (clearAll_ ? 1 : 0); }

  // Test seam: called before every statement that changes the file, with
  // the number of such statements since the store opened (from 1) and the
  // key it writes or deletes (empty for DeleteAll). Returning false makes
  // that statement fail as on a full disk. The environment variable
  // IR_TEST_STORE_KILL_AT_WRITE (read when the store opens; only tests set
  // it) installs a gate that kills the process with SIGKILL: "K" just
  // before statement K, "K:KEY" just before the K-th write of KEY.
  using WriteGate = std::function<bool(int statement, std::string_view key)>;
  void SetWriteGate(WriteGate gate) { gate_ = std::move(gate); }

private:
  friend struct PreferenceStoreOpener;
  using Value = std::variant<int32_t, float, std::string>;

  SqlitePreferenceStore(std::filesystem::path path, Logger& log);
  // Marks the key and writes every marked key unless a batch is open or the
  // key is held.
  void Changed(std::string_view key);
  // Stores `value` under `key`; false when the key already held that very
  // value (nothing to write).
  bool Assign(std::string_view key, Value value);
  // Writes the marked keys in one transaction; false when it failed (the
  // marks stay).
  bool WritePending();
  // Syncs the WAL file to the disk through SQLite's own handle (when the
  // sync thread cannot open it); false when the sync failed.
  bool SyncLog();
  // Logs (once) a failed sync of the sync thread.
  void ReportSyncFailure();
  bool Step(sqlite3_stmt* stmt, std::string_view key);
  bool Upsert(std::string_view key, const Value& value);
  bool Remove(std::string_view key);
  void NoteOutcome(bool ok, std::size_t written, const std::string& error);

  std::filesystem::path path_;
  Logger& log_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* removeAll_ = nullptr;
  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string, std::less<>> pending_;
  std::set<std::string, std::less<>> held_;
  bool mustWrite_ = false;  // a key that is not held (or any key while writes fail) is marked
  bool clearAll_ = false;   // a DeleteAll has not reached the file yet
  int batchDepth_ = 0;
  bool flushAfterBatch_ = false;  // Flush was called inside a batch
  bool failing_ = false;
  bool unsynced_ = false;      // a transaction was committed since the last sync of the WAL
  bool folderSynced_ = false;  // the folder's entries of the files were synced
  bool syncWarned_ = false;    // a failed sync is logged once
  int failedWrites_ = 0;
  int statements_ = 0;
  WriteGate gate_;
  std::unique_ptr<BackgroundSync> logSync_;  // made at the first flush that syncs
};

struct PreferenceStoreOpenResult {
  // Null only when no store could be opened at all (error says why); the
  // player's file is then left untouched.
  std::unique_ptr<SqlitePreferenceStore> store;
  // True when an existing file could not be used and was moved aside.
  bool replaced = false;
  std::filesystem::path movedTo;  // where the unusable file went
  std::string error;
};

inline constexpr const char* kPreferenceFileName = "preferences.db";

// Opens (creating the folder and the file when missing) the store at
// folder/fileName. An existing file is first looked at through a read-only
// connection: one that SQLite reports as not a database or as corrupt, that
// fails PRAGMA quick_check, or whose layout is not the game's (a table
// "preferences" of another shape, or no such table but other tables: another
// program's database) is renamed unchanged, with its -wal, -shm and -journal
// files, to "<name>.corrupt-<YYYYMMDD-HHMMSS>" (local time of `clock`); an
// error line names both paths, and a fresh store is opened. Any other error
// (busy or locked by another copy of the game, no permission, too many open
// files, I/O) moves nothing and writes nothing: the result then has no store
// and says why.
PreferenceStoreOpenResult OpenSqlitePreferenceStore(const std::filesystem::path& folder, Logger& log,
                                                    const WallClock& clock,
                                                    const std::string& fileName = kPreferenceFileName);

}  // namespace ir::platform
