#pragma once
// Cloud messaging as the game sees it: two events, a registration token
// received and a message received. The local stand-in issues a token at the
// first start of an installation (kept in a file, or in memory) and delivers
// messages on request; both events arrive on the scheduler's thread.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_write_queue.h"
#include "platform/log.h"
#include "platform/random_source.h"
#include "platform/services/delay_scheduler.h"

namespace ir::platform {

struct CloudMessage {
  std::string from;
  std::map<std::string, std::string> data;
};

class ICloudMessagingListener {
public:
  virtual ~ICloudMessagingListener() = default;
  virtual void OnTokenReceived(const std::string& token) = 0;
  virtual void OnMessageReceived(const CloudMessage& message) = 0;
};

class ICloudMessaging {
public:
  virtual ~ICloudMessaging() = default;
  // A listener added while a token exists is told the token. Events are
  // delivered with the listener table locked, so RemoveListener returns only
  // when no event is being delivered to that listener; a listener must not
  // add or remove listeners from inside an event.
  virtual void AddListener(ICloudMessagingListener& listener) = 0;
  virtual void RemoveListener(ICloudMessagingListener& listener) = 0;
};

class LocalCloudMessaging : public ICloudMessaging {
public:
  static constexpr float kDefaultDeliverySeconds = 0.1f;

  // `tokenFile` keeps the installation's token across launches; empty keeps
  // it in memory. A token file that cannot be read is replaced by a new token.
  // `writes`, when given, saves the token off the caller's thread (and must
  // outlive the service); without it the token is saved here and now.
  LocalCloudMessaging(IDelayScheduler& scheduler, RandomSource& random, Logger& log, std::string tokenFile = {},
                      float deliverySeconds = kDefaultDeliverySeconds, FileWriteQueue* writes = nullptr);

  void AddListener(ICloudMessagingListener& listener) override;
  void RemoveListener(ICloudMessagingListener& listener) override;

  // Issues a fresh token (as the service does when it rotates one).
  void RefreshToken();
  // Delivers a message to every listener.
  void DeliverMessage(CloudMessage message);

  std::optional<std::string> CurrentToken() const;

private:
  std::string NewToken();
  void SaveToken(const std::string& token);
  void DeliverToken(const std::string& token);

  IDelayScheduler& scheduler_;
  RandomSource& random_;
  Logger& log_;
  std::string tokenFile_;
  FileWriteQueue* writes_;
  float deliverySeconds_;
  mutable std::mutex mutex_;
  std::vector<ICloudMessagingListener*> listeners_;
  std::optional<std::string> token_;
};

}  // namespace ir::platform
