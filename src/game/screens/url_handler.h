#pragma once
// A link control (UrlHandler): a tap on its button opens `url` through the
// game's URL opener (which opens only what the build settings name); with
// no address it only writes "URL is not provided.".
#include <string>

#include "engine/behaviour.h"

namespace ir::platform {
class Logger;
class Trace;
class UrlOpener;
}  // namespace ir::platform

namespace ir::game {

class UrlHandler : public engine::Behaviour {
public:
  UrlHandler(platform::UrlOpener& opener, platform::Logger& log, platform::Trace& trace)
      : opener_(opener), log_(log), trace_(trace) {}

  std::string url;

  void OnClick();

protected:
  // Listens to the button of its own object.
  void Awake() override;

private:
  platform::UrlOpener& opener_;
  platform::Logger& log_;
  platform::Trace& trace_;
};

}  // namespace ir::game
