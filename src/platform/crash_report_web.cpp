#include "platform/crash_report.h"

// The browser's crash reporter. A fault in WebAssembly is a trap that ends
// the module, not a signal a handler could catch, and the page has no
// symbol reader: the browser's console shows the trap with its stack, and
// the page's bridge tells the page that the game stopped (docs/web.md). So
// Install only makes the report folder and remembers that it was called;
// the notes of the next report are kept for nobody and dropped.
#if defined(__EMSCRIPTEN__)

#include <atomic>
#include <system_error>

namespace ir::platform::crash {
namespace {

// Mirrors the desktop reporter's process-wide "installed" state.
std::atomic<bool>& InstalledFlag() {
  static std::atomic<bool> installed{false};  // NOLINT: process-wide like the desktop's handler state
  return installed;
}

}  // namespace

std::string Install(const std::filesystem::path& folder, std::string_view) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return "cannot create the crash report folder " + folder.string() + ": " + ec.message();
  InstalledFlag() = true;
  return {};
}

void Uninstall() { InstalledFlag() = false; }
bool Installed() { return InstalledFlag(); }
void SetSeed(uint64_t) {}
void SetScreen(std::string_view) {}
void SetScene(std::string_view) {}
void RecordEvent(std::string_view) {}

}  // namespace ir::platform::crash

#endif  // defined(__EMSCRIPTEN__)
