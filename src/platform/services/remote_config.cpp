/*
 * Parses the settings of the local services and runs a remote configuration from them, with a
 * cache file that carries values across launches. Values move in steps: a fetch copies the served
 * values into the pending map, an activation moves the pending map into the active one, and
 * lookups read the active map and then the defaults. The three asynchronous steps run as tasks on
 * the scheduler and share their state with the readers through one mutex. Conversions from the
 * stored text happen only when a caller asks a value for a type.
 */
#include "platform/services/remote_config.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/file_io.h"
#include "platform/json_util.h"

namespace ir::platform {

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char can hold for non-ASCII bytes.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A message stays one short line whatever the file or the value holds.
std::string Quoted(std::string_view text) { return QuotedForMessage(text); }

// "none" means no failure, so it maps to Complete. Any other unlisted word gives nothing, which
// the settings parser turns into an error.
std::optional<StepOutcome> ParseOutcome(std::string_view name) {
  if (name == "none") return StepOutcome::Complete;
  if (name == "cancel") return StepOutcome::Cancel;
  if (name == "fault") return StepOutcome::Fault;
  return std::nullopt;
}

TaskStatus StatusOf(StepOutcome outcome) {
  switch (outcome) {
    case StepOutcome::Cancel: return TaskStatus::Canceled;
    case StepOutcome::Fault: return TaskStatus::Faulted;
    case StepOutcome::Complete: break;
  }
  return TaskStatus::RanToCompletion;
}

// The text form a served JSON value is stored in.
std::optional<std::string> ValueText(const nlohmann::json& value) {
  // A string is stored without its JSON quotes, so the served values "5" and 5 both end up as the
  // text 5. Null has no text form and is refused by the caller.
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  if (value.is_number() || value.is_object() || value.is_array()) return CompactJson(value);
  return std::nullopt;
}

// All or nothing: a single value that is not a string rejects the whole object, so a caller never
// gets part of a map.
std::optional<ConfigMap> MapFromJson(const nlohmann::json& object) {
  if (!object.is_object()) return std::nullopt;
  ConfigMap out;
  for (const auto& [key, value] : object.items()) {
    if (!value.is_string()) return std::nullopt;
    out[key] = value.get<std::string>();
  }
  return out;
}

nlohmann::json MapToJson(const ConfigMap& map) {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [key, value] : map) out[key] = value;
  return out;
}

}  // namespace

std::string_view TaskStatusName(TaskStatus status) {
  switch (status) {
    case TaskStatus::Canceled: return "Canceled";
    case TaskStatus::Faulted: return "Faulted";
    case TaskStatus::RanToCompletion: break;
  }
  return "RanToCompletion";
}

Converted<std::string> RemoteConfigValue::StringValue() const { return {text_, {}}; }

// std::from_chars skips no spaces and takes no leading plus sign, and it reports overflow through
// ec. The comparison of end with last refuses trailing text: for "12ab" parsing stops after 12,
// end differs from last and an error is returned.
Converted<int64_t> RemoteConfigValue::LongValue() const {
  int64_t value = 0;
  const char* first = text_.data();
  const char* last = first + text_.size();
  const auto [end, ec] = std::from_chars(first, last, value);
  if (text_.empty() || ec != std::errc() || end != last) {
    return {std::nullopt, fmt::format("{} is not a 64-bit integer", Quoted(text_))};
  }
  return {value, {}};
}

// Works like LongValue, with one more test: std::from_chars also accepts "inf" and "nan", which
// std::isfinite turns into errors.
Converted<double> RemoteConfigValue::DoubleValue() const {
  double value = 0.0;
  const char* first = text_.data();
  const char* last = first + text_.size();
  const auto [end, ec] = std::from_chars(first, last, value);
  if (text_.empty() || ec != std::errc() || end != last || !std::isfinite(value)) {
    return {std::nullopt, fmt::format("{} is not a number", Quoted(text_))};
  }
  return {value, {}};
}

// The comparison ignores case. Empty text counts as false, so a key that GetValue finds nowhere
// converts to false here, while LongValue and DoubleValue return an error for it.
Converted<bool> RemoteConfigValue::BooleanValue() const {
  const std::string lower = Lower(text_);
  for (const char* word : {"true", "t", "yes", "y", "on", "1"}) {
    if (lower == word) return {true, {}};
  }
  for (const char* word : {"", "false", "f", "no", "n", "off", "0"}) {
    if (lower == word) return {false, {}};
  }
  return {std::nullopt, fmt::format("{} is not a boolean", Quoted(text_))};
}

// The bytes of the text as they are stored, with no decoding and no terminating zero.
Converted<std::vector<uint8_t>> RemoteConfigValue::ByteArrayValue() const {
  return {std::vector<uint8_t>(text_.begin(), text_.end()), {}};
}

// Stops at the first problem. The settings are built in a local and moved into the result only
// after every member has passed, so a result with an error carries no half-filled settings.
LocalServicesSettingsResult ParseLocalServicesSettings(std::string_view text, std::string_view where) {
  LocalServicesSettingsResult result;
  const std::optional<nlohmann::json> parsed = ParseJsonObject(text, where, result.error);
  if (!parsed) return result;
  const nlohmann::json& root = *parsed;
  LocalServicesSettings settings;
  auto fail = [&](const std::string& message) {
    result.error = fmt::format("{}: {}", where, message);
    return result;
  };
  // Writes the error itself and returns false, so its callers just return the result. Both ends of
  // the range are allowed: 0 and 60 pass, 60.5 does not.
  auto readSeconds = [&](const nlohmann::json& value, std::string_view member, float& out) -> bool {
    if (!value.is_number() || value.get<double>() < 0.0 || value.get<double>() > 60.0) {
      result.error = fmt::format("{}: \"{}\" must be a number of seconds from 0 to 60", where, member);
      return false;
    }
    out = value.get<float>();
    return true;
  };

  // Only members present in the text are visited; an absent one keeps the default its settings
  // struct gives it.
  for (const auto& [member, value] : root.items()) {
    if (member == "dependencyStatus") {
      // A value that is not a string takes the same path as an unknown name, so both give the
      // message that lists the accepted names.
      const auto status = value.is_string() ? ParseDependencyStatus(value.get<std::string>()) : std::nullopt;
      if (!status) {
        return fail(fmt::format("\"dependencyStatus\" must be one of {}", DependencyStatusNames()));
      }
      settings.dependencyStatus = *status;
    } else if (member == "dependencyCheckSeconds") {
      if (!readSeconds(value, member, settings.dependencyCheckSeconds)) return result;
    } else if (member == "setDefaultsLatencySeconds") {
      if (!readSeconds(value, member, settings.remoteConfig.setDefaultsLatencySeconds)) return result;
    } else if (member == "fetchLatencySeconds") {
      if (!readSeconds(value, member, settings.remoteConfig.fetchLatencySeconds)) return result;
    } else if (member == "activateLatencySeconds") {
      if (!readSeconds(value, member, settings.remoteConfig.activateLatencySeconds)) return result;
    } else if (member == "pendingAtFirstStart") {
      if (!value.is_boolean()) return fail("\"pendingAtFirstStart\" must be true or false");
      settings.remoteConfig.pendingAtFirstStart = value.get<bool>();
    } else if (member == "failures") {
      if (!value.is_object()) return fail("\"failures\" must be an object");
      for (const auto& [step, outcomeValue] : value.items()) {
        // The step name picks the field to write; a null target after the three tests means the
        // name is unknown.
        StepOutcome* target = nullptr;
        if (step == "setDefaults") target = &settings.remoteConfig.setDefaultsOutcome;
        if (step == "fetch") target = &settings.remoteConfig.fetchOutcome;
        if (step == "activate") target = &settings.remoteConfig.activateOutcome;
        if (!target) {
          return fail(
              fmt::format("\"failures\" has unknown step {} (known: setDefaults, fetch, activate)", Quoted(step)));
        }
        const auto outcome = outcomeValue.is_string() ? ParseOutcome(outcomeValue.get<std::string>()) : std::nullopt;
        if (!outcome) return fail(fmt::format("\"failures.{}\" must be \"none\", \"cancel\" or \"fault\"", step));
        *target = *outcome;
      }
    } else if (member == "values") {
      if (!value.is_object()) return fail("\"values\" must be an object of key: value");
      for (const auto& [key, served] : value.items()) {
        if (key.empty()) return fail("\"values\" has an empty key");
        const auto textValue = ValueText(served);
        if (!textValue) {
          return fail(fmt::format("value of {} must be a string, number, boolean, object or array", Quoted(key)));
        }
        settings.remoteConfig.values[key] = *textValue;
      }
    } else {
      return fail(fmt::format("unknown member {}", Quoted(member)));
    }
  }
  result.settings = std::move(settings);
  return result;
}

LocalServicesSettingsResult LoadLocalServicesSettings(const std::string& path) {
  const std::optional<std::string> text = ReadWholeFile(path);
  if (!text) {
    LocalServicesSettingsResult result;
    result.error = fmt::format("{}: cannot be opened", path);
    return result;
  }
  return ParseLocalServicesSettings(*text, path);
}

LocalRemoteConfig::LocalRemoteConfig(IDelayScheduler& scheduler, const WallClock& clock, Logger& log,
                                     LocalRemoteConfigSettings settings, FileWriteQueue* writes)
    : scheduler_(scheduler), clock_(clock), log_(log), settings_(std::move(settings)), writes_(writes) {
  // An earlier instance of this run may still be saving the cache.
  if (writes_ && !settings_.cacheFile.empty()) writes_->Wait();
  // Runs without the mutex: the object is still being constructed, so no task of its own and no
  // other caller can reach the maps yet.
  LoadCache();
}

// Ends in one of four ways: no cache, a cache that cannot be opened, a cache fully loaded, or a
// damaged cache that is logged and dropped. None of them stops the construction.
void LocalRemoteConfig::LoadCache() {
  const std::string& path = settings_.cacheFile;
  std::error_code ec;
  // An absent file is what marks a first start, and without a cache path each run counts as one.
  // With pendingAtFirstStart the served values are then staged at once, so an ActivateAsync can
  // apply them with no fetch before it. The error_code overload returns false on an error instead
  // of throwing.
  if (path.empty() || !std::filesystem::exists(path, ec)) {
    if (settings_.pendingAtFirstStart) pending_ = settings_.values;
    return;
  }
  std::string problem;
  try {
    const std::optional<std::string> text = ReadWholeFile(path);
    if (!text) {
      // Too many open files, no permission: nothing says the file is bad,
      // so it stays where it is.
      log_.Error(
          fmt::format("Remote config cache {} cannot be opened now ({}); it is kept and the run starts "
                      "without cached values",
                      path, std::strerror(errno)));
      return;
    }
    std::string error;
    const std::optional<nlohmann::json> parsed = ParseJson(*text, "the cache", error);
    if (!parsed) throw std::runtime_error(error);
    const nlohmann::json& root = *parsed;
    // "active" is required, whereas "pending" and "lastFetch" may be missing or null, which leaves
    // their optionals empty.
    const auto active = root.is_object() && root.contains("active") ? MapFromJson(root["active"]) : std::nullopt;
    if (!active) throw std::runtime_error("\"active\" must be an object of text values");
    active_ = *active;
    if (root.contains("pending") && !root["pending"].is_null()) {
      const auto pending = MapFromJson(root["pending"]);
      if (!pending) throw std::runtime_error("\"pending\" must be null or an object of text values");
      pending_ = *pending;
    }
    if (root.contains("lastFetch") && !root["lastFetch"].is_null()) {
      if (!root["lastFetch"].is_number_integer()) throw std::runtime_error("\"lastFetch\" must be whole seconds");
      lastFetchUnixSeconds_ = root["lastFetch"].get<int64_t>();
    }
    // A good cache leaves here; the code after the catch runs only when something threw.
    return;
  } catch (const std::exception& e) {
    problem = e.what();
  }
  // The members are filled one after another, so a bad "lastFetch" is found when active_ and
  // pending_ may already be set. Clearing all three keeps a run from starting with part of a
  // damaged cache.
  active_.clear();
  pending_.reset();
  lastFetchUnixSeconds_.reset();
  const std::string aside = path + ".corrupt";
  // With the file out of the way the next launch does not trip over it again. A failed rename only
  // changes the log text.
  std::filesystem::rename(path, aside, ec);
  log_.Error(fmt::format("Remote config cache {} cannot be read ({}); {}", path, problem,
                         ec ? fmt::format("it could not be moved aside ({})", ec.message())
                            : fmt::format("it was moved to {} and the run starts without cached values", aside)));
}

// The caller holds mutex_, so the three members written belong to the same moment. An empty
// optional is written as null, which LoadCache reads back as not set.
void LocalRemoteConfig::SaveCacheLocked() const {
  const std::string& path = settings_.cacheFile;
  if (path.empty()) return;
  nlohmann::json root;
  root["active"] = MapToJson(active_);
  root["pending"] = pending_ ? MapToJson(*pending_) : nlohmann::json();
  root["lastFetch"] = lastFetchUnixSeconds_ ? nlohmann::json(*lastFetchUnixSeconds_) : nlohmann::json();
  ReplaceWholeFile(
      writes_, &log_, path, CompactJson(root),
      {LogLevel::Error, "Remote config cache not saved (", "); the values of this run are kept in memory"});
}

// The latency is read now, but the outcome only when the task runs, so a SetOutcomes call made in
// between still decides it. On success the new map replaces the earlier defaults as a whole;
// nothing is merged. Defaults are not written to the cache, so each run has to set them again.
void LocalRemoteConfig::SetDefaultsAsync(ConfigMap defaults, std::function<void(TaskStatus)> completion) {
  float latency;
  {
    std::lock_guard lock(mutex_);
    latency = settings_.setDefaultsLatencySeconds;
  }
  // The task keeps a plain this, so the object must still exist when it runs. The lambda is
  // mutable because it moves its captured defaults out.
  scheduler_.Schedule(latency, [this, defaults = std::move(defaults), completion = std::move(completion)]() mutable {
    TaskStatus status;
    {
      std::lock_guard lock(mutex_);
      status = StatusOf(settings_.setDefaultsOutcome);
      if (status == TaskStatus::RanToCompletion) defaults_ = std::move(defaults);
    }
    // Called after the lock is released: std::mutex is not recursive, so a completion that called
    // GetValue under it would deadlock.
    if (completion) completion(status);
  });
}

// Stages the served values without making them visible; GetValue keeps its answers until
// ActivateAsync succeeds. A cancelled or faulted fetch changes nothing but the reported status.
void LocalRemoteConfig::FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(TaskStatus)> completion) {
  float latency;
  {
    std::lock_guard lock(mutex_);
    latency = settings_.fetchLatencySeconds;
  }
  scheduler_.Schedule(latency, [this, cacheExpiration, completion = std::move(completion)] {
    TaskStatus status;
    {
      std::lock_guard lock(mutex_);
      status = StatusOf(settings_.fetchOutcome);
      if (status == TaskStatus::RanToCompletion) {
        const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(clock_.Now().time_since_epoch()).count();
        // With an expiration of 3600 and a last fetch at second 10000, a fetch at 12000 is fresh
        // (2000 < 3600) and one at 13600 is not. An expiration of 0 fetches each time. A fresh
        // fetch stages nothing yet still reports RanToCompletion.
        const bool fresh = cacheExpiration.count() > 0 && lastFetchUnixSeconds_ &&
                           now - *lastFetchUnixSeconds_ < cacheExpiration.count();
        if (!fresh) {
          ++fetchCount_;
          // A copy, so later SetServedValue calls do not alter what is already staged. An earlier
          // pending map that was not activated is replaced.
          pending_ = settings_.values;
          lastFetchUnixSeconds_ = now;
          SaveCacheLocked();
        }
      }
    }
    if (completion) completion(status);
  });
}

// With nothing pending the step still succeeds and reports changed as false. The same goes for a
// pending map equal to the active one, though that one is moved over and saved.
void LocalRemoteConfig::ActivateAsync(std::function<void(TaskStatus, bool)> completion) {
  float latency;
  {
    std::lock_guard lock(mutex_);
    latency = settings_.activateLatencySeconds;
  }
  scheduler_.Schedule(latency, [this, completion = std::move(completion)] {
    TaskStatus status;
    bool changed = false;
    {
      std::lock_guard lock(mutex_);
      status = StatusOf(settings_.activateOutcome);
      if (status == TaskStatus::RanToCompletion && pending_) {
        // Compared before the move, since the pending map no longer holds its values afterwards.
        changed = *pending_ != active_;
        active_ = std::move(*pending_);
        // Moving out of the map leaves the optional engaged, so without the reset HasPendingValues
        // would stay true and the next activation would apply a moved-from map.
        pending_.reset();
        SaveCacheLocked();
      }
    }
    if (completion) completion(status, changed);
  });
}

// An active value wins over a default for the same key. A key in neither map gives empty text
// marked StaticValue, which lets a caller tell it from a value that was set to empty.
RemoteConfigValue LocalRemoteConfig::GetValue(std::string_view key) const {
  std::lock_guard lock(mutex_);
  if (const auto it = active_.find(key); it != active_.end()) return {it->second, ValueSource::RemoteValue};
  if (const auto it = defaults_.find(key); it != defaults_.end()) return {it->second, ValueSource::DefaultValue};
  return {std::string(), ValueSource::StaticValue};
}

// Each key starts with the empty prefix, so this lists them all.
std::vector<std::string> LocalRemoteConfig::Keys() const { return GetKeysByPrefix({}); }

// Keys that are only served or pending are not listed. Copies are returned, so the list stays
// valid after the lock is released.
std::vector<std::string> LocalRemoteConfig::GetKeysByPrefix(std::string_view prefix) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> keys;
  for (const ConfigMap* map : {&active_, &defaults_}) {
    for (const auto& [key, value] : *map) {
      if (key.starts_with(prefix)) keys.push_back(key);
    }
  }
  // std::unique drops only neighbouring duplicates, so the sort must come first. Active keys a, c
  // and default keys b, c are gathered as a, c, b, c, sorted to a, b, c, c and returned as a, b,
  // c.
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

// Changes only what a later fetch will stage; the pending and active maps stay as they are. A
// fetch already waiting on the scheduler picks up the new values, because it reads them when it
// runs.
void LocalRemoteConfig::SetServedValues(ConfigMap values) {
  std::lock_guard lock(mutex_);
  settings_.values = std::move(values);
}

// Adds the key or replaces its value, leaving the other served values alone.
void LocalRemoteConfig::SetServedValue(const std::string& key, std::string value) {
  std::lock_guard lock(mutex_);
  settings_.values[key] = std::move(value);
}

// Also applies to steps that are scheduled but have not run yet, since each reads its outcome
// inside its task.
void LocalRemoteConfig::SetOutcomes(StepOutcome setDefaults, StepOutcome fetch, StepOutcome activate) {
  std::lock_guard lock(mutex_);
  settings_.setDefaultsOutcome = setDefaults;
  settings_.fetchOutcome = fetch;
  settings_.activateOutcome = activate;
}

// Unlike the outcomes, this affects only later FetchAsync calls; one already scheduled keeps its
// delay.
void LocalRemoteConfig::SetFetchLatency(float seconds) {
  std::lock_guard lock(mutex_);
  settings_.fetchLatencySeconds = seconds;
}

// Counts the fetches that staged values; fresh, cancelled and faulted ones are left out.
int LocalRemoteConfig::FetchCount() const {
  std::lock_guard lock(mutex_);
  return fetchCount_;
}

// An empty pending map still counts as pending: activating it would clear the active values.
bool LocalRemoteConfig::HasPendingValues() const {
  std::lock_guard lock(mutex_);
  return pending_.has_value();
}

}  // namespace ir::platform
