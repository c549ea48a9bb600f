#pragma once
// Connects the game to cloud messaging: keeps the device's registration
// token in the preference store under "__FirebaseMessagingToken" and logs
// incoming messages without acting on them. The token is never logged. The
// service's events arrive on a worker and are handed to the main thread.
#include "game/foundation/main_thread_queue.h"
#include "game/foundation/services.h"
#include "platform/preference_store.h"
#include "platform/services/cloud_messaging.h"

namespace ir::game {

class IFirebaseConnection;

class FirebaseCloudMessagingHandler : public ir::platform::ICloudMessagingListener {
public:
  static constexpr const char* kTokenKey = "__FirebaseMessagingToken";

  // Subscribes to both events; the destructor unsubscribes.
  FirebaseCloudMessagingHandler(Services& services, ir::platform::ICloudMessaging& messaging,
                                ir::platform::PreferenceStore& preferences,
                                IFirebaseConnection* firebaseConnection = nullptr);
  ~FirebaseCloudMessagingHandler() override;
  FirebaseCloudMessagingHandler(const FirebaseCloudMessagingHandler&) = delete;
  FirebaseCloudMessagingHandler& operator=(const FirebaseCloudMessagingHandler&) = delete;

  void OnTokenReceived(const std::string& token) override;
  void OnMessageReceived(const ir::platform::CloudMessage& message) override;

  IFirebaseConnection* firebaseConnection;  // held, not consulted

private:
  Services& services_;
  ir::platform::ICloudMessaging& messaging_;
  ir::platform::PreferenceStore& preferences_;
  LifetimeToken lifetime_;
};

}  // namespace ir::game
