#pragma once
// The desktop game's frontend as a loadable module (iron-rampart-frontend.so):
// SDL and the fifty-odd libraries it pulls in (audio servers, X11, Wayland,
// fonts) are mapped and relocated only by a run that opens a window or draws
// a picture, so a headless run starts without them. The executable's
// CreateSdlFrontend and CreateHeadlessFrontend open the module and call the
// ones it holds through this table. The tests, the benchmarks and the icon
// writer link the frontend in as before.
#include <memory>

#include "frontend/frontend.h"

namespace ir::app {

struct FrontendModuleEntry {
  // The version of the build that made the module; the executable uses
  // only a module of its own version.
  const char* version;
  std::unique_ptr<frontend::Frontend> (*window)(const frontend::FrontendOptions&, platform::Logger&);
  std::unique_ptr<frontend::Frontend> (*offscreen)(const frontend::FrontendOptions&, platform::Logger&);
  std::unique_ptr<frontend::WindowPreparation> (*loadGraphicsLibraries)();
};

inline constexpr const char* kFrontendModuleFile = "iron-rampart-frontend.so";
inline constexpr const char* kFrontendModuleEntrySymbol = "ir_frontend_module_entry";

}  // namespace ir::app

// The module's one exported function.
extern "C" const ir::app::FrontendModuleEntry* ir_frontend_module_entry();
