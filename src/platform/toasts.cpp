/*
 * Show and Cancel change the one toast and notify the view; Advance alone starts its clock and
 * expires it.
 */
#include "platform/toasts.h"

#include "platform/trace.h"

namespace ir::platform {

void Toasts::Show(const std::string& text, bool isShortDuration) {
  current_ = Toast{text, isShortDuration ? kShortSeconds : kLongSeconds, std::nullopt};
  Changed();
}

void Toasts::Cancel() {
  if (!current_) return;
  current_.reset();
  Changed();
}

const Toasts::Toast* Toasts::Advance(double realtime) {
  if (!current_) return nullptr;
  // An unset hideAt marks the first draw, so the trace event is sent once per toast.
  if (!current_->hideAt) {
    current_->hideAt = realtime + current_->seconds;
    if (trace_.Enabled()) trace_.Event("toast", {{"text", current_->text}});
  }
  if (realtime >= *current_->hideAt) {
    current_.reset();
    return nullptr;
  }
  return &*current_;
}

}  // namespace ir::platform
