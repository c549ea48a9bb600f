/*
 * Routes failures of background work to the logger, and stops the timer before emptying the
 * registry and the instance store.
 */
#include "game/foundation/services.h"

#include <string>

namespace ir::game {

Services::Services(ir::platform::Logger& log, std::filesystem::path resources)
    : logger(log), resourceDir(std::move(resources)) {
  // The callback keeps a reference to the logger, so the logger must outlive the timer.
  worker.SetErrorCallback([&log](const std::string& message) { log.Error("Background work failed: " + message); });
}

Services::~Services() {
  Shutdown();
  resolver.Clear();
  singletons.Clear();
}

void Services::Shutdown() { worker.Shutdown(); }

}  // namespace ir::game
