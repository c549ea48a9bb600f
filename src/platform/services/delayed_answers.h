#pragma once
// The stand-in services answer later, through an IDelayScheduler, on its
// thread. DelayedAnswers schedules such answers for one service and drops the
// ones still waiting once the service is gone: its destructor marks it closed
// under the lock every answer runs under, so an answer either finishes before
// the service's members are destroyed or does not run at all. A service keeps
// it as its LAST member, so it closes before any other member goes away.
#include <functional>
#include <memory>
#include <mutex>

#include "platform/services/delay_scheduler.h"

namespace ir::platform {

class DelayedAnswers {
public:
  explicit DelayedAnswers(IDelayScheduler& scheduler) : scheduler_(scheduler) {}
  ~DelayedAnswers();
  DelayedAnswers(const DelayedAnswers&) = delete;
  DelayedAnswers& operator=(const DelayedAnswers&) = delete;
  DelayedAnswers(DelayedAnswers&&) = delete;
  DelayedAnswers& operator=(DelayedAnswers&&) = delete;

  // Runs `work` on the scheduler `seconds` from now, unless closed by then.
  void Later(float seconds, std::function<void()> work);

private:
  struct Guard {
    // Recursive: an answer's callback may end the service, whose
    // DelayedAnswers then closes on the thread that holds the lock.
    std::recursive_mutex mutex;
    bool alive = true;
  };
  IDelayScheduler& scheduler_;
  std::shared_ptr<Guard> guard_ = std::make_shared<Guard>();
};

}  // namespace ir::platform
