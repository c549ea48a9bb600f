#pragma once
// A live-operations start-up with local stand-ins and hand-driven time: the
// services' latencies run on a ManualScheduler, and Pump() moves it forward
// and drains the main-thread queue the way the game loop would.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/foundation/services.h"
#include "game/foundation/signal_manager.h"
#include "game/liveops/firebase_connection.h"
#include "game/liveops/firebase_remote_config_wrapper.h"
#include "game/liveops/signals.h"
#include "platform/log.h"
#include "platform/services/delay_scheduler.h"
#include "platform/services/firebase_app.h"
#include "platform/services/remote_config.h"
#include "platform/wall_clock.h"

namespace ir::game::testing {

inline std::filesystem::path SourceDir() { return std::filesystem::path(IR_SOURCE_DIR); }
inline std::filesystem::path AssetsDir() { return SourceDir() / "assets"; }

// A folder of its own below IR_TEST_TMP (or the system's temp folder).
inline std::filesystem::path FreshTempDir(const std::string& name) {
  const char* base = std::getenv("IR_TEST_TMP");
  std::filesystem::path dir = base ? std::filesystem::path(base) : std::filesystem::temp_directory_path();
  dir /= "liveops-" + name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Counts the live-operations signals on the bus.
struct SignalLog {
  std::vector<std::string> activations;  // one entry per LiveOpsDataActivated, its keys joined by ","
  std::vector<FirebaseInitSignal> inits;
  int finishes = 0;
  void OnActivated(const LiveOpsDataActivated& s) {
    std::string joined;
    for (const auto& k : s.keys) joined += (joined.empty() ? "" : ",") + k;
    activations.push_back(joined);
  }
  void OnInit(const FirebaseInitSignal& s) { inits.push_back(s); }
  void OnFinish() { ++finishes; }
};

// One launch of the game's live-operations services.
struct Launch {
  Launch(ir::platform::Logger& logger, ir::platform::FakeWallClock& clock,
         ir::platform::LocalRemoteConfigSettings settings,
         ir::platform::DependencyStatus status = ir::platform::DependencyStatus::Available)
      : services(logger, AssetsDir()),
        remoteConfig(scheduler, clock, logger, std::move(settings)),
        firebaseApp(scheduler, status, 0.3f),
        connection(services, firebaseApp) {
    auto& bus = SignalManager::Me(services);
    bus.SubscribeSignal(&signals, &SignalLog::OnActivated);
    bus.SubscribeSignal(&signals, &SignalLog::OnInit);
    bus.SubscribeSignal<ForceUpdateCheckFinishSignal>(&signals, &SignalLog::OnFinish);
    wrapper = FirebaseRemoteConfigWrapper::Create(services, clock, remoteConfig);
  }
  ~Launch() {
    if (wrapper) wrapper->OnDestroyed();
    auto& bus = SignalManager::Me(services);
    bus.UnsubscribeSignal(&signals, &SignalLog::OnActivated);
    bus.UnsubscribeSignal(&signals, &SignalLog::OnInit);
    bus.UnsubscribeSignal<ForceUpdateCheckFinishSignal>(&signals, &SignalLog::OnFinish);
  }

  void Start() { connection.OnStart(); }

  // Moves the stand-ins' time in small steps, draining the main-thread
  // queue after each, like frames of the game loop.
  void Pump(float seconds = 3.0f) {
    for (float t = 0.0f; t < seconds; t += 0.05f) {
      scheduler.Advance(0.05f);
      services.mainThread.Drain();
    }
  }

  Services services;
  ir::platform::ManualScheduler scheduler;
  ir::platform::LocalRemoteConfig remoteConfig;
  ir::platform::LocalFirebaseApp firebaseApp;
  FirebaseConnection connection;
  std::shared_ptr<FirebaseRemoteConfigWrapper> wrapper;
  SignalLog signals;
};

}  // namespace ir::game::testing
