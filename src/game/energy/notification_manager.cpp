/*
 * Turns the player's absence into local reminders. Going to the background schedules the day list,
 * the hour list and, if energy is low, the energy reminder; coming back cancels them and restarts
 * the ids at 0. With the default lists, that order and restart make a day reminder's id equal its
 * index in kNudges, which is how GetNotificationMessage names the reminder that launched the game.
 * StartUp compares today with the stored start date, reports a gap and clears what was scheduled.
 */
#include "game/energy/notification_manager.h"

#include <array>

#include "game/energy/energy_system.h"
#include "game/state/balance_tables.h"
#include "game/state/global.h"
#include "platform/reminders.h"
#include "platform/wall_clock.h"

namespace ir::game {

namespace {

// The order matters twice: kNudgeDays pairs with it by index, and a launch id from 0 to 5 is
// looked up here directly.
constexpr std::array<const char*, 6> kNudges = {"day1_nudge",  "day3_nudge",  "day7_nudge",
                                                "day15_nudge", "day30_nudge", "day50_nudge"};
// The day counts whose start reports its nudge's name (day 50 has no report).
constexpr std::array<int, 5> kNudgeDays = {1, 3, 7, 15, 30};

}  // namespace

NotificationLists DefaultNotificationLists() {
  NotificationLists l;
  const std::array<int32_t, 6> days = {1, 3, 7, 15, 30, 50};
  const std::array<const char*, 6> messages = {
      "The spearmen are back at the tower. Hold the rampart!",
      "Your castle has been quiet for three days. The chariots are not.",
      "A week without a defender: the tower is waiting for you.",
      "Two weeks! The cannoneers have been practising.",
      "A month away. The dragon has grown bolder.",
      "Fifty days. The rampart still stands - come and keep it so.",
  };
  for (size_t i = 0; i < days.size(); ++i)
    l.daysNotification.push_back({kNudges[i], "Iron Rampart", messages[i], "", days[i]});
  l.hoursNotification.push_back({"evening_nudge", "Iron Rampart", "One more run before the sun goes down?", "", 8});
  // The delay of 0 is not used: SetNotifications passes the minutes computed from the energy
  // instead.
  l.minutesNotification.push_back(
      {"energy_full", "Energy full", "Your energy is full again. Time to defend the tower!", "", 0});
  l.notificationSound = "notify_sound";
  return l;
}

NotificationManager::NotificationManager(Global& global, const BalanceTables& tables, platform::WallClock& clock,
                                         platform::Logger& log, platform::ReminderService& native, EnergySystem& energy,
                                         NotificationLists lists, std::function<void(const std::string&)> report)
    : global_(global),
      tables_(tables),
      native_(native),
      energy_(energy),
      lists_(std::move(lists)),
      report_(std::move(report)),
      times_(global.prefs(), clock, log),
      clock_(clock) {}

void NotificationManager::StartUp() {
  if (startedUp) return;
  startedUp = true;
  const TimePoint now = times_.Now();
  std::optional<TimePoint> stored = times_.Read(kStartDate);
  if (!stored) {
    times_.Write(kStartDate, now);
    stored = now;
  }
  // Calendar day numbers: a start in a new month counts as no day passed.
  const int64_t offset = clock_.LocalOffsetSeconds(now);
  // Both sides use the offset of now, as Read does, so the stored text's own day comes back. From
  // the 10th to the 13th gives 3, which picks day3_nudge.
  const int d = platform::ToDateTime(now, offset).day - platform::ToDateTime(*stored, offset).day;
  if (d > 0) {
    std::string content;
    for (size_t i = 0; i < kNudgeDays.size(); ++i)
      if (d == kNudgeDays[i]) content = kNudges[i];
    // A gap that is not in kNudgeDays, such as 2, is reported with an empty content.
    if (report_) report_(content);
    times_.Write(kStartDate, now);
  }
  maxNotificationID = static_cast<int32_t>(lists_.daysNotification.size() + lists_.hoursNotification.size() +
                                           lists_.minutesNotification.size());
  CancelAllNotification();
}

void NotificationManager::Schedule(const NotificationRecord& r, int64_t seconds) {
  platform::ReminderRequest q;
  q.name = r.notificationName;
  q.title = r.notificationTitle;
  q.message = r.notificationMessage;
  q.secondsFromNow = seconds;
  // Each call takes the next id, so the order of the calls decides which reminder gets which
  // number.
  q.notificationId = notificationID++;
  q.smallIconResource = "notify_icon_small";
  q.soundResource = lists_.notificationSound;
  q.vibrate = true;
  native_.SendNotification(q);
}

// Starting from id 0, the default lists give the day reminders ids 0 to 5, the evening one 6 and
// the energy one 7.
void NotificationManager::SetNotifications() {
  platform::ReminderBatch batch(native_);
  for (const auto& r : lists_.daysNotification) Schedule(r, int64_t{r.delay} * 86400);
  for (const auto& r : lists_.hoursNotification) Schedule(r, int64_t{r.delay} * 3600);
  if (!global_.isEnergyEnabled()) return;
  const auto& e = tables_.EnergySystem;
  const int32_t product = e.maxRegeneratingEnergyPoints * e.notificationCondition;
  // notificationCondition acts as a percentage of the ceiling, rounded down but at least 1. A
  // ceiling of 10 at 50 gives 500 / 100 = 5, so 4 points schedule the reminder and 5 do not; a
  // product of 90 gives 1, so only an empty counter does.
  const int32_t threshold = product < 100 ? 1 : product / 100;
  if (energy_.GetEnergyPoints() >= threshold) return;
  const int64_t minutes = energy_.SetEnergyFullNotificationTime();
  for (const auto& r : lists_.minutesNotification) Schedule(r, minutes * 60);
}

void NotificationManager::CancelAllNotification() {
  constexpr int64_t kThousandDays = 86400000;
  platform::ReminderBatch batch(native_);
  for (const auto* list : {&lists_.daysNotification, &lists_.hoursNotification, &lists_.minutesNotification})
    for (const auto& r : *list) Schedule(r, kThousandDays);
  // Without this reset the next schedule would go on counting, and the day reminders' ids would no
  // longer match kNudges.
  notificationID = 0;
  native_.CancelAllNotifications();
}

std::string NotificationManager::GetNotificationMessage() {
  const int32_t id = native_.LaunchNotificationId();
  if (id == -1) return "-1";
  // Id 2 gives "day7_nudge", while id 6, past the end of kNudges, gives "6". The -1 case has
  // already returned without a report.
  std::string text =
      id >= 0 && static_cast<size_t>(id) < kNudges.size() ? kNudges[static_cast<size_t>(id)] : std::to_string(id);
  if (report_) report_(text);
  return text;
}

void NotificationManager::OnBackground() {
  // A second call in the same absence would schedule the lists again under further ids.
  if (scheduled_) return;
  scheduled_ = true;
  SetNotifications();
}

void NotificationManager::OnForeground() {
  if (!scheduled_) return;
  scheduled_ = false;
  CancelAllNotification();
}

}  // namespace ir::game
