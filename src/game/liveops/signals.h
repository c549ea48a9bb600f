#pragma once
// The signal records of the live-operations start-up (see SignalManager).
#include <string>
#include <vector>

namespace ir::game {

// Fired by the Firebase connection once its dependency check has ended.
struct FirebaseInitSignal {
  bool isConnected = false;  // the dependency status was Available
  std::string status;        // the status's name
};

// Fired by the remote-configuration wrapper after every completed activation.
struct LiveOpsDataActivated {
  std::vector<std::string> keys;  // every key the wrapper knows, not only changed ones
};

// Fired 0.2 s after the forced-update check has passed.
struct ForceUpdateCheckFinishSignal {};

}  // namespace ir::game
