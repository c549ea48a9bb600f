#pragma once
// Local reminder notifications. ReminderService is the device's native
// notification handler as the game's reminder manager uses it: schedule one
// reminder some seconds from now under an id, cancel every pending one, and
// the id of the reminder that opened the application.
//
// DesktopReminders is the desktop's: it records each scheduled reminder in
// the trace ("reminder" events) and in the data folder's reminders.json
// (the pending list, rewritten at each change or batch of changes), and, while the game runs in
// the background, shows a reminder that has come due through the desktop's
// notification service when one is there (notify-send, started with a fixed
// argument vector and no shell); otherwise it only records.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ir::platform {

class FileWriteQueue;
class Logger;
class Trace;
class WallClock;

struct ReminderRequest {
  std::string name;
  std::string title;
  std::string message;
  int64_t secondsFromNow = 0;
  int32_t notificationId = 0;
  std::string largeIconResource;
  std::string smallIconResource;
  std::string soundResource;
  std::string imagePath;
  bool vibrate = true;
};

class ReminderService {
public:
  virtual ~ReminderService() = default;
  virtual void SendNotification(const ReminderRequest& request) = 0;
  virtual void CancelAllNotifications() = 0;
  // The id of the reminder that opened the application; -1: none did.
  virtual int32_t LaunchNotificationId() = 0;
  // Changes made between these (nested: the outermost pair counts) are kept
  // as one: the manager's bursts (cancel, then schedule a dozen) record
  // their end result once. ReminderBatch pairs them.
  virtual void BeginChanges() {}
  virtual void EndChanges() {}
};

// Groups the changes made while it lives (ReminderService::BeginChanges).
class ReminderBatch {
public:
  explicit ReminderBatch(ReminderService& service) : service_(service) { service_.BeginChanges(); }
  ~ReminderBatch() { service_.EndChanges(); }
  ReminderBatch(const ReminderBatch&) = delete;
  ReminderBatch& operator=(const ReminderBatch&) = delete;

private:
  ReminderService& service_;
};

class DesktopReminders final : public ReminderService {
public:
  // Shows one reminder: the program's argument vector; true when it started.
  using Runner = std::function<bool(const std::vector<std::string>& argv)>;

  struct Pending {
    ReminderRequest request;
    std::chrono::system_clock::time_point due;
  };

  // `file` empty: nothing is written. `notifier`: the notify-send program to
  // run, empty for none (then due reminders are only recorded). `writes`,
  // when given, saves the list off the caller's thread (and must outlive
  // the reminders); without it each save is done here and now.
  DesktopReminders(const WallClock& clock, Trace& trace, Logger& log, std::filesystem::path file, std::string notifier,
                   Runner runner = {}, FileWriteQueue* writes = nullptr);

  void SendNotification(const ReminderRequest& request) override;
  void CancelAllNotifications() override;
  int32_t LaunchNotificationId() override { return -1; }
  // Inside a batch the list is written once, when the batch ends.
  void BeginChanges() override { ++batchDepth_; }
  void EndChanges() override;

  // Called each frame: shows (once) each pending reminder that is due while
  // `inBackground`.
  void Poll(bool inBackground);
  const std::vector<Pending>& pending() const { return pending_; }

private:
  void WriteFile();

  const WallClock& clock_;
  Trace& trace_;
  Logger& log_;
  std::filesystem::path file_;
  FileWriteQueue* writes_;
  std::string notifier_;
  Runner runner_;
  std::vector<Pending> pending_;
  int batchDepth_ = 0;
  bool unwritten_ = false;  // the list changed inside the open batch
};

// The full path of `program` found in the directories of $PATH, or empty.
std::string FindProgramOnPath(std::string_view program);
// Starts argv[0] (looked up in $PATH) with posix_spawnp and reaps it in the
// background; false when it could not start.
bool SpawnDetached(const std::vector<std::string>& argv, Logger& log);

}  // namespace ir::platform
