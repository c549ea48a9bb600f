/*
 * Drives remote configuration through its stages: defaults set, cached values activated, new
 * values fetched, and those activated if allowed. Each response handler starts the next stage, and
 * a completed activation ends in LiveOpsDataActivated, which carries the key list that settings
 * assets compare with their own key. configKeys is rebuilt from the defaults and the assets at
 * each stage before it is used. Returning from pause can start another fetch once the minimum
 * interval has passed.
 */
#include "game/liveops/live_ops_config_wrapper.h"

#include <algorithm>
#include <cstdlib>

#include <fmt/format.h>

#include "game/foundation/signal_manager.h"
#include "game/liveops/signals.h"
#include "game/state/value_text.h"

namespace ir::game {

using ir::platform::TaskStatus;

namespace {

// Keeps the order of first appearance, so a, b, a becomes a, b. A string is moved only after the
// search has shown it to be new, and the emptied source list is then replaced as a whole.
void RemoveDuplicatesKeepFirst(std::vector<std::string>& keys) {
  std::vector<std::string> unique;
  unique.reserve(keys.size());
  for (auto& key : keys) {
    if (std::find(unique.begin(), unique.end(), key) == unique.end()) unique.push_back(std::move(key));
  }
  keys = std::move(unique);
}

}  // namespace

// Writes [-][days.]hh:mm:ss[.fraction], leaving out days and fraction when they are zero. For
// example, 93,784,005 ms is 1 day, 2 hours, 3 minutes, 4 seconds and 5 ms, giving
// "1.02:03:04.0050000"; -1500 ms gives "-00:00:01.5000000".
std::string FormatTimeSpan(std::chrono::milliseconds span) {
  const bool negative = span.count() < 0;
  // Work in unsigned so the most negative span cannot overflow.
  uint64_t ms = negative ? 0 - static_cast<uint64_t>(span.count()) : static_cast<uint64_t>(span.count());
  const uint64_t days = ms / 86'400'000;
  ms %= 86'400'000;
  const uint64_t hours = ms / 3'600'000;
  ms %= 3'600'000;
  const uint64_t minutes = ms / 60'000;
  ms %= 60'000;
  const uint64_t seconds = ms / 1000;
  ms %= 1000;
  std::string out = negative ? "-" : "";
  if (days > 0) out += fmt::format("{}.", days);
  out += fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds);
  // The fraction has seven digits, so milliseconds are scaled by 10,000 and padded with zeros: 5
  // becomes 0050000.
  if (ms > 0) out += fmt::format(".{:07}", ms * 10'000);
  return out;
}

LiveOpsConfigWrapper::LiveOpsConfigWrapper(Services& services, const ir::platform::WallClock& clock)
    : services_(services), clock_(clock) {}

bool LiveOpsConfigWrapper::OnCreated() {
  auto& statics = LiveOpsConfigWrapperStatics::Me(services_);
  // The flag is shared through the statics object, so an instance that finds it set does no setup.
  // Its created_ stays false, and OnDestroyed then does not remove a listener that this instance
  // never added.
  if (statics.isRegistered) return false;
  statics.isRegistered = true;
  dynamicDefaultValues.clear();
  Initialize();
  AddListener();
  created_ = true;
  return true;
}

void LiveOpsConfigWrapper::OnDestroyed() {
  if (created_) RemoveListener();
  created_ = false;
}

void LiveOpsConfigWrapper::OnApplicationPause(bool paused) {
  // Acts only on the return from pause, and not before the defaults response has set
  // isInitialized.
  if (!paused && isInitialized && shouldFetchOnUnPause) CheckAndAutoFetch();
}

bool LiveOpsConfigWrapper::HasKey(std::string_view keyName) const {
  return std::find(configKeys.begin(), configKeys.end(), keyName) != configKeys.end();
}

void LiveOpsConfigWrapper::UpdateKeyList() {
  configKeys.clear();
  // Keys of the defaults come first, then those of the assets. A key present in both is kept once,
  // at its earlier place.
  for (const auto& [key, value] : dynamicDefaultValues) configKeys.push_back(key);
  for (const LiveOpsAssets* asset : assets) {
    if (asset) configKeys.push_back(asset->Key());
  }
  RemoveDuplicatesKeepFirst(configKeys);
}

// A string is returned without the quotes that dump() would add. Numbers, arrays and objects
// become compact JSON, and invalid UTF-8 in them is replaced, where dump() would otherwise throw.
std::string LiveOpsConfigWrapper::DefaultText(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Looks only in dynamicDefaultValues. The stored JSON is first turned into text and then converted
// by RemoteConfigValue, so defaults follow that class's conversion rules. An unknown key or a
// failed conversion gives T{}: 0, false or an empty value.
template <class T>
T LiveOpsConfigWrapper::GetData(std::string_view key) const {
  const auto it = dynamicDefaultValues.find(std::string(key));
  if (it == dynamicDefaultValues.end()) return T{};
  const ir::platform::RemoteConfigValue value(DefaultText(it->second), ir::platform::ValueSource::DefaultValue);
  std::optional<T> converted;
  if constexpr (std::is_same_v<T, std::string>)
    converted = value.StringValue().value;
  else if constexpr (std::is_same_v<T, int64_t>)
    converted = value.LongValue().value;
  else if constexpr (std::is_same_v<T, float>) {
    if (const auto d = value.DoubleValue().value) converted = static_cast<float>(*d);
  } else if constexpr (std::is_same_v<T, bool>)
    converted = value.BooleanValue().value;
  else
    converted = value.ByteArrayValue().value;
  return converted.value_or(T{});
}

// The template's body is in this source file, so other files can link only against the types
// instantiated here. A further type needs its own line, and its own branch in GetData, because the
// last branch treats everything else as bytes.
template std::string LiveOpsConfigWrapper::GetData<std::string>(std::string_view) const;
template int64_t LiveOpsConfigWrapper::GetData<int64_t>(std::string_view) const;
template float LiveOpsConfigWrapper::GetData<float>(std::string_view) const;
template bool LiveOpsConfigWrapper::GetData<bool>(std::string_view) const;
template std::vector<uint8_t> LiveOpsConfigWrapper::GetData<std::vector<uint8_t>>(std::string_view) const;

void LiveOpsConfigWrapper::OnSetDefaultResponse(TaskStatus status, const std::string& plugin) {
  auto& log = services_.logger;
  if (status == TaskStatus::Canceled) {
    log.Error(plugin + ": OnSetDefaultResponse() - Setting default remote config data cancelled");
  } else if (status == TaskStatus::Faulted) {
    log.Error(plugin + ": OnSetDefaultResponse() - Setting default remote config data cancelled is faulted.");
  } else {
    log.Debug(plugin + ": OnSetDefaultResponse() - Default value set complete.");
  }
  // Runs for all outcomes: even when setting the defaults failed or was cancelled, the wrapper
  // counts as initialized and goes on to activate the cache and then fetch.
  isInitialized = true;
  UpdateKeyList();
  log.Debug("Firebase: OnSetDefaultResponse() - Activate(LocalCache)");
  ActivateFetchedData("Local Cache");
  log.Debug("Firebase: OnSetDefaultResponse() - Fetch Data called");
  FetchData();
}

void LiveOpsConfigWrapper::OnFetchResponse(TaskStatus status, const std::string& plugin) {
  auto& log = services_.logger;
  log.Debug(fmt::format("{0}: Remote Config Fetch Done, Status: {1}", plugin, ir::platform::TaskStatusName(status)));
  if (status == TaskStatus::Canceled) {
    log.Error(plugin + ": Remote Config Fetch is Cancelled.");
  } else if (status == TaskStatus::Faulted) {
    log.Error(plugin + ": Remote Config Fetch is faulted.");
  } else {
    // Only a completed fetch moves the time stamp, so after a failed one CheckAndAutoFetch still
    // measures from the last success.
    lastFetchTime = std::chrono::time_point_cast<std::chrono::milliseconds>(clock_.Now());
    log.Debug(plugin + ": Remote Config Fetch is completed.");
    UpdateKeyList();
    CheckAndAutoActiveNewData();
  }
  // The request to activate holds for one fetch. It is cleared whatever the outcome, but only
  // after CheckAndAutoActiveNewData has read it.
  shouldAutoActiveAfterDataFetched = false;
}

void LiveOpsConfigWrapper::CheckAndAutoActiveNewData() {
  auto& log = services_.logger;
  log.Debug(fmt::format("Firebase: ActivateFetchedData(Remote), shouldAutoActiveAfterDataFetched: {0}",
                        FormatBool(shouldAutoActiveAfterDataFetched)));
  // There are two ways to activation: the auto-activate key exists and its value is true, or the
  // one-time request is set. The request wins even if the key is missing or false; with neither,
  // the fetched data is not activated here.
  if (HasKey(autoActiveBoolKey) || shouldAutoActiveAfterDataFetched) {
    const bool isAutoActive = GetBool(autoActiveBoolKey);
    log.Debug(fmt::format("Firebase: ActivateFetchedData(Remote), IsAutoActive: {0}", FormatBool(isAutoActive)));
    if (isAutoActive || shouldAutoActiveAfterDataFetched) {
      log.Debug("Firebase: ActivateFetchedData(Remote) IsActive and will Activate fetched data");
      ActivateFetchedData("Remote");
    } else {
      log.Debug("Firebase: ActivateFetchedData(Remote) Is Not Active and did not Activate fetched data");
    }
  } else {
    log.Debug(fmt::format("Firebase: ActivateFetchedData(Remote) Has Auto Active Key {0}", FormatBool(false)));
    log.Debug("Firebase: ActivateFetchedData(Remote) No Auto Active Key.Returning from Here");
  }
}

void LiveOpsConfigWrapper::OnActivateResponse(TaskStatus status, bool changed, const std::string& location,
                                              const std::string& plugin) {
  auto& log = services_.logger;
  log.Debug(fmt::format("{0}: Location: {1}, Remote Data Activation,  Status: {2}", plugin, location,
                        ir::platform::TaskStatusName(status)));
  if (status == TaskStatus::Canceled) {
    log.Error(plugin + ": Location: " + location + ", Remote Data Activation is Cancelled.");
    return;
  }
  if (status == TaskStatus::Faulted) {
    log.Error(plugin + ": Location: " + location + ",Remote Data Activation is faulted.");
    return;
  }
  log.Debug(fmt::format("{0}: Location: {1}, Remote Data Activation is completed with flag: {2}.", plugin, location,
                        FormatBool(changed)));
  // The list is rebuilt here because the signal below carries it, and an asset whose key is not in
  // it ignores the activation.
  UpdateKeyList();
  std::string keyLines = "Firebase: OnFetchResponse()";
  for (const auto& key : configKeys) keyLines += "\n\t- Key: " + key;
  log.Debug(keyLines);
  // The callback runs before the signal, so it sees the state from before the signal's subscribers
  // have reacted. Both happen even when `changed` is false, which means an activation that brought
  // nothing new still starts the forced-update check.
  if (onFetchCompleted) onFetchCompleted(changed);
  log.Debug(plugin + ": Fire LiveOpsDataActivated signal");
  SignalManager::Me(services_).Fire(LiveOpsDataActivated{configKeys});
}

void LiveOpsConfigWrapper::CheckAndAutoFetch() {
  auto& log = services_.logger;
  log.Debug("Firebase: CheckAndAutoFetch()");
  if (!HasKey(fetchMinIntervalKey)) {
    log.Debug(fmt::format("Firebase: CheckAndAutoFetch() - Does not have fetch Interval Key. Has key > {0}",
                          FormatBool(false)));
    log.Debug("Firebase: CheckAndAutoFetch() - Returning from here");
    return;
  }
  const int64_t interval = GetLong(fetchMinIntervalKey);
  log.Debug(fmt::format("Firebase: CheckAndAutoFetch() - Minimum Fetch Interval {0}", interval));
  // Zero or a negative interval turns fetching on resume off.
  if (interval <= 0) {
    log.Debug("Firebase: CheckAndAutoFetch() - Minimum Fetch Interval < 0 . Returning form here");
    return;
  }
  const auto now = std::chrono::time_point_cast<std::chrono::milliseconds>(clock_.Now());
  const std::chrono::milliseconds difference = now - lastFetchTime;
  const double totalSeconds = static_cast<double>(difference.count()) / 1000.0;
  log.Debug(fmt::format("Firebase: CheckAndAutoFetch() - Fetch Time Difference  = {0}", FormatTimeSpan(difference)));
  // The interval is in seconds and must be exceeded: with 3600, a difference of 3,600,000 ms is
  // not yet due, but 3,600,001 ms is. If the clock was set back the difference can be negative,
  // and then no fetch is due.
  const bool due = static_cast<double>(interval) < totalSeconds;
  log.Debug(fmt::format("Firebase: CheckAndAutoFetch() - MinInterval < dif.Total Seconds -> {0}", FormatBool(due)));
  if (due) {
    log.Debug("Firebase: CheckAndAutoFetch() - MinInterval < dif.Total Seconds is True. Fetch data");
    FetchData();
  }
}

}  // namespace ir::game
