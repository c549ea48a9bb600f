#pragma once
// The app's side of the native bridge's pictures (platform::ScreenCapture):
// a picture asked for is written from the next frame the frontend draws
// (the window's, or in a headless run an offscreen target made for it), and
// the asker hears the outcome after that frame.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/desktop_sides.h"

namespace ir::app {

class AppScreenCapture final : public platform::ScreenCapture {
public:
  void Capture(const std::filesystem::path& path, std::function<void(const std::string& error)> done) override {
    pending_.push_back({path, std::move(done)});
  }
  bool pending() const { return !pending_.empty(); }
  // Writes every picture asked for with `save` (which returns an error
  // text, empty on success) and tells each asker.
  void Take(const std::function<std::string(const std::filesystem::path&)>& save);
  // No frame can be drawn: every asker hears `why`.
  void Fail(const std::string& why);

private:
  struct Request {
    std::filesystem::path path;
    std::function<void(const std::string&)> done;
  };
  std::vector<Request> pending_;
};

}  // namespace ir::app
