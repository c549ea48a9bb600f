/*
 * Ties scheduled answers to their service's life through a shared guard.
 */
#include "platform/services/delayed_answers.h"

#include <utility>

namespace ir::platform {

DelayedAnswers::~DelayedAnswers() {
  std::lock_guard lock(guard_->mutex);
  guard_->alive = false;
}

void DelayedAnswers::Later(float seconds, std::function<void()> work) {
  // The closure owns its own reference, because it may outlive this object.
  std::shared_ptr<Guard> guard = guard_;
  scheduler_.Schedule(seconds, [guard, work = std::move(work)] {
    std::lock_guard lock(guard->mutex);
    if (guard->alive) work();
  });
}

}  // namespace ir::platform
