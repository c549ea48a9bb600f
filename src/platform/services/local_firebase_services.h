#pragma once
// The local stand-ins of the Firebase app and remote configuration built
// together from one settings file (assets/remote_config.json, or the file
// given with --remote-config), as the game wires them at start.
#include <string>

#include "platform/services/firebase_app.h"
#include "platform/services/remote_config.h"

namespace ir::platform {

struct LocalFirebaseServices {
  // `cacheFile`: where fetched values are kept across launches (normally
  // remote_config_cache.json in the data folder); empty keeps them in memory.
  // `writes`, when given, saves the cache off the caller's thread.
  LocalFirebaseServices(IDelayScheduler& scheduler, const WallClock& clock, Logger& log,
                        const LocalServicesSettings& settings, std::string cacheFile, FileWriteQueue* writes = nullptr)
      : app(scheduler, settings.dependencyStatus, settings.dependencyCheckSeconds),
        remoteConfig(scheduler, clock, log, WithCache(settings.remoteConfig, std::move(cacheFile)), writes) {}

  LocalFirebaseApp app;
  LocalRemoteConfig remoteConfig;

private:
  static LocalRemoteConfigSettings WithCache(LocalRemoteConfigSettings settings, std::string cacheFile) {
    settings.cacheFile = std::move(cacheFile);
    return settings;
  }
};

}  // namespace ir::platform
