// The desktop executable's way to the frontend: the makers of the window
// and of the offscreen target open the frontend module on first use
// (frontend_module.h) and hand the call to it. A module that is missing,
// cannot be loaded or comes from another version is logged with what was
// tried, and the maker returns null as for a window that cannot be opened.
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "app/asset_location.h"
#include "app/frontend_module/frontend_module.h"
#include "platform/loadable_module.h"
#include "platform/log.h"

namespace ir::frontend {
namespace {

using EntryFunction = const app::FrontendModuleEntry* (*)();

// The build folder has the module beside the executable; an installed game
// has it in its own folder of the library directory.
std::vector<std::filesystem::path> ModulePlaces() {
  const std::filesystem::path folder = app::RunningExecutable().parent_path();
  return {folder / app::kFrontendModuleFile, folder / IR_INSTALLED_FRONTEND_MODULE / app::kFrontendModuleFile};
}

const app::FrontendModuleEntry* LoadFrontendModule(platform::Logger& log) {
  std::string tried;
  for (const std::filesystem::path& place : ModulePlaces()) {
    std::error_code ec;
    if (!std::filesystem::exists(place, ec)) {
      tried += (tried.empty() ? "" : ", ") + place.lexically_normal().string();
      continue;
    }
    std::string error;
    void* symbol = platform::LoadModuleSymbol(place, app::kFrontendModuleEntrySymbol, error);
    if (!symbol) {
      log.Error("Frontend: " + error);
      return nullptr;
    }
    const app::FrontendModuleEntry* entry = reinterpret_cast<EntryFunction>(symbol)();
    if (std::string(entry->version) != IR_VERSION) {
      log.Error(fmt::format("Frontend: {} is of version {}, the game of version {}", place.string(), entry->version,
                            IR_VERSION));
      return nullptr;
    }
    return entry;
  }
  log.Error(fmt::format("Frontend: the module {} is missing (looked at {})", app::kFrontendModuleFile, tried));
  return nullptr;
}

}  // namespace

namespace {

// The executable's window start: the worker opens the frontend module (SDL
// and its libraries) and then has it load the graphics libraries, all while
// the main thread makes the game. Errors are left to the frontend's maker,
// which opens the module again (the loader maps it once) and logs what failed.
class ModulePreload final : public WindowPreparation {
public:
  ModulePreload() : worker_([this] { Load(); }) {}
  ModulePreload(const ModulePreload&) = delete;
  ModulePreload& operator=(const ModulePreload&) = delete;
  ~ModulePreload() override { worker_.join(); }

private:
  void Load() {
    for (const std::filesystem::path& place : ModulePlaces()) {
      std::error_code ec;
      if (!std::filesystem::exists(place, ec)) continue;
      std::string error;
      void* symbol = platform::LoadModuleSymbol(place, app::kFrontendModuleEntrySymbol, error);
      if (!symbol) return;
      const app::FrontendModuleEntry* entry = reinterpret_cast<EntryFunction>(symbol)();
      if (std::string(entry->version) == IR_VERSION) libraries_ = entry->loadGraphicsLibraries();
      return;
    }
  }

  std::unique_ptr<WindowPreparation> libraries_;  // written by the worker only, dropped after the join
  std::thread worker_;
};

}  // namespace

std::unique_ptr<WindowPreparation> PrepareWindow() {
  ChooseRasterThreads();  // before the worker starts
  return std::make_unique<ModulePreload>();
}

std::unique_ptr<Frontend> CreateSdlFrontend(const FrontendOptions& options, platform::Logger& log) {
  const app::FrontendModuleEntry* entry = LoadFrontendModule(log);
  return entry ? entry->window(options, log) : nullptr;
}

std::unique_ptr<Frontend> CreateHeadlessFrontend(const FrontendOptions& options, platform::Logger& log) {
  const app::FrontendModuleEntry* entry = LoadFrontendModule(log);
  return entry ? entry->offscreen(options, log) : nullptr;
}

}  // namespace ir::frontend
