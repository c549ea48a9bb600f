#pragma once
// Base of the remote-configuration wrapper: the key list, the activation
// chain's response handlers, the re-fetch on return from the background and
// the typed-read fallback to the default map. The service-specific
// operations are implemented by FirebaseRemoteConfigWrapper.
//
// Life cycle, as the owner (the game) drives it: build the wrapper in a
// shared_ptr, call OnCreated() (false: another wrapper already serves this
// process and this one must be dropped), forward OnApplicationPause, and call
// OnDestroyed() before dropping it. Everything runs on the main thread; the
// service's completions are handed to it through the main-thread queue.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/foundation/services.h"
#include "game/foundation/singleton.h"
#include "game/liveops/live_ops_assets.h"
#include "game/liveops/var_wrapper.h"
#include "platform/services/remote_config.h"
#include "platform/wall_clock.h"

namespace ir::game {

// The class-wide state of the wrapper (the design's static `isRegistered`).
struct LiveOpsConfigWrapperStatics : Singleton<LiveOpsConfigWrapperStatics> {
  bool isRegistered = false;
};

// "The smallest date-time": 0001-01-01 00:00:00 UTC, in milliseconds.
using UtcMilliseconds = std::chrono::time_point<std::chrono::system_clock, std::chrono::milliseconds>;
inline constexpr UtcMilliseconds kSmallestDateTime{std::chrono::milliseconds(-62135596800000LL)};

// A time span written as "[-][d.]hh:mm:ss[.fffffff]".
std::string FormatTimeSpan(std::chrono::milliseconds span);

class LiveOpsConfigWrapper : public IVarWrapper, public std::enable_shared_from_this<LiveOpsConfigWrapper> {
public:
  LiveOpsConfigWrapper(Services& services, const ir::platform::WallClock& clock);
  ~LiveOpsConfigWrapper() override = default;

  const std::string& AUTO_ACTIVE_KEY() const { return autoActiveBoolKey; }

  // Life-cycle hooks.
  bool OnCreated();
  void OnDestroyed();
  void OnApplicationPause(bool paused);

  bool HasKey(std::string_view keyName) const override;
  void FetchData(bool autoActive) override { FetchData(std::chrono::seconds(0), autoActive); }
  void FetchData() override { FetchData(std::chrono::seconds(0), false); }
  void FetchData(std::chrono::seconds expireTimeSpan) override { FetchData(expireTimeSpan, false); }
  using IVarWrapper::FetchData;

  virtual void ActivateFetchedData(const std::string& location) = 0;
  virtual void AddListener() {}
  virtual void RemoveListener() {}
  // The default map's keys, then each asset's key, duplicates removed
  // keeping first occurrences.
  virtual void UpdateKeyList();
  void CheckAndAutoActiveNewData();
  void CheckAndAutoFetch();

  // The default map's value for `key` converted to T, or T's empty value.
  template <class T>
  T GetData(std::string_view key) const;

  // Fields (editor-set ones are set by the owner before OnCreated).
  std::vector<std::string> configKeys;
  bool shouldAutoActiveAfterDataFetched = false;
  UtcMilliseconds lastFetchTime = kSmallestDateTime;
  bool shouldFetchOnUnPause = true;
  std::string autoActiveBoolKey = "__auto_active";
  std::string fetchMinIntervalKey = "__re_fetch_interval";
  std::vector<const LiveOpsAssets*> assets;
  std::function<void(bool)> onFetchCompleted;
  std::map<std::string, nlohmann::json> dynamicDefaultValues;
  bool isInitialized = false;

protected:
  void OnSetDefaultResponse(ir::platform::TaskStatus status, const std::string& plugin);
  void OnFetchResponse(ir::platform::TaskStatus status, const std::string& plugin);
  void OnActivateResponse(ir::platform::TaskStatus status, bool changed, const std::string& location,
                          const std::string& plugin);
  // The text form of a default value (texts as they are, others as JSON).
  static std::string DefaultText(const nlohmann::json& value);

  Services& services_;
  const ir::platform::WallClock& clock_;
  LifetimeToken lifetime_;
  bool created_ = false;
};

}  // namespace ir::game
