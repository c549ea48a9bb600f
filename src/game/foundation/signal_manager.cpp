/*
 * Keeps one ordered handler list per signal type and delivers records to it, at once or later on
 * the main thread. Subscribe and Unsubscribe edit the table under the mutex, while FireRecord
 * takes the lock only to fetch the list and then each entry, so handlers run unlocked.
 * DelayedFireRecord wraps the same FireRecord call in a closure that goes to the main-thread
 * queue, either directly or through the timer.
 */
#include "game/foundation/signal_manager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "game/foundation/type_name.h"

namespace ir::game {

SignalManager::SignalManager(Services& services)
    : services_(services), log_(services.resolver.Resolve<IMasterLogger>()) {}

SignalManager::~SignalManager() = default;

void SignalManager::LogDebug(std::string_view message) const {
  if (log_) log_->LogDebug(kCategory, kMaskValue, message, nullptr);
}

void SignalManager::LogWarning(std::string_view message) const {
  if (log_) log_->LogWarning(kCategory, kMaskValue, message, nullptr);
}

void SignalManager::Subscribe(std::type_index type, const HandlerEntry& handler) {
  if (handler.IsEmpty()) {
    LogDebug("Subscribe => empty name specified for method in AddListener.");
    return;
  }
  std::lock_guard lock(mutex_);
  auto& list = listenersData_[type];
  if (!list) list = std::make_shared<HandlerList>();
  const bool present =
      std::any_of(list->begin(), list->end(), [&](const HandlerEntry& entry) { return entry.SameHandler(handler); });
  if (!present) list->push_back(handler);
}

// An unknown type or handler is ignored, and so is an empty handler, because SameHandler needs an
// operation on both sides.
void SignalManager::Unsubscribe(std::type_index type, const HandlerEntry& handler) {
  std::lock_guard lock(mutex_);
  const auto it = listenersData_.find(type);
  if (it == listenersData_.end()) return;
  HandlerList& list = *it->second;
  const auto entry = std::find_if(list.begin(), list.end(),
                                  [&](const HandlerEntry& candidate) { return candidate.SameHandler(handler); });
  if (entry != list.end()) list.erase(entry);
  // Dropping the empty list makes the next fire of this type log a warning and makes ListSize
  // return -1 instead of 0.
  if (list.empty()) listenersData_.erase(it);
}

void SignalManager::FireRecord(std::type_index type, const void* record) {
  std::shared_ptr<HandlerList> list;
  {
    std::lock_guard lock(mutex_);
    const auto it = listenersData_.find(type);
    if (it != listenersData_.end()) list = it->second;
  }
  if (!list) {
    LogWarning("Fire => Did not found any Subscribers for " + TypeName(type));
    return;
  }
  // The length is read again before every step, so a handler appended
  // during the walk is called in this same delivery.
  for (std::size_t index = 0;; ++index) {
    std::shared_ptr<const std::function<void(const void*)>> invoke;
    {
      std::lock_guard lock(mutex_);
      if (index >= list->size()) break;
      // The copied pointer keeps the function alive if the handler removes its own entry while it
      // runs.
      invoke = (*list)[index].invoke;
    }
    (*invoke)(record);
  }
}

void SignalManager::DelayedFireRecord(std::type_index type, std::shared_ptr<const void> record, float wait) {
  MainThreadQueue& queue = services_.mainThread;
  // The weak pointer travels with the delivery because that closure captures a raw this; it does
  // not keep the bus alive.
  std::weak_ptr<void> guard = lifetime_.Guard();
  auto deliver = [this, type, record] {
    try {
      FireRecord(type, record.get());
    } catch (const std::exception& e) {
      // This line is written even when log_ is null, so a failed delivery leaves a trace without a
      // registered master logger.
      services_.logger.Error("SignalSystem: delayed delivery of " + TypeName(type) +
                             " ended by a handler error: " + e.what());
      if (log_) log_->LogException(kCategory, kMaskValue, e, nullptr);
    } catch (...) {
      services_.logger.Error("SignalSystem: delayed delivery of " + TypeName(type) +
                             " ended by a handler error of unknown kind");
    }
  };
  if (services_.delayedSignalsAtNextFrame) {
    queue.Post(std::move(guard), std::move(deliver));
    return;
  }
  // The timer's closure runs on the worker, so it holds the queue directly and does not touch the
  // bus. It is mutable because it moves its captures into the queue.
  services_.worker.Schedule(wait, [&queue, guard = std::move(guard), deliver = std::move(deliver)]() mutable {
    queue.Post(std::move(guard), std::move(deliver));
  });
}

int SignalManager::ListSize(std::type_index type) const {
  std::lock_guard lock(mutex_);
  const auto it = listenersData_.find(type);
  return it == listenersData_.end() ? -1 : static_cast<int>(it->second->size());
}

}  // namespace ir::game
