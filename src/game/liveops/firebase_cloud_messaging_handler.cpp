/*
 * Passes cloud messaging events from the service's thread to the main thread, where the token is
 * stored and messages are logged. The subscription lasts exactly as long as the handler, so the
 * messaging service must outlive it.
 */
#include "game/liveops/firebase_cloud_messaging_handler.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/json_util.h"

namespace ir::game {

FirebaseCloudMessagingHandler::FirebaseCloudMessagingHandler(Services& services,
                                                             ir::platform::ICloudMessaging& messaging,
                                                             ir::platform::PreferenceStore& preferences,
                                                             IFirebaseConnection* connection)
    : firebaseConnection(connection), services_(services), messaging_(messaging), preferences_(preferences) {
  // Subscribing comes after all members are initialized, since an event may arrive at once and
  // uses them.
  messaging_.AddListener(*this);
}

FirebaseCloudMessagingHandler::~FirebaseCloudMessagingHandler() { messaging_.RemoveListener(*this); }

void FirebaseCloudMessagingHandler::OnTokenReceived(const std::string& token) {
  // The token is captured by value because the reference is only good during the call, while the
  // task runs later.
  services_.mainThread.RunOnMainThread(lifetime_.Guard(), [this, token] { preferences_.SetString(kTokenKey, token); });
}

void FirebaseCloudMessagingHandler::OnMessageReceived(const ir::platform::CloudMessage& message) {
  services_.mainThread.RunOnMainThread(lifetime_.Guard(), [this, message] {
    nlohmann::json data = nlohmann::json::object();
    // Collects the pairs in one JSON object for the log; a message without data prints as {}.
    for (const auto& [k, v] : message.data) data[k] = v;
    services_.logger.Debug(
        fmt::format("Received a new message from: {0}, Data: {1}", message.from, ir::platform::CompactJson(data)));
  });
}

}  // namespace ir::game
