#pragma once
// The persistent key -> typed value map the game keeps its progress in.
// Values are int, float or text; reading a key with the wrong type, or an
// absent key, gives the default. Every write is durable at once (a crash
// loses nothing written); Flush additionally makes it durable against power
// loss. Reads come from memory.
//
// Keys that must agree (a sealed value and its companion, the writes of one
// run's end) are written inside a batch (PreferenceBatch): they reach the
// file together or not at all.
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace ir::platform {

enum class PreferenceType { Int, Float, Text };

class PreferenceStore {
public:
  virtual ~PreferenceStore() = default;

  virtual bool HasKey(std::string_view key) const = 0;
  virtual int32_t GetInt(std::string_view key, int32_t fallback = 0) const = 0;
  virtual float GetFloat(std::string_view key, float fallback = 0.0f) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;

  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  virtual void Flush() = 0;

  // Between BeginBatch and the matching CommitBatch the writes are held and
  // then land in the file in one transaction. Batches nest: only the
  // outermost commit writes; a Flush inside a batch happens once the batch
  // has landed. Reads see the new values at once. Use
  // PreferenceBatch rather than calling these directly.
  virtual void BeginBatch() {}
  virtual void CommitBatch() {}

  // Keys whose writes may wait for the next commit point: statistics that
  // change many times a minute (play time, counters) and gate nothing. A
  // write of such a key is kept in memory (reads see it at once) and reaches
  // the file with the next transaction of any other key, the next
  // CommitHeld or Flush, or when the store closes; a kill loses at most what
  // was held since then. Replaces the keys held before.
  virtual void HoldWritesOf(std::span<const std::string_view> keys) { (void)keys; }
  // A commit point (a wave's end, a screen change, the focus lost): writes
  // what is held, in one transaction.
  virtual void CommitHeld() {}

  // True while writes do not reach the file (a full disk, an I/O error): the
  // values are kept in memory and written again with the next write or flush
  // that gets through.
  virtual bool WritesFailing() const { return false; }
  // Called when WritesFailing changes (on the writing thread); `detail` says
  // why writes fail, or how many kept values were written on recovery.
  using HealthObserver = std::function<void(bool writesFailing, std::string_view detail)>;
  void SetHealthObserver(HealthObserver observer) { healthObserver_ = std::move(observer); }

  // Called after every successful write or delete (not for reads), on the
  // writing thread. The trace uses it. `value` is std::monostate for deletes;
  // DeleteAll reports each key it removed.
  using WriteObserver =
      std::function<void(std::string_view key, const std::variant<std::monostate, int32_t, float, std::string>& value)>;
  void SetWriteObserver(WriteObserver observer) { observer_ = std::move(observer); }

  // Counts the writes and deletes made so far (unchanged values included).
  // Equal counts mean nothing was written in between, so a reader that
  // checks a value every frame may keep what it read and computed from it
  // for as long as the count stays the same.
  uint64_t Revision() const { return revision_; }

protected:
  // Every write and delete of a store passes through here (before its
  // observer hears of it), which keeps Revision in step for every store.
  void NotifyWrite(std::string_view key, const std::variant<std::monostate, int32_t, float, std::string>& value) {
    ++revision_;
    if (observer_) observer_(key, value);
  }

  void NotifyHealth(bool writesFailing, std::string_view detail) const {
    if (healthObserver_) healthObserver_(writesFailing, detail);
  }

private:
  WriteObserver observer_;
  HealthObserver healthObserver_;
  uint64_t revision_ = 0;
};

// Groups the writes made during its lifetime into one batch of `store`.
class PreferenceBatch {
public:
  explicit PreferenceBatch(PreferenceStore& store) : store_(store) { store_.BeginBatch(); }
  ~PreferenceBatch() { store_.CommitBatch(); }
  PreferenceBatch(const PreferenceBatch&) = delete;
  PreferenceBatch& operator=(const PreferenceBatch&) = delete;

private:
  PreferenceStore& store_;
};

// A store that lives only in memory; for tests and for --data-dir-less runs.
class MemoryPreferenceStore : public PreferenceStore {
public:
  bool HasKey(std::string_view key) const override;
  int32_t GetInt(std::string_view key, int32_t fallback = 0) const override;
  float GetFloat(std::string_view key, float fallback = 0.0f) const override;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
  void SetInt(std::string_view key, int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  void Flush() override {}

  std::size_t Size() const { return values_.size(); }

private:
  std::map<std::string, std::variant<int32_t, float, std::string>, std::less<>> values_;
};

}  // namespace ir::platform
