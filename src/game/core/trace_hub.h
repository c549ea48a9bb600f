#pragma once
// The game's one trace: every component reports to it, and it hands each event
// to the listeners attached at the time (the app's JSON-lines writer, the
// script runner's event watch, tests). Components may keep a reference to it
// from the start, before anybody listens; with no listener attached an event
// costs one check. Event may be called from worker threads (log lines); the
// listener list is guarded (re-entry from the same thread is allowed), and
// listeners must be thread-safe themselves.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/trace.h"

namespace ir::game {

class TraceHub final : public platform::Trace {
public:
  // The listener must stay alive until it is removed.
  void AddListener(platform::Trace* listener) {
    if (!listener) return;
    std::lock_guard lock(mutex_);
    listeners_.push_back(listener);
    count_.store(listeners_.size());
  }
  void RemoveListener(platform::Trace* listener) {
    std::lock_guard lock(mutex_);
    std::erase(listeners_, listener);
    count_.store(listeners_.size());
  }

  void Event(std::string_view type, const nlohmann::json& fields) override {
    std::lock_guard lock(mutex_);
    // By index: a listener may remove itself (or log, which comes back here
    // on the same thread) while it handles an event.
    for (std::size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->Event(type, fields);
  }
  // Without the lock: callers ask before nearly every event.
  bool Enabled() const override { return count_.load() != 0; }

private:
  mutable std::recursive_mutex mutex_;
  std::vector<platform::Trace*> listeners_;
  std::atomic<std::size_t> count_ = 0;  // listeners_.size(), written under the lock
};

}  // namespace ir::game
