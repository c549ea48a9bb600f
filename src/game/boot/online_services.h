#pragma once
// The online start-up services of the process, built once by the first
// loading scene and kept (in the registry of Services) for the rest of the
// process: the local Firebase stand-ins, the Firebase connection, the
// remote-configuration wrapper, the three LiveOps data assets, the
// forced-update check and cloud messaging.
//
// Construction order matters for the order of deliveries on the signal bus:
// the data assets subscribe to LiveOpsDataActivated before the forced-update
// check, so the check reads the freshly applied values.
#include <functional>
#include <memory>
#include <string>

#include "game/foundation/services.h"
#include "game/liveops/build_info.h"
#include "game/liveops/firebase_cloud_messaging_handler.h"
#include "game/liveops/firebase_connection.h"
#include "game/liveops/firebase_remote_config_wrapper.h"
#include "game/liveops/force_update_controller.h"
#include "platform/preference_store.h"
#include "platform/random_source.h"
#include "platform/services/cloud_messaging.h"
#include "platform/services/local_firebase_services.h"
#include "platform/url_opener.h"
#include "platform/wall_clock.h"

namespace ir::game {

struct OnlineServicesParts {
  platform::LocalServicesSettings settings;
  BuildInfo buildInfo;
  // Where fetched remote values and the messaging token are kept across
  // launches; empty keeps them in memory.
  std::string remoteConfigCacheFile;
  std::string messagingTokenFile;
  // Saves those files off the main thread when given (it outlives the
  // services); null saves them at once.
  platform::FileWriteQueue* fileWrites = nullptr;
  // Seed of the messaging stand-in's own random source (so issuing a token
  // does not shift the game's random sequence).
  uint64_t messagingSeed = 0;
  std::function<bool()> isTv;
};

class OnlineServices {
public:
  // The stand-ins run their latencies on `scheduler` (the game's service
  // scheduler: real time with a window, the virtual clock headless).
  OnlineServices(Services& services, platform::IDelayScheduler& scheduler, const platform::WallClock& clock,
                 platform::UrlOpener& urlOpener, platform::PreferenceStore& prefs, OnlineServicesParts parts);
  ~OnlineServices();
  OnlineServices(const OnlineServices&) = delete;
  OnlineServices& operator=(const OnlineServices&) = delete;

  // Starts the Firebase dependency check; later calls do nothing (a reload
  // of the loading scene does not start the services again).
  void Start();
  bool started() const { return started_; }

  // Forwards the application's pause (focus lost, window minimised) and
  // resume to the remote configuration (re-fetch on return from the
  // background); a repeat of the state it already has is dropped.
  void OnApplicationPause(bool paused);

  ForceUpdateController& forceUpdate() { return *forceUpdate_; }
  const ForceUpdateController& forceUpdate() const { return *forceUpdate_; }
  FirebaseConnection& connection() { return connection_; }
  platform::LocalFirebaseServices& firebase() { return firebase_; }
  platform::LocalCloudMessaging& messaging() { return messaging_; }
  const std::shared_ptr<FirebaseRemoteConfigWrapper>& wrapper() const { return wrapper_; }

private:
  Services& services_;
  platform::LocalFirebaseServices firebase_;
  platform::RandomSource messagingRandom_;
  platform::LocalCloudMessaging messaging_;
  FirebaseConnection connection_;
  std::shared_ptr<FirebaseRemoteConfigWrapper> wrapper_;
  std::unique_ptr<ForceUpdateController> forceUpdate_;
  std::unique_ptr<FirebaseCloudMessagingHandler> messagingHandler_;
  bool started_ = false;
  bool paused_ = false;
};

}  // namespace ir::game
