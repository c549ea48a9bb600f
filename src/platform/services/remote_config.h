#pragma once
// Remote configuration as the game sees it (IRemoteConfig), and its local
// stand-in LocalRemoteConfig, which serves values from a JSON file.
//
// The stand-in keeps three layers of values: the defaults the game hands
// over, the active values (what reads see), and fetched values waiting for an
// activation. A fetch copies the served values into the waiting layer; an
// activation makes the waiting layer active. Active and waiting values are
// kept in a cache file across launches, so values fetched but not activated
// in one run come into force through the first activation of the next run.
// Every operation completes later on the scheduler's thread, and each one
// can be told to end cancelled or faulted.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_write_queue.h"
#include "platform/log.h"
#include "platform/services/delay_scheduler.h"
#include "platform/services/firebase_app.h"
#include "platform/wall_clock.h"

namespace ir::platform {

// Outcome of an asynchronous step, named as the service reports it.
enum class TaskStatus { RanToCompletion, Canceled, Faulted };
std::string_view TaskStatusName(TaskStatus status);

// Where a value came from: the empty value of an unknown key, the defaults,
// or the activated remote values.
enum class ValueSource { StaticValue, DefaultValue, RemoteValue };

// One typed view of a value: either the value or why it could not be
// converted.
template <class T>
struct Converted {
  std::optional<T> value;
  std::string error;
};

class RemoteConfigValue {
public:
  RemoteConfigValue() = default;
  RemoteConfigValue(std::string text, ValueSource source) : text_(std::move(text)), source_(source) {}

  ValueSource Source() const { return source_; }
  Converted<std::string> StringValue() const;
  // The whole text as a decimal integer.
  Converted<int64_t> LongValue() const;
  // The whole text as a decimal number (no inf or nan).
  Converted<double> DoubleValue() const;
  // "true", "t", "yes", "y", "on", "1" and "false", "f", "no", "n", "off",
  // "0" in any letter case, and the empty text as false.
  Converted<bool> BooleanValue() const;
  Converted<std::vector<uint8_t>> ByteArrayValue() const;

private:
  std::string text_;
  ValueSource source_ = ValueSource::StaticValue;
};

// Key -> value text, the form the service stores values in.
using ConfigMap = std::map<std::string, std::string, std::less<>>;

class IRemoteConfig {
public:
  virtual ~IRemoteConfig() = default;
  virtual void SetDefaultsAsync(ConfigMap defaults, std::function<void(TaskStatus)> completion) = 0;
  // A zero expiry always asks the server; otherwise a fetch younger than the
  // expiry is reused.
  virtual void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(TaskStatus)> completion) = 0;
  // `changed`: whether the values in force changed.
  virtual void ActivateAsync(std::function<void(TaskStatus, bool changed)> completion) = 0;
  virtual RemoteConfigValue GetValue(std::string_view key) const = 0;
  // Keys of the active values and the defaults, sorted, without duplicates.
  virtual std::vector<std::string> Keys() const = 0;
  virtual std::vector<std::string> GetKeysByPrefix(std::string_view prefix) const = 0;
};

enum class StepOutcome { Complete, Cancel, Fault };

struct LocalRemoteConfigSettings {
  ConfigMap values;  // what the server serves
  float setDefaultsLatencySeconds = 0.0f;
  float fetchLatencySeconds = 0.5f;
  float activateLatencySeconds = 0.05f;
  StepOutcome setDefaultsOutcome = StepOutcome::Complete;
  StepOutcome fetchOutcome = StepOutcome::Complete;
  StepOutcome activateOutcome = StepOutcome::Complete;
  // With no cache file yet, start as if an earlier run had fetched the
  // served values without activating them.
  bool pendingAtFirstStart = false;
  // Where active and waiting values are kept across launches; empty keeps
  // them in memory only.
  std::string cacheFile;
};

// Everything the local services read from one file (assets/remote_config.json
// or --remote-config FILE).
struct LocalServicesSettings {
  DependencyStatus dependencyStatus = DependencyStatus::Available;
  float dependencyCheckSeconds = 0.3f;
  LocalRemoteConfigSettings remoteConfig;
};

struct LocalServicesSettingsResult {
  std::optional<LocalServicesSettings> settings;
  std::string error;  // what was wrong and where
};

LocalServicesSettingsResult ParseLocalServicesSettings(std::string_view text, std::string_view where);
LocalServicesSettingsResult LoadLocalServicesSettings(const std::string& path);

class LocalRemoteConfig : public IRemoteConfig {
public:
  // Reads the cache file when the settings name one. A cache that cannot be
  // read is moved aside to "<file>.corrupt", reported on `log`, and the run
  // starts without cached values. `writes`, when given, saves the cache off
  // the caller's thread (and must outlive the service); without it each save
  // is done here and now.
  LocalRemoteConfig(IDelayScheduler& scheduler, const WallClock& clock, Logger& log, LocalRemoteConfigSettings settings,
                    FileWriteQueue* writes = nullptr);

  void SetDefaultsAsync(ConfigMap defaults, std::function<void(TaskStatus)> completion) override;
  void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(TaskStatus)> completion) override;
  void ActivateAsync(std::function<void(TaskStatus, bool changed)> completion) override;
  RemoteConfigValue GetValue(std::string_view key) const override;
  std::vector<std::string> Keys() const override;
  std::vector<std::string> GetKeysByPrefix(std::string_view prefix) const override;

  // Switches for tests and scripted runs.
  void SetServedValues(ConfigMap values);
  void SetServedValue(const std::string& key, std::string value);
  void SetOutcomes(StepOutcome setDefaults, StepOutcome fetch, StepOutcome activate);
  void SetFetchLatency(float seconds);

  int FetchCount() const;  // fetches that asked the server
  bool HasPendingValues() const;

private:
  void LoadCache();
  void SaveCacheLocked() const;

  IDelayScheduler& scheduler_;
  const WallClock& clock_;
  Logger& log_;
  mutable std::mutex mutex_;
  LocalRemoteConfigSettings settings_;
  FileWriteQueue* const writes_;
  ConfigMap defaults_;
  ConfigMap active_;
  std::optional<ConfigMap> pending_;
  std::optional<int64_t> lastFetchUnixSeconds_;
  int fetchCount_ = 0;
};

}  // namespace ir::platform
