/*
 * Runs the Firebase dependency check and publishes its outcome. The two flags form a small state
 * machine: idle, connecting, then connected or idle again.
 */
#include "game/liveops/firebase_connection.h"

#include <fmt/format.h>

#include "game/foundation/signal_manager.h"
#include "game/liveops/signals.h"
#include "game/state/value_text.h"

namespace ir::game {

FirebaseConnection::FirebaseConnection(Services& services, ir::platform::IFirebaseApp& firebaseApp)
    : services_(services), firebaseApp_(firebaseApp) {}

void FirebaseConnection::CheckFirebaseDependencies() {
  // A call during a check or after a successful one only logs, so two checks started here don't
  // overlap.
  if (isConnected_ || isConnecting_) {
    services_.logger.Debug(fmt::format("Firebase Status, Connected: {0}, Connecting: {1}", FormatBool(isConnected_),
                                       FormatBool(isConnecting_)));
    return;
  }
  isConnecting_ = true;
  // The queue is captured by itself so that the worker callback needn't reach through this, which
  // may be gone by then; only the guarded task uses the object.
  MainThreadQueue& queue = services_.mainThread;
  firebaseApp_.CheckAndFixDependenciesAsync(
      [this, &queue, guard = lifetime_.Guard()](ir::platform::DependencyStatus status) {
        queue.Post(guard, [this, status] { OnDependencyCheckCompleted(status); });
      });
}

void FirebaseConnection::OnDependencyCheckCompleted(ir::platform::DependencyStatus status) {
  const std::string name(ir::platform::DependencyStatusName(status));
  services_.logger.Debug("Firebase Check Status: " + name);
  services_.logger.Debug("Firebase Initialized");
  // Both flags are settled before the signal fires, so subscribers that query the connection see
  // the final state. Any status but Available leaves both false, which lets a later call check
  // again.
  isConnecting_ = false;
  isConnected_ = status == ir::platform::DependencyStatus::Available;
  SignalManager::Me(services_).Fire(FirebaseInitSignal{isConnected_, name});
}

void FirebaseConnection::OnDisabled() {
  isConnecting_ = false;
  isConnected_ = false;
}

}  // namespace ir::game
