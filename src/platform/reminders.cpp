/*
 * Keeps a list of pending reminders, shows those that fall due while the game is in the
 * background, and mirrors the list to a JSON file. Scheduling, cancelling and polling change the
 * list in memory and then call WriteFile, which puts the write off while a batch is open.
 * EndChanges makes the postponed write when the outermost batch closes. Showing a reminder means
 * running the notifier program through a replaceable runner, by default SpawnDetached, which does
 * not wait for the program to finish.
 */
#include "platform/reminders.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/file_io.h"
#include "platform/file_write_queue.h"
#include "platform/json_util.h"
#include "platform/log.h"
#include "platform/trace.h"
#include "platform/wall_clock.h"

namespace ir::platform {

namespace {

int64_t UnixSeconds(std::chrono::system_clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

}  // namespace

DesktopReminders::DesktopReminders(const WallClock& clock, Trace& trace, Logger& log, std::filesystem::path file,
                                   std::string notifier, Runner runner, FileWriteQueue* writes)
    : clock_(clock),
      trace_(trace),
      log_(log),
      file_(std::move(file)),
      writes_(writes),
      notifier_(std::move(notifier)),
      runner_(std::move(runner)) {
  // The default runner holds a reference to log, so the logger must outlive every copy of it.
  if (!runner_) runner_ = [&log](const std::vector<std::string>& argv) { return SpawnDetached(argv, log); };
}

void DesktopReminders::SendNotification(const ReminderRequest& request) {
  // The delay becomes a fixed point in time here, so later polls compare against the clock and do
  // not count down.
  const auto due = clock_.Now() + std::chrono::seconds(request.secondsFromNow);
  pending_.push_back({request, due});
  if (trace_.Enabled())
    trace_.Event("reminder", {{"op", "schedule"},
                              {"id", request.notificationId},
                              {"name", request.name},
                              {"seconds", request.secondsFromNow},
                              {"due", UnixSeconds(due)}});
  WriteFile();
}

void DesktopReminders::CancelAllNotifications() {
  const auto cancelled = pending_.size();
  pending_.clear();
  if (trace_.Enabled()) trace_.Event("reminder", {{"op", "cancel_all"}, {"cancelled", cancelled}});
  WriteFile();
}

void DesktopReminders::Poll(bool inBackground) {
  // Reminders that fall due in the foreground stay in the list until a poll made in the
  // background.
  if (!inBackground || pending_.empty()) return;
  const auto now = clock_.Now();
  bool changed = false;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->due > now) {
      ++it;
      continue;
    }
    const ReminderRequest& r = it->request;
    bool shown = false;
    // The "--" ends the options by the usual convention, so a title that begins with a dash is
    // still taken as text.
    if (!notifier_.empty()) shown = runner_({notifier_, "--app-name=Iron Rampart", "--", r.title, r.message});
    if (trace_.Enabled())
      trace_.Event("reminder", {{"op", "due"}, {"id", r.notificationId}, {"name", r.name}, {"shown", shown}});
    // Removed whether or not it was shown, so a failed start is not tried again. r refers into
    // this element and must not be used after the erase.
    it = pending_.erase(it);
    changed = true;
  }
  if (changed) WriteFile();
}

void DesktopReminders::EndChanges() {
  // The depth test comes first so that an unmatched call leaves the count at 0. With two open
  // batches the first call lowers it to 1 and returns; the second reaches 0 and writes if a change
  // was held back.
  if (batchDepth_ == 0 || --batchDepth_ > 0 || !unwritten_) return;
  WriteFile();
}

void DesktopReminders::WriteFile() {
  if (file_.empty()) return;
  // Inside a batch only this flag is set. Outside one it is cleared, and the list is written in
  // full.
  unwritten_ = batchDepth_ > 0;
  if (unwritten_) return;
  nlohmann::json list = nlohmann::json::array();
  for (const Pending& p : pending_)
    list.push_back({{"id", p.request.notificationId},
                    {"name", p.request.name},
                    {"title", p.request.title},
                    {"message", p.request.message},
                    {"due", UnixSeconds(p.due)}});
  ReplaceWholeFile(writes_, &log_, file_, nlohmann::json{{"pending", list}}.dump(2) + "\n",
                   {LogLevel::Error, "Reminders: the list of pending reminders is not saved: ", ""});
}

// Searches the PATH folders in order and returns the first match the process may execute, or an
// empty string. A name containing a slash is refused, since it is already a path.
std::string FindProgramOnPath(std::string_view program) {
  const char* path = std::getenv("PATH");
  if (!path || program.empty() || program.find('/') != std::string_view::npos) return {};
  std::string_view rest(path);
  while (!rest.empty()) {
    const auto colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    // "/usr/bin::/bin" has an empty middle entry, which by shell custom means the current folder;
    // it is passed over here.
    if (dir.empty()) continue;
    std::string candidate = fmt::format("{}/{}", dir, program);
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// True means that the program was started, not that it succeeded: its exit status is collected and
// dropped.
bool SpawnDetached(const std::vector<std::string>& argv, Logger& log) {
  if (argv.empty()) return false;
#if defined(__EMSCRIPTEN__)
  // A page starts no programs (and finds none on its PATH to start).
  log.Error(fmt::format("Reminders: cannot start {}: a browser page starts no programs", QuotedForMessage(argv[0])));
  return false;
#else
  // posix_spawnp takes pointers to writable characters, so args points into this copy, which must
  // stay unchanged until the call returns.
  std::vector<std::string> copy = argv;
  std::vector<char*> args;
  for (std::string& a : copy) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = 0;
  const int rc = ::posix_spawnp(&pid, copy[0].c_str(), nullptr, nullptr, args.data(), environ);
  // The error number is the return value itself, so strerror is given rc and not errno.
  if (rc != 0) {
    log.Error(fmt::format("Reminders: cannot start {}: {}", QuotedForMessage(argv[0]), std::strerror(rc)));
    return false;
  }
  // An ended child stays a zombie until it is waited for. The detached thread does that without
  // blocking the caller, and holds its own pid because this function returns first.
  std::thread([pid] {
    int status = 0;
    // A signal can interrupt the wait before the child ends, so only EINTR repeats it.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
#endif
}

}  // namespace ir::platform
