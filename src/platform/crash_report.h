#pragma once
// Crash reports a player can send. Once installed, a fatal signal (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT) or an uncaught exception writes one text
// file into the report folder - the version and build id, the seed, the
// command line with the home folder shortened to ~, the screen and scene,
// the crashing thread's stack and the last trace events - and then the
// process dies of the same signal as it would have without the handler.
//
// The handler runs in signal context: everything it needs is prepared here
// beforehand (the open folder, the text that does not change), and it
// writes with write(2) alone. Only the symbol names come last and are taken
// on a best-effort basis (a watchdog ends the process if they hang). It
// never reads the preference store, the environment or the build settings.
//
// The state of the reporter is process-wide (a signal handler can reach
// nothing else); Install and Uninstall are called from the main thread.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ir::platform::crash {

inline constexpr const char* kReportPrefix = "crash-";
inline constexpr const char* kReportSuffix = ".txt";
// How many trace events a report keeps (the newest).
inline constexpr std::size_t kRingEvents = 256;
// Longer events are cut at this many bytes.
inline constexpr std::size_t kRingEventBytes = 480;

// Creates `folder` if needed and installs the handlers. Returns an error
// text (then nothing is installed), empty on success.
std::string Install(const std::filesystem::path& folder, std::string_view version);
// Restores the handlers that were there before Install.
void Uninstall();
bool Installed();

// What the next report says; safe to call from the main thread at any time.
void SetSeed(uint64_t seed);
void SetScreen(std::string_view screen);
void SetScene(std::string_view scene);
// Keeps one trace event (a JSON line) in the ring; any thread.
void RecordEvent(std::string_view line);

// `text` with every occurrence of `home` at the start of a path (followed by
// "/" or the end) replaced by "~".
std::string ShortenHome(std::string_view text, std::string_view home);

// The reports in `folder` (file names starting with kReportPrefix), oldest
// first (the names carry the time, so this is name order).
std::vector<std::filesystem::path> ListReports(const std::filesystem::path& folder);
// Deletes all but the `keep` newest reports; returns how many were deleted.
int PruneReports(const std::filesystem::path& folder, std::size_t keep);

}  // namespace ir::platform::crash
