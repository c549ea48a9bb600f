/*
 * Opens a SQLite file of key/value preferences, keeps a full copy of its readable rows in memory
 * and writes changes back in transactions. Opening goes from a read-only inspection to a
 * read-write connection, prepared statements and a load, and a file judged unusable is renamed
 * aside before one more try. After that, a setter changes the map values_, marks the key in
 * pending_, and WritePending turns the marks into upserts or deletes. Batches, held keys and
 * failed writes only decide when that happens, through batchDepth_, mustWrite_, clearAll_ and
 * failing_. Flush writes what is marked and then has the WAL synced, and destruction writes and
 * waits for that sync before it closes the connection.
 */
#include "platform/sqlite_preference_store.h"

#include "platform/background_sync.h"
#include "platform/paths.h"

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include <fmt/format.h>
#include <sqlite3.h>

namespace ir::platform {
namespace {

constexpr const char* kTable = "preferences";
constexpr int kBusyTimeoutMs = 2000;

// SQLite keeps the message and system error of the latest call on the connection, so this has to
// run before another call replaces them. Without a connection only the generic text of the code is
// available.
std::string ErrorText(sqlite3* db, int rc) {
  if (db && sqlite3_system_errno(db) != 0) {
    return fmt::format("{}: {} (code {})", sqlite3_errmsg(db), std::strerror(sqlite3_system_errno(db)), rc);
  }
  if (db) return fmt::format("{} (code {})", sqlite3_errmsg(db), rc);
  return fmt::format("{} (code {})", sqlite3_errstr(rc), rc);
}

// Errors that say the file itself is not a usable database; everything else
// (busy, locked, no permission, cannot open, too many open files, I/O, full
// disk) is a condition of the moment and never a reason to move the
// player's file.
bool MeansUnusableFile(int rc) {
  // The connections have extended result codes switched on, which put detail in the upper bits.
  // SQLITE_CORRUPT_VTAB is 267, for example, and 267 & 0xff gives 11, which is SQLITE_CORRUPT.
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The index follows the order of the alternatives in the variant. These words go into the type
// column and Load compares against the same ones, so changing a word would make rows already
// stored under the old one be ignored.
const char* TypeName(const std::variant<int32_t, float, std::string>& v) {
  switch (v.index()) {
    case 0: return "int";
    case 1: return "float";
    default: return "text";
  }
}

// Best effort: a path that cannot be opened is skipped silently. Syncing a directory makes the
// names in it durable, which syncing the file's own contents does not promise.
void SyncPath(const std::filesystem::path& p, int flags) {
  const int fd = ::open(p.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Appends to the file name itself, so "preferences.db" with "-wal" gives "preferences.db-wal", the
// name SQLite uses for its companion file. The / operator would start a new path component
// instead.
std::filesystem::path WithSuffix(const std::filesystem::path& p, std::string_view suffix) {
  std::filesystem::path out = p;
  out += std::string(suffix);
  return out;
}

}  // namespace

// Builds stores; a friend of SqlitePreferenceStore so the constructor stays
// private and every store comes out of OpenSqlitePreferenceStore.
struct PreferenceStoreOpener {
  // Unusable is the one outcome that lets the caller move the file aside; Failed leaves it where
  // it is. An Attempt starts as Failed, so success has to be set explicitly.
  enum class Outcome { Ok, Unusable, Failed };
  struct Attempt {
    std::unique_ptr<SqlitePreferenceStore> store;
    Outcome outcome = Outcome::Failed;
    std::string reason;
  };

  static Attempt Fail(Outcome outcome, std::string reason) {
    Attempt a;
    a.outcome = outcome;
    a.reason = std::move(reason);
    return a;
  }

  // Looks at an existing file through a read-only connection: nothing is
  // written to it (no journal mode switch, no table added), so a file that
  // turns out not to be the game's can be moved aside as it was.
  // `needsTable` becomes true for an empty database.
  static Attempt Inspect(const std::filesystem::path& path, bool& needsTable) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    // SQLite usually hands back a connection even when opening fails, and it must be closed too.
    // Holding a reference to db covers each return below, and the error text is built before the
    // destructor runs. The read-only connection is therefore gone before TryOpen opens the file
    // for writing.
    struct Closer {
      sqlite3*& db;
      ~Closer() {
        if (db) sqlite3_close(db);
      }
    } closer{db};
    if (rc != SQLITE_OK) return FailFor(db, rc, "cannot open");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    std::vector<std::string> rows;
    rc = QueryRows(db, "PRAGMA quick_check", rows);
    if (rc != SQLITE_OK) return FailFor(db, rc, "quick_check failed");
    // A sound database answers with exactly one row, "ok". Damage is reported as rows of text
    // while the statement itself succeeds, so the return code alone does not settle it.
    if (rows.size() != 1 || rows[0] != "ok") {
      return Fail(Outcome::Unusable, "quick_check: " + (rows.empty() ? std::string("no answer") : rows[0]));
    }
    std::string shape;
    rc = CheckShape(db, shape);
    if (rc != SQLITE_OK) return FailFor(db, rc, "cannot read the table layout");
    needsTable = false;
    // No preferences table is acceptable only when the schema is entirely empty. A count of "0"
    // sets needsTable, while "2" means the file holds something else and is refused.
    if (shape == "missing") {
      std::string others;
      rc = QueryText(db, "SELECT count(*) FROM sqlite_schema", others);
      if (rc != SQLITE_OK) return FailFor(db, rc, "cannot read the schema");
      if (others != "0") {
        return Fail(Outcome::Unusable,
                    fmt::format("it holds {} other table(s) or index(es) and no table preferences: not the game's "
                                "database",
                                others));
      }
      needsTable = true;
    } else if (!shape.empty()) {
      return Fail(Outcome::Unusable, shape);
    }
    Attempt ok;
    ok.outcome = Outcome::Ok;
    return ok;
  }

  // Runs the opening in stages and stops at the first failure, with the outcome telling the caller
  // whether the file may be moved. A store is handed out only after its layout was checked, its
  // statements prepared and its rows loaded.
  static Attempt TryOpen(const std::filesystem::path& path, Logger& log) {
    std::error_code ec;
    const bool existed = std::filesystem::exists(path, ec);
    if (ec) return Fail(Outcome::Failed, "cannot look at the file: " + ec.message());
    bool needsTable = true;
    if (existed) {
      // Asked up front because SQLite can fall back to a read-only connection when a read-write
      // open meets a write-protected file; the trouble would then show only at a later write.
      if (::access(path.c_str(), R_OK | W_OK) != 0) {
        return Fail(Outcome::Failed,
                    fmt::format("no permission to read and write the file ({})", std::strerror(errno)));
      }
      const auto size = std::filesystem::file_size(path, ec);
      if (ec) return Fail(Outcome::Failed, "cannot look at the file: " + ec.message());
      // A file of zero bytes has nothing to inspect. It is treated like a missing one: needsTable
      // keeps its initial true and the table is created below.
      if (size > 0) {
        Attempt inspected = Inspect(path, needsTable);
        if (inspected.outcome != Outcome::Ok) return inspected;
      }
    }
    std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(path, log));
    // A reference to the store's own member, so the connection belongs to the store from the
    // moment it is opened. On an early return the destructor finalizes what was prepared and
    // closes it.
    sqlite3*& db = store->db_;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return FailFor(db, rc, "cannot open");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // A damaged file must not be written into while closing it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Set first, so that switching a file to WAL syncs no more than needed.
    // A fresh file is made without syncs at all (the first flush syncs it,
    // its WAL and the folder): a power loss before that leaves no value
    // behind to lose (an empty file or one without the table is used as it
    // is, a torn one is moved aside).
    const bool fresh = needsTable;
    rc = sqlite3_exec(db, fresh ? "PRAGMA synchronous=OFF" : "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return FailFor(db, rc, "cannot set synchronous mode");

    std::string text;
    rc = QueryText(db, "PRAGMA journal_mode=WAL", text);
    if (rc != SQLITE_OK) return FailFor(db, rc, "cannot switch to WAL");
    if (text != "wal") return Fail(Outcome::Failed, "journal mode stays \"" + text + "\"");

    if (needsTable) {
      // The value column has no declared type, so SQLite applies no conversion and keeps integers,
      // reals and text as they were bound. Load relies on that when it compares the storage class
      // with the type column.
      rc = sqlite3_exec(db,
                        "CREATE TABLE IF NOT EXISTS preferences(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
                        "value)",
                        nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) return FailFor(db, rc, "cannot create the table");
    }
    // Normal syncing has to be back before the first real write. Setting unsynced_ makes the first
    // Flush sync the WAL even when no value has changed, since the table was created without
    // syncs.
    if (fresh) {
      rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) return FailFor(db, rc, "cannot set synchronous mode");
      store->unsynced_ = true;
    }
    // Checked again on the writable connection, because the inspection ran on another connection
    // that is already closed and was skipped for new or empty files. Here "missing" counts as a
    // wrong shape too.
    std::string shape;
    rc = CheckShape(db, shape);
    if (rc != SQLITE_OK) return FailFor(db, rc, "cannot read the table layout");
    if (!shape.empty()) return Fail(Outcome::Unusable, shape);

    // One statement serves new and existing keys: a conflict on the primary key replaces type and
    // value together, so a key that changes from int to text cannot keep its old type word.
    rc = Prepare(db,
                 "INSERT INTO preferences(key, type, value) VALUES(?1, ?2, ?3) "
                 "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                 store->upsert_);
    if (rc == SQLITE_OK) rc = Prepare(db, "DELETE FROM preferences WHERE key = ?1", store->remove_);
    if (rc == SQLITE_OK) rc = Prepare(db, "DELETE FROM preferences", store->removeAll_);
    if (rc != SQLITE_OK) return FailFor(db, rc, "cannot prepare statements");

    rc = Load(*store);
    if (rc != SQLITE_OK) return FailFor(db, rc, "cannot read the stored values");
    // Checkpointing at close is allowed again only now that the whole table has been read. On the
    // earlier returns the flag is still set, so closing leaves the WAL uncopied.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    Attempt ok;
    ok.store = std::move(store);
    ok.outcome = Outcome::Ok;
    return ok;
  }

  static Attempt FailFor(sqlite3* db, int rc, std::string_view what) {
    return Fail(MeansUnusableFile(rc) ? Outcome::Unusable : Outcome::Failed,
                fmt::format("{}: {}", what, ErrorText(db, rc)));
  }

  // The persistent flag tells SQLite that the statement will be kept and reused for a long time.
  // The store finalizes these statements in its destructor, before closing the connection.
  static int Prepare(sqlite3* db, const char* sql, sqlite3_stmt*& stmt) {
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  }

  // Runs a statement and collects the first column of every row as text.
  static int QueryRows(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      const auto* t = sqlite3_column_text(stmt, 0);
      rows.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
    }
    sqlite3_finalize(stmt);
    // Stepping ends with SQLITE_DONE on success, which is mapped to SQLITE_OK so callers test for
    // one value. After an error, rows may hold the part that was read before it.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  static int QueryText(sqlite3* db, const char* sql, std::string& text) {
    std::vector<std::string> rows;
    const int rc = QueryRows(db, sql, rows);
    text = rows.empty() ? std::string() : rows[0];
    return rc;
  }

  // shape becomes "missing" when there is no table, empty when it is right,
  // and otherwise says what is wrong.
  static int CheckShape(sqlite3* db, std::string& shape) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info(?1) ORDER BY cid", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    sqlite3_bind_text(stmt, 1, kTable, -1, SQLITE_STATIC);
    std::vector<std::pair<std::string, int>> columns;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      const auto* name = sqlite3_column_text(stmt, 0);
      columns.emplace_back(name ? reinterpret_cast<const char*>(name) : "", sqlite3_column_int(stmt, 1));
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return rc;
    if (columns.empty()) {
      // pk is the column's position within the primary key, counted from 1, so the pair {"key", 1}
      // demands that key is its first column. Order matters as well: (key, value, type) is
      // refused.
      shape = "missing";
    } else if (columns.size() != 3 || columns[0] != std::pair<std::string, int>{"key", 1} ||
               columns[1].first != "type" || columns[2].first != "value") {
      std::string names;
      for (const auto& c : columns) names += (names.empty() ? "" : ", ") + c.first;
      shape = "table preferences has columns (" + names + "), expected (key, type, value) keyed by key";
    } else {
      shape.clear();
    }
    return SQLITE_OK;
  }

  // Copies rows into values_ without marking any key as pending, since they are already in the
  // file. A row is accepted only when its type word agrees with SQLite's storage class, and one
  // bad row does not stop the rest.
  static int Load(SqlitePreferenceStore& store) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(store.db_, "SELECT key, type, value FROM preferences", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      // The text is fetched before its byte count, because fetching may convert the value and the
      // count must describe the converted form. Using the count also keeps any zero bytes inside
      // the key.
      const auto* keyText = sqlite3_column_text(stmt, 0);
      std::string key(keyText ? reinterpret_cast<const char*>(keyText) : "",
                      static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
      const auto* typeText = sqlite3_column_text(stmt, 1);
      const std::string type = typeText ? reinterpret_cast<const char*>(typeText) : "";
      const int valueType = sqlite3_column_type(stmt, 2);
      bool ok = false;
      if (type == "int" && valueType == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
        // SQLite integers have 64 bits. A stored 2147483648 is one above the int32_t maximum, so
        // it is reported and ignored instead of wrapping to a negative number.
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
          store.values_.insert_or_assign(key, static_cast<int32_t>(v));
          ok = true;
        }
      } else if (type == "float" && (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)) {
        store.values_.insert_or_assign(key, static_cast<float>(sqlite3_column_double(stmt, 2)));
        ok = true;
      } else if (type == "float" && valueType == SQLITE_NULL) {
        // SQLite stores a NaN as NULL.
        store.values_.insert_or_assign(key, std::numeric_limits<float>::quiet_NaN());
        ok = true;
      } else if (type == "text" && valueType == SQLITE_TEXT) {
        const auto* t = sqlite3_column_text(stmt, 2);
        store.values_.insert_or_assign(key, std::string(reinterpret_cast<const char*>(t),
                                                        static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2))));
        ok = true;
      }
      // A skipped row is absent from values_, so readers get their fallback. The key is not marked
      // either, so an ordinary write of other keys leaves the row alone.
      if (!ok) {
        store.log_.Warning(fmt::format(
            "Preference store: ignoring the stored value of \"{}\" in \"{}\" (type \"{}\" does not match its value); "
            "it stays in the file until the key is written again",
            key, store.path_.string(), type));
      }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }
};

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path path, Logger& log)
    : path_(std::move(path)), log_(log) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
  // A last try for marks left by held keys or failed writes. With nothing marked WritePending
  // returns true at once, which also covers a store whose opening stopped halfway.
  if (db_ && batchDepth_ == 0 && !WritePending()) {
    log_.Error(fmt::format("Preference store: {} value(s) could not be written to \"{}\" and are lost", PendingKeys(),
                           path_.string()));
  }
  // The flushes' syncs are done before the close checkpoints.
  WaitForSync();
  logSync_.reset();
  sqlite3_finalize(upsert_);
  sqlite3_finalize(remove_);
  sqlite3_finalize(removeAll_);
  if (db_) sqlite3_close(db_);
}

bool SqlitePreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int32_t SqlitePreferenceStore::GetInt(std::string_view key, int32_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // A key held under another type gives the fallback; nothing is converted. After SetFloat("x",
  // 2.0f), GetInt("x", 7) returns 7.
  const auto* v = std::get_if<int32_t>(&it->second);
  return v ? *v : fallback;
}

float SqlitePreferenceStore::GetFloat(std::string_view key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const auto* v = std::get_if<float>(&it->second);
  return v ? *v : fallback;
}

std::string SqlitePreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(fallback);
  const auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(fallback);
}

// Every data-changing statement passes through here, so the count and the gate see them all. The
// result is saved before the reset, which readies the statement for its next use and ends its hold
// on the transaction.
bool SqlitePreferenceStore::Step(sqlite3_stmt* stmt, std::string_view key) {
  ++statements_;
  if (gate_ && !gate_(statements_, key)) {
    sqlite3_reset(stmt);
    return false;
  }
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE;
}

// Text is bound as transient so that SQLite makes its own copy, while the type word is a literal
// that lives as long as the program. A reset keeps bindings, so they are cleared afterwards to
// release those copies.
bool SqlitePreferenceStore::Upsert(std::string_view key, const Value& value) {
  sqlite3_stmt* s = upsert_;
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(s, 2, TypeName(value), -1, SQLITE_STATIC);
  if (const auto* i = std::get_if<int32_t>(&value)) {
    sqlite3_bind_int64(s, 3, *i);
  } else if (const auto* f = std::get_if<float>(&value)) {
    sqlite3_bind_double(s, 3, static_cast<double>(*f));
  } else {
    const auto& t = std::get<std::string>(value);
    sqlite3_bind_text(s, 3, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
  }
  const bool ok = Step(s, key);
  sqlite3_clear_bindings(s);
  return ok;
}

bool SqlitePreferenceStore::Remove(std::string_view key) {
  sqlite3_bind_text(remove_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  const bool ok = Step(remove_, key);
  sqlite3_clear_bindings(remove_);
  return ok;
}

// Pending keys carry no values: the current state of values_ decides what is written. Three sets
// of one key inside a batch therefore become one upsert holding the last value, and a marked key
// that is no longer in the map becomes a delete.
bool SqlitePreferenceStore::WritePending() {
  if (pending_.empty() && !clearAll_) return true;
  // IMMEDIATE takes the write lock at the start, so a file locked by another connection is noticed
  // here, after the busy timeout, and not halfway through the statements.
  bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  // The wipe has to come before the marked keys. After DeleteAll and SetInt("a", 1) in one batch,
  // the table is emptied first and "a" is then inserted; the other order would lose it.
  if (ok && clearAll_) ok = Step(removeAll_, {});
  for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
    auto value = values_.find(*it);
    ok = value == values_.end() ? Remove(*it) : Upsert(*it, value->second);
  }
  if (ok) ok = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  // Read before the rollback, which would overwrite the connection's error state.
  const std::string error = ok ? std::string() : ErrorText(db_, sqlite3_extended_errcode(db_));
  // Some failures, such as a full disk, can make SQLite roll back on its own. Autocommit is off
  // only while a transaction is still open, so the rollback runs just when there is one to end.
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  const std::size_t written = pending_.size() + (clearAll_ ? 1 : 0);
  // Marks are dropped only after the commit succeeded. On failure all of them stay, along with
  // clearAll_, and the next attempt repeats the whole transaction.
  if (ok) {
    pending_.clear();
    clearAll_ = false;
    mustWrite_ = false;
    unsynced_ = true;
  }
  NoteOutcome(ok, written, error);
  return ok;
}

// Logs and notifies only when failing_ changes, while failedWrites_ counts each failed
// transaction. Three failures followed by a success add 3 to the count but give one error line,
// one recovery line and two health notices.
void SqlitePreferenceStore::NoteOutcome(bool ok, std::size_t written, const std::string& error) {
  if (ok) {
    if (!failing_) return;
    failing_ = false;
    const std::string detail = fmt::format("{} kept value(s) written", written);
    log_.Info(fmt::format("Preference store: writes reach \"{}\" again; {}", path_.string(), detail));
    NotifyHealth(false, detail);
    return;
  }
  ++failedWrites_;
  if (failing_) return;
  // Once per spell of failures, not per write.
  failing_ = true;
  log_.Error(
      fmt::format("Preference store: cannot write to \"{}\": {}; progress is kept in memory and written "
                  "again as soon as the disk takes it",
                  path_.string(), error));
  NotifyHealth(true, error);
}

void SqlitePreferenceStore::Changed(std::string_view key) {
  if (pending_.find(key) == pending_.end()) pending_.emplace(key);
  // While writes fail, every write tries the marked keys again.
  if (failing_ || held_.find(key) == held_.end()) mustWrite_ = true;
  // A held key on its own leaves mustWrite_ false and just stays marked. The next key that is not
  // held sets the flag, and its transaction takes the waiting keys along.
  if (batchDepth_ == 0 && mustWrite_) WritePending();
}

bool SqlitePreferenceStore::Assign(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
    return true;
  }
  // Floats compare by their bits, so a NaN written again is the same value
  // and -0 is not 0.
  const auto* oldFloat = std::get_if<float>(&it->second);
  const auto* newFloat = std::get_if<float>(&value);
  const bool same = oldFloat && newFloat ? std::bit_cast<uint32_t>(*oldFloat) == std::bit_cast<uint32_t>(*newFloat)
                                         : it->second == value;
  // While writes fail or a wipe is waiting, even an equal value counts as a change. The caller
  // then goes on to Changed, which can try the marked keys again.
  if (same && !failing_ && !clearAll_) return false;
  it->second = std::move(value);
  return true;
}

// Replaces the previous list. Keys already marked stay marked, so one that is no longer held goes
// out with the next transaction.
void SqlitePreferenceStore::HoldWritesOf(std::span<const std::string_view> keys) {
  held_.clear();
  for (std::string_view key : keys) held_.emplace(key);
}

void SqlitePreferenceStore::CommitHeld() {
  if (batchDepth_ == 0) WritePending();
}

void SqlitePreferenceStore::BeginBatch() { ++batchDepth_; }

// Batches nest, and only the outermost commit writes; a commit without a matching begin is
// ignored. A postponed Flush writes the marks itself. A batch that touched nothing but held keys
// writes nothing here and leaves them marked.
void SqlitePreferenceStore::CommitBatch() {
  if (batchDepth_ == 0) return;
  if (--batchDepth_ > 0) return;
  if (flushAfterBatch_) {
    flushAfterBatch_ = false;
    Flush();
  } else if (mustWrite_ || clearAll_) {
    WritePending();
  }
}

void SqlitePreferenceStore::SetInt(std::string_view key, int32_t value) {
  if (Assign(key, value)) Changed(key);
  // Observers hear of each set, also when the value was unchanged and no transaction was made.
  NotifyWrite(key, value);
}

void SqlitePreferenceStore::SetFloat(std::string_view key, float value) {
  if (Assign(key, value)) Changed(key);
  NotifyWrite(key, value);
}

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
  std::string text(value);
  if (Assign(key, text)) Changed(key);
  NotifyWrite(key, text);
}

void SqlitePreferenceStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  // Marked even when the key is not in memory, because the file may still hold a row for it that
  // Load ignored. WritePending finds no value and issues the delete.
  Changed(key);
  NotifyWrite(key, std::monostate{});
}

void SqlitePreferenceStore::DeleteAll() {
  // The old entries are kept aside so that observers can be told of each removed key after the map
  // is empty and the write was tried. Earlier marks are dropped because wiping the table covers
  // them.
  auto old = std::move(values_);
  values_.clear();
  pending_.clear();
  clearAll_ = true;
  if (batchDepth_ == 0) WritePending();
  for (const auto& entry : old) NotifyWrite(entry.first, std::monostate{});
}

void SqlitePreferenceStore::Flush() {
  if (batchDepth_ > 0) {
    // The batch's writes are not in the file yet: flush when it lands.
    flushAfterBatch_ = true;
    return;
  }
  // While writes fail the sync would not make them durable; that spell is
  // logged once already.
  if (!WritePending()) return;
  // A committed transaction is whole in the WAL; syncing the WAL makes it
  // survive a power loss too, as SQLite's own FULL mode does at each commit.
  // The sync runs on the store's sync thread, so the game does not wait the
  // disk's sync time; the close waits for it. Copying the WAL into the main
  // file (a checkpoint: two more syncs) waits for SQLite's automatic
  // checkpoint or the close, which syncs both files.
  if (unsynced_) {
    if (!logSync_) logSync_ = std::make_unique<BackgroundSync>(WithSuffix(path_, "-wal"));
    // When the request is not accepted, the WAL is synced right here on the calling thread
    // instead. If that fails too, unsynced_ stays set and the next Flush tries again.
    if (logSync_->Request() || SyncLog()) unsynced_ = false;
  }
  ReportSyncFailure();
  // The files' names in the folder are made durable once: the WAL keeps its
  // name until the store closes.
  if (!folderSynced_) {
    SyncPath(path_, O_RDONLY);
    // A bare file name has an empty parent path, which cannot be opened, so the current directory
    // stands in for it.
    SyncPath(path_.parent_path().empty() ? std::filesystem::path(".") : path_.parent_path(), O_RDONLY | O_DIRECTORY);
    folderSynced_ = true;
  }
}

void SqlitePreferenceStore::ReportSyncFailure() {
  if (!logSync_) return;
  // The failure is taken even when a warning was already given, so an old one does not linger in
  // the sync thread's object.
  const std::string failure = logSync_->TakeFailure();
  if (failure.empty() || syncWarned_) return;
  syncWarned_ = true;
  log_.Warning(fmt::format("Preference store: cannot sync the log of \"{}\" to the disk: {}", path_.string(), failure));
}

void SqlitePreferenceStore::WaitForSync() {
  if (logSync_) logSync_->Wait();
  ReportSyncFailure();
}

uint64_t SqlitePreferenceStore::LogSyncs() const { return logSync_ ? logSync_->done() : 0; }

bool SqlitePreferenceStore::SyncLog() {
  sqlite3_file* log = nullptr;
  // Asks SQLite for the file object it already has open for the log and syncs through that, so no
  // second descriptor is needed.
  if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK || !log || !log->pMethods)
    return true;  // no WAL open: nothing was written through it
  const int rc = log->pMethods->xSync(log, SQLITE_SYNC_NORMAL);
  if (rc != SQLITE_OK && !syncWarned_) {
    syncWarned_ = true;
    log_.Warning(fmt::format("Preference store: cannot sync the log of \"{}\" to the disk: {}", path_.string(),
                             ErrorText(db_, rc)));
  }
  return rc == SQLITE_OK;
}

std::string SqlitePreferenceStore::QuickCheck() const {
  std::vector<std::string> rows;
  const int rc = PreferenceStoreOpener::QueryRows(db_, "PRAGMA quick_check", rows);
  if (rc != SQLITE_OK) return ErrorText(db_, rc);
  std::string out;
  // Several findings are joined with "; " into one string, so the result equals "ok" only when
  // that was the sole row.
  for (const auto& r : rows) out += (out.empty() ? "" : "; ") + r;
  return out;
}

namespace {

std::string CorruptStamp(const WallClock& clock) {
  const DateTime d = clock.NowLocal();
  // Zero padding keeps the width fixed, so month 3 becomes "03" and the names sort in order of
  // time.
  return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", d.year, d.month, d.day, d.hour, d.minute, d.second);
}

// Renames the file and its -wal/-shm companions aside; returns the new path
// of the main file, or an empty path (with `error`) when the rename failed.
std::filesystem::path MoveAside(const std::filesystem::path& path, const WallClock& clock, std::string& error) {
  std::error_code ec;
  const std::filesystem::path base = WithSuffix(path, fmt::format(".corrupt-{}", CorruptStamp(clock)));
  std::filesystem::path target = base;
  // Two moves within the same second would give the same name, and a rename would replace the
  // earlier copy. A counter is added instead: the base name first, then "-2", then "-3". A
  // leftover -wal under a candidate name also rules it out.
  for (int n = 2; std::filesystem::exists(target, ec) || std::filesystem::exists(WithSuffix(target, "-wal"), ec); ++n) {
    target = WithSuffix(base, fmt::format("-{}", n));
  }
  std::filesystem::rename(path, target, ec);
  if (ec) {
    error = fmt::format("cannot rename \"{}\" to \"{}\": {}", path.string(), target.string(), ec.message());
    return {};
  }
  // SQLite finds these companions by the database's name. Left behind, they would sit beside the
  // fresh database created at the old path, and the moved file would lack transactions that exist
  // only in its WAL.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const auto from = WithSuffix(path, suffix);
    if (std::filesystem::exists(from, ec)) {
      std::filesystem::rename(from, WithSuffix(target, suffix), ec);
      if (ec) {
        error = fmt::format("cannot rename \"{}\": {}", from.string(), ec.message());
        return {};
      }
    }
  }
  return target;
}

}  // namespace

// Moves a file aside at most once: if the second TryOpen is not Ok either, the error is returned
// without another rename. Expected failures are logged and returned in error with a null store.
PreferenceStoreOpenResult OpenSqlitePreferenceStore(const std::filesystem::path& folder, Logger& log,
                                                    const WallClock& clock, const std::string& fileName) {
  PreferenceStoreOpenResult result;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    result.error = fmt::format("Preference store: cannot create the folder \"{}\": {}", folder.string(), ec.message());
    log.Error(result.error);
    return result;
  }
  const std::filesystem::path path = folder / fileName;
  auto attempt = PreferenceStoreOpener::TryOpen(path, log);
  if (attempt.outcome == PreferenceStoreOpener::Outcome::Unusable) {
    attempt.store.reset();  // close the connection before moving the files
    std::string moveError;
    result.movedTo = MoveAside(path, clock, moveError);
    if (result.movedTo.empty()) {
      result.error = fmt::format("Preference store: \"{}\" is unusable ({}) and could not be moved aside: {}",
                                 path.string(), attempt.reason, moveError);
      log.Error(result.error);
      return result;
    }
    result.replaced = true;
    log.Error(fmt::format("Preference store: \"{}\" is unusable ({}); moved it to \"{}\" and started a fresh store",
                          path.string(), attempt.reason, result.movedTo.string()));
    // The path is free now, so this attempt takes the route of a new file and creates the table.
    attempt = PreferenceStoreOpener::TryOpen(path, log);
  }
  if (attempt.outcome != PreferenceStoreOpener::Outcome::Ok) {
    result.error = fmt::format("Preference store: cannot open \"{}\": {}", path.string(), attempt.reason);
    log.Error(result.error);
    return result;
  }
  result.store = std::move(attempt.store);
  if (std::optional<std::string> killAt = SystemEnv("IR_TEST_STORE_KILL_AT_WRITE"); killAt && !killAt->empty()) {
    // "K": just before the K-th statement; "K:KEY": just before the K-th
    // write of KEY.
    const std::size_t colon = killAt->find(':');
    // strtol stops at the first character that is not a digit, so "3:coins" gives a count of 3 and
    // the key "coins", while "3" gives an empty key.
    const long count = std::strtol(killAt->c_str(), nullptr, 10);
    const std::string key = colon == std::string::npos ? std::string() : killAt->substr(colon + 1);
    result.store->SetWriteGate([count, key, seen = 0L](int n, std::string_view written) mutable {
      // Without a key the store's own statement number is compared. With one, seen grows only on
      // writes of that key, because && skips the increment for others; "2:coins" lets the first
      // write of "coins" pass and kills the process before the second.
      if (key.empty() ? n == count : (written == key && ++seen == count)) std::raise(SIGKILL);
      return true;
    });
  }
  return result;
}

}  // namespace ir::platform
