/*
 * Sends each app event to the debug log and then to the app-event sink, with the whole-number
 * value turned into a double. The rewarded-ad methods store a raised counter and read it back, so
 * the event carries the new total.
 */
#include "game/analytics/send_fb_analytics.h"

#include <fmt/format.h>

#include "game/state/value_text.h"

namespace ir::game {

void AnalyticsAppEventSink::LogAppEvent(std::string_view eventName, double valueToSum) {
  // The value travels as text, and the fixed channel name sets these records apart from other
  // events in the same sink.
  sink_.Record(eventName,
               AnalyticsParams{{"channel", "facebook_app_event"}, {"value_to_sum", FormatDouble(valueToSum)}});
}

void SendFBAnalytics::Send(std::string_view eventName, int value) {
  logger_.Debug(fmt::format("[FB Analytics] {} {}", eventName, value));
  sink_.LogAppEvent(eventName, static_cast<double>(value));
}

void SendFBAnalytics::SendCastleUnlockAnalytic(int levelID) { Send("Castle unlock", levelID); }

void SendFBAnalytics::SendRankCompletionAnalytics(int playerRank) { Send("Rank Completion", playerRank); }

void SendFBAnalytics::SendLifetimeRewardedAdWatchStartAnalytics() {
  global_.set_lifetimeRewardedAdWatchStarted(global_.lifetimeRewardedAdWatchStarted() + 1);
  Send("Lifetime Rewarded Ad Watches", global_.lifetimeRewardedAdWatchStarted());
}

void SendFBAnalytics::SendLifetimeRewardedAdWatchCompletedAnalytics() {
  global_.set_lifetimeRewardedAdWatchCompleted(global_.lifetimeRewardedAdWatchCompleted() + 1);
  Send("Lifetime Successful Rewarded Ad Watch Completion", global_.lifetimeRewardedAdWatchCompleted());
}

}  // namespace ir::game
