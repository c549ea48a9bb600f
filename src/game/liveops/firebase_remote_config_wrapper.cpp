/*
 * Implements the configuration wrapper on top of IRemoteConfig. A successful Firebase signal leads
 * to SetDefaultValue; defaults, fetch and activation each start an asynchronous call whose
 * completion is posted to the main thread and passed to a response handler. Reads go straight to
 * the service and fall back to GetData when a value can't be converted.
 */
#include "game/liveops/firebase_remote_config_wrapper.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/foundation/signal_manager.h"
#include "game/state/value_text.h"
#include "platform/json_util.h"

namespace ir::game {

using ir::platform::TaskStatus;

FirebaseRemoteConfigWrapper::FirebaseRemoteConfigWrapper(Services& services, const ir::platform::WallClock& clock,
                                                         ir::platform::IRemoteConfig& remoteConfig)
    : LiveOpsConfigWrapper(services, clock), remoteConfig_(remoteConfig) {}

// The override has to be called here: once this destructor ends, the base class can no longer
// reach it.
FirebaseRemoteConfigWrapper::~FirebaseRemoteConfigWrapper() { RemoveListener(); }

std::shared_ptr<FirebaseRemoteConfigWrapper> FirebaseRemoteConfigWrapper::Create(
    Services& services, const ir::platform::WallClock& clock, ir::platform::IRemoteConfig& remoteConfig) {
  // Shared ownership must exist before Initialize runs, because that calls shared_from_this; this
  // is why setup isn't done in the constructor.
  auto wrapper = std::make_shared<FirebaseRemoteConfigWrapper>(services, clock, remoteConfig);
  if (!wrapper->OnCreated()) return nullptr;
  return wrapper;
}

void FirebaseRemoteConfigWrapper::Initialize() {
  auto self = std::static_pointer_cast<FirebaseRemoteConfigWrapper>(shared_from_this());
  // One object is registered under three types, so a lookup by any of them reaches the same
  // wrapper.
  services_.resolver.Register<IVarWrapper>(self);
  services_.resolver.Register<LiveOpsConfigWrapper>(self);
  services_.resolver.Register<FirebaseRemoteConfigWrapper>(self);
}

void FirebaseRemoteConfigWrapper::AddListener() {
  SignalManager& bus = SignalManager::Me(services_);
  bus.SubscribeSignal(this, &FirebaseRemoteConfigWrapper::OnFirebaseInit);
  // Remembering the bus lets RemoveListener work without looking it up again, and null marks "not
  // subscribed". The bus must still exist when the listener is removed.
  subscribedBus_ = &bus;
}

void FirebaseRemoteConfigWrapper::RemoveListener() {
  if (subscribedBus_) subscribedBus_->UnsubscribeSignal(this, &FirebaseRemoteConfigWrapper::OnFirebaseInit);
  // Clearing the pointer makes a second call, such as the destructor's after an explicit removal,
  // do nothing.
  subscribedBus_ = nullptr;
}

void FirebaseRemoteConfigWrapper::OnFirebaseInit(const FirebaseInitSignal& signal) {
  services_.logger.Debug(
      fmt::format("{0}: Inits: {1}, Try to connect with Remote Config", PLUGIN_NAME, FormatBool(signal.isConnected)));
  // Without a connection no defaults are handed over; a later signal that reports one still gets
  // through.
  if (!signal.isConnected) return;
  SetDefaultValue();
}

// Builds two views of the defaults: map keeps the typed values for the log line, while defaults
// holds them as the text the service takes.
void FirebaseRemoteConfigWrapper::SetDefaultValue() {
  nlohmann::json map = nlohmann::json::object();
  ir::platform::ConfigMap defaults;
  for (const auto& [key, value] : dynamicDefaultValues) {
    map[key] = value;
    defaults[key] = DefaultText(value);
  }
  services_.logger.Debug("Firebase: Setting default value: " + ir::platform::CompactJson(map));
  // Taken as a local reference so that the callback can post without touching this; the guard goes
  // along with the task that does use it. FetchData and ActivateFetchedData do the same.
  MainThreadQueue& queue = services_.mainThread;
  remoteConfig_.SetDefaultsAsync(std::move(defaults), [this, &queue, guard = lifetime_.Guard()](TaskStatus status) {
    queue.Post(guard, [this, status] { OnSetDefaultResponse(status, PLUGIN_NAME); });
  });
}

void FirebaseRemoteConfigWrapper::FetchData(std::chrono::seconds expireTimeSpan, bool autoActive) {
  services_.logger.Debug("Firebase: Fetching data...");
  // Set before the fetch starts, since the completion may come at any moment. The choice lives in
  // the object and not in the callback, so a second call before the first completes overwrites it.
  shouldAutoActiveAfterDataFetched = autoActive;
  MainThreadQueue& queue = services_.mainThread;
  remoteConfig_.FetchAsync(expireTimeSpan, [this, &queue, guard = lifetime_.Guard()](TaskStatus status) {
    queue.Post(guard, [this, status] { OnFetchResponse(status, PLUGIN_NAME); });
  });
}

void FirebaseRemoteConfigWrapper::ActivateFetchedData(const std::string& location) {
  services_.logger.Debug("Firebase: ActivateFetchedData: location " + location);
  MainThreadQueue& queue = services_.mainThread;
  // location is copied into the callback and again into the task, because the caller's string may
  // be gone when they run.
  remoteConfig_.ActivateAsync([this, &queue, location, guard = lifetime_.Guard()](TaskStatus status, bool changed) {
    queue.Post(guard,
               [this, status, changed, location] { OnActivateResponse(status, changed, location, PLUGIN_NAME); });
  });
}

void FirebaseRemoteConfigWrapper::UpdateKeyList() {
  LiveOpsConfigWrapper::UpdateKeyList();
  for (auto& key : remoteConfig_.Keys()) {
    // Appends only keys not listed yet: if the list holds a and b and the service reports b and c,
    // the result is a, b, c. The key is moved last, after the search has used it.
    if (std::find(configKeys.begin(), configKeys.end(), key) == configKeys.end()) configKeys.push_back(std::move(key));
  }
}

std::vector<std::string> FirebaseRemoteConfigWrapper::GetKeysByPrefix(std::string_view prefix) {
  return remoteConfig_.GetKeysByPrefix(prefix);
}

bool FirebaseRemoteConfigWrapper::HasRemoteKey(std::string_view key) {
  // An empty key is turned down before the service is asked. A key whose value comes from a
  // default or any source other than RemoteValue counts as absent.
  return !key.empty() && remoteConfig_.GetValue(key).Source() == ir::platform::ValueSource::RemoteValue;
}

// Common path of the typed getters: view converts the service's value and returns either a result
// or an error text. A failed conversion is logged as a warning and answered with GetData, so
// callers get a value and no error. T must be named by the caller, as it can't be deduced.
template <class T, class View>
T FirebaseRemoteConfigWrapper::Read(std::string_view key, const char* kindText, View view) {
  const ir::platform::RemoteConfigValue value = remoteConfig_.GetValue(key);
  auto converted = view(value);
  // Moved out to spare a copy of long strings and byte arrays.
  if (converted.value) return std::move(*converted.value);
  // kindText brings its own separators. For a key x read by GetLong the line is "Firebase: Remote
  // Config Key: x, Error for long value, ERROR: " followed by the error.
  services_.logger.Warning("Firebase: Remote Config Key: " + std::string(key) + kindText + converted.error);
  return GetData<T>(key);
}

std::string FirebaseRemoteConfigWrapper::GetString(std::string_view key) {
  return Read<std::string>(key, ", Error for string value, ERROR: ", [](const ir::platform::RemoteConfigValue& v) {
    return v.StringValue();
  });
}

int64_t FirebaseRemoteConfigWrapper::GetLong(std::string_view key) {
  return Read<int64_t>(
      key, ", Error for long value, ERROR: ", [](const ir::platform::RemoteConfigValue& v) { return v.LongValue(); });
}

float FirebaseRemoteConfigWrapper::GetFloat(std::string_view key) {
  return Read<float>(key, ", Error for float value, ERROR: ", [](const ir::platform::RemoteConfigValue& v) {
    // The value is read as a double and narrowed, so digits beyond float precision are lost:
    // 16777217 becomes 16777216. The error text is carried over for the warning in Read.
    const auto d = v.DoubleValue();
    return ir::platform::Converted<float>{d.value ? std::optional<float>(static_cast<float>(*d.value)) : std::nullopt,
                                          d.error};
  });
}

bool FirebaseRemoteConfigWrapper::GetBool(std::string_view key) {
  return Read<bool>(key, ", Error for bool value, ERROR: ", [](const ir::platform::RemoteConfigValue& v) {
    return v.BooleanValue();
  });
}

std::vector<uint8_t> FirebaseRemoteConfigWrapper::GetBytes(std::string_view key) {
  return Read<std::vector<uint8_t>>(
      key, ", Error for bytes , ERROR: ", [](const ir::platform::RemoteConfigValue& v) { return v.ByteArrayValue(); });
}

}  // namespace ir::game
