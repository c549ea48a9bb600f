#pragma once
// The remote-configuration wrapper over the Firebase Remote Config service
// (IRemoteConfig; the local stand-in in the game). It is the process's one
// IVarWrapper: it hands its defaults over when Firebase reports in, puts the
// cached values in force, fetches, activates fetched values when the remote
// switch "__auto_active" says so, and announces every activation with
// LiveOpsDataActivated.
#include <memory>

#include "game/liveops/live_ops_config_wrapper.h"
#include "game/liveops/signals.h"

namespace ir::game {

class ISignalManager;

class FirebaseRemoteConfigWrapper : public LiveOpsConfigWrapper {
public:
  static constexpr const char* PLUGIN_NAME = "Firebase";

  FirebaseRemoteConfigWrapper(Services& services, const ir::platform::WallClock& clock,
                              ir::platform::IRemoteConfig& remoteConfig);
  ~FirebaseRemoteConfigWrapper() override;

  // Builds a wrapper and runs OnCreated; empty when another wrapper already
  // serves this process (that one keeps serving).
  static std::shared_ptr<FirebaseRemoteConfigWrapper> Create(Services& services, const ir::platform::WallClock& clock,
                                                             ir::platform::IRemoteConfig& remoteConfig);

  void Initialize() override;
  void AddListener() override;
  void RemoveListener() override;
  void SetDefaultValue() override;
  using LiveOpsConfigWrapper::FetchData;
  void FetchData(std::chrono::seconds expireTimeSpan, bool autoActive) override;
  void ActivateFetchedData(const std::string& location) override;
  void UpdateKeyList() override;
  std::vector<std::string> GetKeysByPrefix(std::string_view prefix) override;
  bool HasRemoteKey(std::string_view key) override;
  std::string GetString(std::string_view key) override;
  int64_t GetLong(std::string_view key) override;
  float GetFloat(std::string_view key) override;
  bool GetBool(std::string_view key) override;
  std::vector<uint8_t> GetBytes(std::string_view key) override;

  void OnFirebaseInit(const FirebaseInitSignal& signal);

private:
  template <class T, class View>
  T Read(std::string_view key, const char* kindText, View view);

  ir::platform::IRemoteConfig& remoteConfig_;
  ISignalManager* subscribedBus_ = nullptr;
};

}  // namespace ir::game
