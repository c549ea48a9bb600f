#pragma once
// The preference store of a real install: one SQLite database in WAL mode in
// the data folder, with the table
//   preferences(key TEXT PRIMARY KEY, type TEXT ('int'|'float'|'text'), value)
// Every value is loaded into memory when the store opens and reads are served
// from there. Each Set/Delete is its own committed transaction, so a crash of
// the process loses nothing written before it; Flush checkpoints the WAL into
// the database and syncs it to the disk, which covers power loss too.
//
// Use from one thread at a time (the game's main thread).
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "platform/log.h"
#include "platform/preference_store.h"
#include "platform/wall_clock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ir::platform {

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

  std::size_t Size() const { return values_.size(); }
  const std::filesystem::path& FilePath() const { return path_; }
  // The result of PRAGMA quick_check ("ok" for a sound file).
  std::string QuickCheck() const;
  // Writes that failed to reach the file since the store opened (each was
  // logged as an error; the value is still held in memory for this run).
  int FailedWrites() const { return failedWrites_; }

private:
  friend struct PreferenceStoreOpener;
  using Value = std::variant<int32_t, float, std::string>;

  SqlitePreferenceStore(std::filesystem::path path, Logger& log);
  bool Upsert(std::string_view key, const Value& value);
  bool Remove(std::string_view key);
  void ReportFailure(std::string_view what, std::string_view key);

  std::filesystem::path path_;
  Logger& log_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* removeAll_ = nullptr;
  std::map<std::string, Value, std::less<>> values_;
  int failedWrites_ = 0;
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
// folder/fileName. A file that is not a database, fails PRAGMA quick_check or
// holds a table of another shape is renamed, with its -wal and -shm files, to
// "<name>.corrupt-<YYYYMMDD-HHMMSS>" (local time of `clock`), an error line
// names both paths, and a fresh store is opened. A file that is only busy
// (held by another running copy of the game) or unreadable for lack of
// permission is not moved: the result then has no store and says why.
PreferenceStoreOpenResult OpenSqlitePreferenceStore(const std::filesystem::path& folder, Logger& log,
                                                    const WallClock& clock,
                                                    const std::string& fileName = kPreferenceFileName);

}  // namespace ir::platform
