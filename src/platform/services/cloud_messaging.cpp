/*
 * Plays the push service locally: the installation's token is loaded from its file or made on
 * demand, and tokens and messages reach the listeners through work put on the scheduler. One mutex
 * guards both the listener table and the token, and it stays held while listeners are called. The
 * first AddListener makes a token if none was loaded; RefreshToken replaces it and tells everyone,
 * whereas a newly added listener is told alone.
 */
#include "platform/services/cloud_messaging.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "platform/file_io.h"

namespace ir::platform {

namespace {

// Accepts 32 to 256 letters, digits, dashes, underscores and colons. A token from NewToken has 64
// + 1 + 96 = 161 characters and passes; an empty file does not.
bool IsTokenText(const std::string& text) {
  return text.size() >= 32 && text.size() <= 256 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_' ||
                  c == ':';
         });
}

}  // namespace

LocalCloudMessaging::LocalCloudMessaging(IDelayScheduler& scheduler, RandomSource& random, Logger& log,
                                         std::string tokenFile, float deliverySeconds, FileWriteQueue* writes)
    : scheduler_(scheduler),
      random_(random),
      log_(log),
      tokenFile_(std::move(tokenFile)),
      writes_(writes),
      deliverySeconds_(deliverySeconds) {
  if (tokenFile_.empty()) return;
  // An earlier instance of this run may still be saving its token.
  if (writes_) writes_->Wait();
  std::error_code ec;
  // With no file, or one whose state cannot be queried, token_ stays unset and the first
  // AddListener makes one.
  if (!std::filesystem::exists(tokenFile_, ec)) return;
  const std::string file = ReadWholeFile(tokenFile_).value_or("");
  // SaveToken ends the token with a newline, so only the first line counts; without a newline,
  // find gives npos and substr keeps the whole text.
  const std::string text = file.substr(0, file.find('\n'));
  if (IsTokenText(text)) {
    token_ = text;
  } else {
    // The token itself is never written to the log, not even a bad one.
    log_.Error(
        fmt::format("Cloud messaging token file {} does not hold a token; a new token will be issued", tokenFile_));
  }
}

std::string LocalCloudMessaging::NewToken() {
  static constexpr char kAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-_";
  std::string token;
  token.reserve(64 + 1 + 96);
  for (int i = 0; i < 64 + 1 + 96; ++i) {
    if (i == 64) {
      token += ':';
      continue;
    }
    // The alphabet has exactly 64 characters, so the remainder favours none of them and cannot
    // reach the array's closing null at index 64.
    token += kAlphabet[random_.NextU64() % 64];
  }
  return token;
}

void LocalCloudMessaging::SaveToken(const std::string& token) {
  if (tokenFile_.empty()) return;
  // The token itself is never written to the log: the problem names the file only.
  ReplaceWholeFile(writes_, &log_, tokenFile_, token + "\n",
                   {LogLevel::Error, "Cloud messaging token not saved: ", ""});
}

void LocalCloudMessaging::DeliverToken(const std::string& token) {
  scheduler_.Schedule(deliverySeconds_, [this, token] {
    std::lock_guard lock(mutex_);
    // The table is read when the work runs: a listener removed during the delay is not called, and
    // one added during it is.
    for (ICloudMessagingListener* listener : listeners_) listener->OnTokenReceived(token);
  });
}

void LocalCloudMessaging::AddListener(ICloudMessagingListener& listener) {
  std::optional<std::string> token;
  {
    std::lock_guard lock(mutex_);
    // Adding a listener again changes nothing and schedules no second token event.
    if (std::find(listeners_.begin(), listeners_.end(), &listener) != listeners_.end()) return;
    listeners_.push_back(&listener);
    if (!token_) {
      token_ = NewToken();
      SaveToken(*token_);
    }
    token = token_;
  }
  ICloudMessagingListener* target = &listener;
  scheduler_.Schedule(deliverySeconds_, [this, target, token = *token] {
    std::lock_guard lock(mutex_);
    // The pointer is only compared until it is found in the table, so a listener removed and
    // destroyed during the delay is not touched.
    if (std::find(listeners_.begin(), listeners_.end(), target) != listeners_.end()) target->OnTokenReceived(token);
  });
}

void LocalCloudMessaging::RemoveListener(ICloudMessagingListener& listener) {
  std::lock_guard lock(mutex_);
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener), listeners_.end());
}

void LocalCloudMessaging::RefreshToken() {
  std::string token;
  {
    // Making, storing and handing over the token for saving happen under one lock, so two
    // refreshes cannot save in a different order than they set token_.
    std::lock_guard lock(mutex_);
    token = NewToken();
    token_ = token;
    SaveToken(token);
  }
  DeliverToken(token);
}

void LocalCloudMessaging::DeliverMessage(CloudMessage message) {
  scheduler_.Schedule(deliverySeconds_, [this, message = std::move(message)] {
    std::lock_guard lock(mutex_);
    for (ICloudMessagingListener* listener : listeners_) listener->OnMessageReceived(message);
  });
}

std::optional<std::string> LocalCloudMessaging::CurrentToken() const {
  std::lock_guard lock(mutex_);
  return token_;
}

}  // namespace ir::platform
