// The daily reward's ladder over visits at chosen times, the reminders
// scheduled on leaving and cancelled on return with the days-since-last-start
// report, and the desktop's reminder handler (its file, and a due reminder
// shown through the notifier with a fixed argument vector).
#include <gtest/gtest.h>

#include <optional>

#include "../../platform/temp_folder.h"
#include "energy_fixture.h"
#include "game/energy/daily_reward_system.h"
#include "game/energy/notification_manager.h"
#include "platform/file_io.h"
#include "platform/reminders.h"

namespace ir::game::testing {
namespace {

using std::chrono::hours;
using std::chrono::minutes;

// shown stays empty until the popup is requested, which lets Visit report both whether it appeared
// and with which slots.
struct FakeDailyView : DailyRewardView {
  std::optional<std::array<DailyRewardSlot, 7>> shown;
  void ShowPopup(const std::array<DailyRewardSlot, 7>& slots) override { shown = slots; }
  void HidePopup() override {}
  void PlayButtonSound() override {}
};

class DailyRewardTest : public ::testing::Test, public EnergyFixture {
public:
  // One launch of the game at the clock's now: a fresh process-wide ladder.
  std::optional<std::array<DailyRewardSlot, 7>> Visit() {
    // The system is rebuilt on every visit while the store, clock and energy live on in the
    // fixture, so progress carries over only through them.
    DailyRewardSystem daily(global, tables, clock, logger, trace, energy);
    FakeDailyView popup;
    daily.Evaluate(&popup);
    daily.Evaluate(&popup);  // once per process
    return popup.shown;
  }
  // The default of -1 tells a day that was never stored from the stored day 0 of a first launch.
  int32_t Day() const { return prefs.GetInt("UserCurrentDayInGame", -1); }
};

TEST_F(DailyRewardTest, TheLadderFromTheFirstLaunchToDaySevenAndBeyond) {
  // The first launch shows no popup. It only stores day 0 and sets both dates to now.
  EXPECT_FALSE(Visit());
  EXPECT_EQ(Day(), 0);
  EXPECT_EQ(Stored("DateInitialized"), LocalText());
  EXPECT_EQ(Stored("LastTimeUserArrived"), LocalText());

  // 09:00 on 1 March becomes 05:00 on 2 March: a new calendar day earns a reward although fewer
  // than 24 hours have passed. Five more hours lead to 10:00 on the same date, which earns
  // nothing.
  clock.Advance(hours(20));
  auto slots = Visit();
  ASSERT_TRUE(slots);
  EXPECT_EQ(Day(), 1);
  EXPECT_EQ(energy.GetEnergyPoints(), 12);
  EXPECT_EQ((*slots)[0].text, "CLAIMED");
  EXPECT_EQ((*slots)[1].text, "TOMORROW");
  EXPECT_EQ((*slots)[2].text, "LOCKED");

  clock.Advance(hours(5));  // the same day: nothing
  EXPECT_FALSE(Visit());
  EXPECT_EQ(energy.GetEnergyPoints(), 12);

  // The first six values are the rewards for days 2 to 7; the last is a further visit beyond day
  // seven, which pays the same 10 again.
  const int32_t rewards[] = {3, 4, 5, 6, 7, 10, 10};
  for (int i = 0; i < 7; ++i) {
    clock.Advance(hours(24));
    const int32_t before = energy.GetEnergyPoints();
    slots = Visit();
    ASSERT_TRUE(slots) << i;
    EXPECT_EQ(energy.GetEnergyPoints() - before, rewards[i]) << i;
    // For i = 0 this is day 2, for i = 5 it is day 7, and for i = 6 the minimum holds it at 7.
    EXPECT_EQ(Day(), std::min(i + 2, 7));
  }
  for (const auto& slot : *slots) EXPECT_EQ(slot.text, "CLAIMED");
}

TEST_F(DailyRewardTest, AnAbsenceInsideTheFirstWeekKeepsTheLadderOneAfterItRestartsIt) {
  Visit();
  clock.Advance(hours(20));
  Visit();
  clock.Advance(hours(72));  // three days away, day 4 of the streak
  Visit();
  // The missed days are not made up: the ladder moves one rung, from 1 to 2, although three days
  // went by.
  EXPECT_EQ(Day(), 2);
  clock.Advance(hours(24 * 6));  // day 10, six days away
  const auto restartAt = clock.Now();
  const int32_t before = energy.GetEnergyPoints();
  ASSERT_TRUE(Visit());
  // A restart differs from a first launch: it shows the popup, goes straight to day 1 and pays
  // that day's 2 points.
  EXPECT_EQ(Day(), 1);
  EXPECT_EQ(energy.GetEnergyPoints() - before, 2);
  EXPECT_EQ(Stored("DateInitialized"), platform::DateTimeText(platform::ToDateTime(restartAt, 3600)));
}

TEST_F(DailyRewardTest, WithEnergyOffOrAnUnreadableStartNothingBreaks) {
  global.set_isEnergyEnabled(false);
  EXPECT_FALSE(Visit());
  // With energy off the visit leaves no start date behind, so the streak has not begun.
  EXPECT_FALSE(prefs.HasKey("DateInitialized"));
  global.set_isEnergyEnabled(true);
  // This text is not in the stored date format. It is replaced by the current time and the ladder
  // goes to day 0, as on a first launch.
  prefs.SetString("DateInitialized", "1. März 2026");
  EXPECT_FALSE(Visit());  // counts as absent: the streak starts now
  EXPECT_EQ(Stored("DateInitialized"), LocalText());
  EXPECT_EQ(Day(), 0);
}

// Cancelling empties sent, so the list holds what would still be pending, while cancels counts the
// calls.
struct FakeReminders : platform::ReminderService {
  std::vector<platform::ReminderRequest> sent;
  int cancels = 0;
  void SendNotification(const platform::ReminderRequest& r) override { sent.push_back(r); }
  void CancelAllNotifications() override {
    ++cancels;
    sent.clear();
  }
  int32_t LaunchNotificationId() override { return 2; }
  // The result points into sent, so the next send or cancel can leave it dangling. It is null when
  // no reminder has that name.
  const platform::ReminderRequest* Find(const std::string& name) const {
    for (const auto& r : sent)
      if (r.name == name) return &r;
    return nullptr;
  }
};

class NotificationManagerTest : public ::testing::Test, public EnergyFixture {
public:
  FakeReminders native;
  std::vector<std::string> reported;
  // Members are initialised in the order they are declared, so native and reported must stand
  // above the manager that refers to them.
  NotificationManager manager{
      global, tables, clock, logger, native, energy, DefaultNotificationLists(), [this](const std::string& c) {
        reported.push_back(c);
      }};
};

TEST_F(NotificationManagerTest, LeavingWithThreePointsSchedulesTheEnergyFullReminderAndReturningCancelsAll) {
  manager.StartUp();
  // Starting up counts as a return to the game and clears reminders left from an earlier run.
  EXPECT_EQ(native.cancels, 1);
  EXPECT_EQ(manager.maxNotificationID, 8);
  prefs.SetInt("EnergyPoints", 3);
  energy.SetRegenerationTime(clock.Now());
  clock.Advance(minutes(4));
  manager.OnBackground();
  manager.OnBackground();  // the quit after a focus loss schedules nothing more
  // Seven fixed reminders plus energy_full. If the second OnBackground scheduled again, there
  // would be sixteen.
  ASSERT_EQ(native.sent.size(), 8u);
  const auto* full = native.Find("energy_full");
  ASSERT_NE(full, nullptr);
  // The two points missing to five take 70 minutes from the regeneration time. Four have passed,
  // so 66 minutes or 3960 seconds remain.
  EXPECT_EQ(full->secondsFromNow, (70 - 4) * 60);
  EXPECT_EQ(full->notificationId, 7);
  // The nudges count from the moment of leaving, so the four minutes are not taken off here.
  EXPECT_EQ(native.Find("day3_nudge")->secondsFromNow, 3 * 86400);
  EXPECT_EQ(native.Find("day3_nudge")->smallIconResource, "notify_icon_small");
  manager.OnForeground();
  EXPECT_TRUE(native.sent.empty());
  EXPECT_EQ(manager.notificationID, 0);
}

TEST_F(NotificationManagerTest, FivePointsOrEnergyOffScheduleNoEnergyFullReminder) {
  manager.StartUp();
  prefs.SetInt("EnergyPoints", 5);
  manager.OnBackground();
  EXPECT_EQ(native.Find("energy_full"), nullptr);
  EXPECT_EQ(native.sent.size(), 7u);
  // Needed between the two halves: a second OnBackground in a row schedules nothing, so the check
  // below would pass without testing anything.
  manager.OnForeground();
  // One point would normally bring the reminder, which leaves the energy switch as the only reason
  // for its absence.
  prefs.SetInt("EnergyPoints", 1);
  global.set_isEnergyEnabled(false);
  manager.OnBackground();
  EXPECT_EQ(native.Find("energy_full"), nullptr);
}

TEST_F(NotificationManagerTest, TheDaysSinceTheLastStartCountCalendarDaysOfTheMonth) {
  struct Case {
    platform::DateTime last, now;
    // An empty text is not the same as none: the callback is then called with "" and the date is
    // renewed.
    std::optional<std::string> report;  // none: no report and the old date stays
  };
  // The difference is taken between days of the month. 30 March to 2 April gives 2 - 30 = -28, so
  // nothing is reported. 1 March 23:00 to 4 March 01:00 is only 50 hours but gives 3, which has a
  // nudge. A difference of 2 reports an empty text, and 0 reports nothing.
  const Case cases[] = {
      {{2026, 3, 30, 10, 0, 0}, {2026, 4, 2, 9, 0, 0}, std::nullopt},
      {{2026, 3, 1, 23, 0, 0}, {2026, 3, 4, 1, 0, 0}, "day3_nudge"},
      {{2026, 3, 1, 9, 0, 0}, {2026, 3, 3, 9, 0, 0}, ""},
      {{2026, 3, 5, 9, 0, 0}, {2026, 3, 5, 20, 0, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    reported.clear();
    prefs.SetString("notificationStartDate", platform::DateTimeText(c.last));
    clock.Set(platform::FromDateTime(c.now, 3600));
    // A new manager for each row keeps the state of one start-up from affecting the next; only the
    // store and the clock are shared, and both are set above.
    NotificationManager fresh{
        global, tables, clock, logger, native, energy, DefaultNotificationLists(), [this](const std::string& s) {
          reported.push_back(s);
        }};
    fresh.StartUp();
    if (c.report) {
      ASSERT_EQ(reported.size(), 1u);
      EXPECT_EQ(reported[0], *c.report);
      EXPECT_EQ(Stored("notificationStartDate"), platform::DateTimeText(c.now));
    } else {
      EXPECT_TRUE(reported.empty());
      EXPECT_EQ(Stored("notificationStartDate"), platform::DateTimeText(c.last));
    }
  }
  EXPECT_EQ(manager.GetNotificationMessage(), "day7_nudge");
}

TEST(DesktopReminders, RecordsTheListAndShowsADueReminderInTheBackgroundWithAFixedArgumentVector) {
  platform::testing::TempFolder tmp;
  platform::FakeWallClock clock{platform::FromDateTime({2026, 3, 1, 9, 0, 0}, 0)};
  EnergyTrace trace;
  platform::Logger log;
  std::vector<std::vector<std::string>> runs;
  const auto file = tmp.Path() / "reminders.json";
  // The callback takes the place of starting a process: it records the arguments and returns true
  // for a reminder that was shown.
  platform::DesktopReminders reminders(clock, trace, log, file, "/usr/bin/notify-send",
                                       [&](const std::vector<std::string>& argv) {
                                         runs.push_back(argv);
                                         return true;
                                       });
  platform::ReminderRequest r;
  r.name = "energy_full";
  r.title = "Energy full";
  r.message = "It's full; $(rm -rf ~) stays text";
  r.secondsFromNow = 600;
  reminders.SendNotification(r);
  const auto written = platform::ReadWholeFile(file);
  ASSERT_TRUE(written);
  EXPECT_NE(written->find("\"energy_full\""), std::string::npos);
  // One second past the delay of 600, so the reminder is surely due and only the foreground holds
  // it back.
  clock.Advance(std::chrono::seconds(601));
  reminders.Poll(false);  // in the foreground nothing shows
  EXPECT_TRUE(runs.empty());
  // The foreground poll left the reminder pending and did not drop it, so the first background
  // poll still shows it.
  reminders.Poll(true);
  ASSERT_EQ(runs.size(), 1u);
  // The bare "--" ends the options, so a title that begins with a dash is not read as one. The
  // message is a single argument and no shell expands it.
  EXPECT_EQ(runs[0], (std::vector<std::string>{"/usr/bin/notify-send", "--app-name=Iron Rampart", "--", "Energy full",
                                               "It's full; $(rm -rf ~) stays text"}));
  EXPECT_TRUE(reminders.pending().empty());
  reminders.Poll(true);
  EXPECT_EQ(runs.size(), 1u);  // once
  // Once shown, a reminder leaves the file as well as the pending list, so a later start would not
  // find it there.
  EXPECT_EQ(platform::ReadWholeFile(file)->find("energy_full"), std::string::npos);
}

TEST(DesktopReminders, ABatchOfChangesIsWrittenOnceWithItsEndResult) {
  platform::testing::TempFolder tmp;
  platform::FakeWallClock clock;
  EnergyTrace trace;
  platform::Logger log;
  const auto file = tmp.Path() / "reminders.json";
  platform::DesktopReminders reminders(clock, trace, log, file, "");
  platform::ReminderRequest r;
  r.name = "day1_nudge";
  r.secondsFromNow = 86400;
  {
    // Batches nest: the file is written when the outermost one ends, and the inner one only adds
    // its change.
    platform::ReminderBatch outer(reminders);
    reminders.SendNotification(r);
    {
      platform::ReminderBatch inner(reminders);
      r.name = "day3_nudge";
      reminders.SendNotification(r);
    }
    EXPECT_FALSE(std::filesystem::exists(file)) << "the inner batch's end writes nothing yet";
  }
  auto written = platform::ReadWholeFile(file);
  ASSERT_TRUE(written);
  EXPECT_NE(written->find("day1_nudge"), std::string::npos);
  EXPECT_NE(written->find("day3_nudge"), std::string::npos);
  // A batch delays the file but not the trace, so both sends have their event already.
  EXPECT_EQ(trace.events.size(), 2u) << "every change is traced as it happens";
  {
    platform::ReminderBatch batch(reminders);
    reminders.CancelAllNotifications();
    // r still carries the name day3_nudge, so the cancel and this send together leave that one
    // reminder in the file.
    reminders.SendNotification(r);
  }
  written = platform::ReadWholeFile(file);
  ASSERT_TRUE(written);
  EXPECT_EQ(written->find("day1_nudge"), std::string::npos);
  EXPECT_NE(written->find("day3_nudge"), std::string::npos);
}

TEST(DesktopReminders, WithoutANotifierADueReminderIsOnlyRecorded) {
  platform::FakeWallClock clock;
  EnergyTrace trace;
  platform::Logger log;
  int runs = 0;
  // A working callback is supplied although the notifier path is empty, so a count of zero shows
  // that the empty path alone prevents the call.
  platform::DesktopReminders reminders(clock, trace, log, {}, "", [&](const std::vector<std::string>&) {
    ++runs;
    return true;
  });
  platform::ReminderRequest r;
  r.name = "day1_nudge";
  // The delay was left at its default and the clock never moves, so the reminder is due at the
  // first poll.
  reminders.SendNotification(r);
  reminders.Poll(true);
  EXPECT_EQ(runs, 0);
  ASSERT_FALSE(trace.events.empty());
  EXPECT_EQ(trace.events.back().second["op"], "due");
  // The due reminder is still traced, with shown set to false because no notifier displayed it.
  EXPECT_EQ(trace.events.back().second["shown"], false);
}

}  // namespace
}  // namespace ir::game::testing
