#pragma once
// NotificationManager schedules the local reminders while the game is in
// the background: reminders some days and hours after the player left and,
// when energy is low, one at the moment regeneration will have filled the
// energy to the ceiling. Coming back to the foreground cancels them all. At
// its start-up step it reports how many calendar days passed since the
// previous start. The device's notification handler does the scheduling.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/energy/stored_date_time.h"

namespace ir::platform {
class Logger;
class ReminderService;
class WallClock;
}  // namespace ir::platform

namespace ir::game {

class EnergySystem;
class Global;
struct BalanceTables;

// One reminder of the scene's lists; `delay` is its days (day list) or
// hours (hour list); the minute list's delay comes from the energy.
struct NotificationRecord {
  std::string notificationName;
  std::string notificationTitle;
  std::string notificationMessage;
  std::string notificationImageName;
  int32_t delay = 0;
};

struct NotificationLists {
  std::vector<NotificationRecord> daysNotification;
  std::vector<NotificationRecord> hoursNotification;
  std::vector<NotificationRecord> minutesNotification;
  std::string notificationSound;
};

// The game's reminders: day 1, 3, 7, 15, 30 and 50 nudges, one after an
// evening away, and the energy-full reminder.
NotificationLists DefaultNotificationLists();

class NotificationManager {
public:
  static constexpr const char* kStartDate = "notificationStartDate";

  // `report(content)`: a notification analytics event with that content.
  NotificationManager(Global& global, const BalanceTables& tables, platform::WallClock& clock, platform::Logger& log,
                      platform::ReminderService& native, EnergySystem& energy, NotificationLists lists,
                      std::function<void(const std::string& content)> report);

  // The manager first runs (once per process).
  void StartUp();
  void SetNotifications();
  void CancelAllNotification();
  std::string GetNotificationMessage();

  // The application went to the background (or quits): schedules, unless
  // this absence already did.
  void OnBackground();
  // The application came back: cancels.
  void OnForeground();

  int32_t notificationID = 0;
  int32_t maxNotificationID = 0;
  bool startedUp = false;

private:
  void Schedule(const NotificationRecord& r, int64_t seconds);

  Global& global_;
  const BalanceTables& tables_;
  platform::ReminderService& native_;
  EnergySystem& energy_;
  NotificationLists lists_;
  std::function<void(const std::string&)> report_;
  StoredDateTimes times_;
  platform::WallClock& clock_;
  bool scheduled_ = false;
};

}  // namespace ir::game
