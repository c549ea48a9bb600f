#pragma once
// Checks once at start that the Firebase services can run and announces the
// outcome as a FirebaseInitSignal. The check completes on a worker; the
// connection hands the completion to the main thread before it changes its
// flags or fires, so every subscriber is called on the main thread.
#include "game/foundation/main_thread_queue.h"
#include "game/foundation/services.h"
#include "platform/services/firebase_app.h"

namespace ir::game {

class IFirebaseConnection {
public:
  virtual ~IFirebaseConnection() = default;
  virtual bool IsConnecting() const = 0;
  virtual bool IsConnected() const = 0;
  virtual void CheckFirebaseDependencies() = 0;
};

// Owned by the game (it survives scene changes).
class FirebaseConnection : public IFirebaseConnection {
public:
  FirebaseConnection(Services& services, ir::platform::IFirebaseApp& firebaseApp);

  bool IsConnecting() const override { return isConnecting_; }
  bool IsConnected() const override { return isConnected_; }
  void CheckFirebaseDependencies() override;

  void OnStart() { CheckFirebaseDependencies(); }
  // Clears both flags.
  void OnDisabled();

private:
  void OnDependencyCheckCompleted(ir::platform::DependencyStatus status);

  Services& services_;
  ir::platform::IFirebaseApp& firebaseApp_;
  bool isConnecting_ = false;
  bool isConnected_ = false;
  LifetimeToken lifetime_;
};

}  // namespace ir::game
