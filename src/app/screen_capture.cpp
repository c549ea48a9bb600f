/*
 * Answers every queued picture request. The queue is emptied first, so a callback that asks for
 * another picture leaves it for a later call.
 */
#include "app/screen_capture.h"

namespace ir::app {

void AppScreenCapture::Take(const std::function<std::string(const std::filesystem::path&)>& save) {
  std::vector<Request> requests;
  requests.swap(pending_);
  for (Request& r : requests) {
    const std::string error = save(r.path);
    if (r.done) r.done(error);
  }
}

void AppScreenCapture::Fail(const std::string& why) {
  std::vector<Request> requests;
  requests.swap(pending_);
  for (Request& r : requests)
    if (r.done) r.done(why);
}

}  // namespace ir::app
