/*
 * Turns the days between visits into steps of a seven-day ladder and pays the reward for the day
 * reached. Evaluate reads the stored dates against the clock and either stops, advances the
 * counter or restarts it; ShowPopup then pays through EnergySystem and fills the seven slots. The
 * counter has to be stored before ShowPopup runs, because it reads the day back from the
 * preferences.
 */
#include "game/energy/daily_reward_system.h"

#include <algorithm>

#include "game/energy/energy_system.h"
#include "game/state/balance_tables.h"
#include "game/state/global.h"
#include "platform/trace.h"

namespace ir::game {

DailyRewardSystem::DailyRewardSystem(Global& global, const BalanceTables& tables, platform::WallClock& clock,
                                     platform::Logger& log, platform::Trace& trace, EnergySystem& energy)
    : global_(global), tables_(tables), trace_(trace), energy_(energy), times_(global.prefs(), clock, log) {}

int32_t DailyRewardSystem::userCurrentDayInGame() const { return global_.prefs().GetInt(kUserCurrentDayInGame, 0); }
void DailyRewardSystem::set_userCurrentDayInGame(int32_t day) { global_.prefs().SetInt(kUserCurrentDayInGame, day); }
TimePoint DailyRewardSystem::lastTimeUserArrived() { return times_.Read(kLastTimeUserArrived).value_or(times_.Now()); }
void DailyRewardSystem::set_lastTimeUserArrived(TimePoint when) { times_.Write(kLastTimeUserArrived, when); }

void DailyRewardSystem::Evaluate(DailyRewardView* view) {
  if (!global_.isEnergyEnabled() || isDailyRewardShown) return;
  // Regeneration that is due is credited before the reward, since a reward that reaches the
  // ceiling makes AddEnergyPoints clear the step's start.
  energy_.RegenerateEnergyPoints();
  const TimePoint now = times_.Now();
  if (auto stored = times_.Read(kDateInitialized)) {
    startDate = *stored;
  } else {
    startDate = now;
    times_.Write(kDateInitialized, now);
  }
  today = now;
  const int64_t daysPassed = RoundedDays(startDate, today);
  // Set ahead of the early returns, so a visit that pays nothing also uses up this process's
  // evaluation.
  isDailyRewardShown = true;
  if (daysPassed == 0) {
    set_userCurrentDayInGame(0);
    set_lastTimeUserArrived(now);
    return;
  }
  const int64_t sinceLast = RoundedDays(lastTimeUserArrived(), today);
  if (sinceLast > 1) isDaySkipped = true;
  // Zero is a further visit on a day already counted; a negative value means the clock went back.
  if (sinceLast <= 0) return;
  // A gap restarts the ladder only after its first seven days; before that, day 4 still becomes
  // day 5.
  if (daysPassed > 7 && isDaySkipped) {
    set_userCurrentDayInGame(1);
    set_lastTimeUserArrived(now);
    startDate = now;
    times_.Write(kDateInitialized, now);
  } else {
    Advance(now);
  }
  ShowPopup(view);
}

void DailyRewardSystem::Advance(TimePoint now) {
  const int32_t day = userCurrentDayInGame();
  set_userCurrentDayInGame(day <= 5 ? day + 1 : 7);
  set_lastTimeUserArrived(now);
}

void DailyRewardSystem::ShowPopup(DailyRewardView* view) {
  std::array<DailyRewardSlot, 7> slots;
  for (auto& s : slots) s = {DailyRewardSlot::Look::Locked, "LOCKED"};
  const int32_t day = userCurrentDayInGame();
  if (day <= 0) {
    if (view) view->HidePopup();
    return;
  }
  const auto& rewards = tables_.DailyRewardSystem.dailyRewardEnergyPoints;
  // On day 3 this pays rewards[2], marks slots 0 to 2 claimed and slot 3 as tomorrow.
  const auto index = static_cast<size_t>(std::min(day, 7) - 1);
  const int32_t reward = index < rewards.size() ? rewards[index] : 0;
  energy_.AddEnergyPoints(reward);
  for (size_t i = 0; i < slots.size() && i < static_cast<size_t>(day); ++i)
    slots[i] = {DailyRewardSlot::Look::Claimed, "CLAIMED"};
  if (day <= 6) slots[static_cast<size_t>(day)] = {DailyRewardSlot::Look::Tomorrow, "TOMORROW"};
  if (trace_.Enabled()) trace_.Event("daily_reward", {{"day", day}, {"reward", reward}});
  if (view) view->ShowPopup(slots);
}

void DailyRewardSystem::OnClickClose(DailyRewardView* view) {
  if (!view) return;
  view->PlayButtonSound();
  view->HidePopup();
}

}  // namespace ir::game
