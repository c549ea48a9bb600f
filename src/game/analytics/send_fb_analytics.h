#pragma once
// The four Facebook app events (castle unlocks, rank completion and the
// lifetime rewarded-video counters), each an event name with a value to sum.
// They go to an AppEventSink: the social stand-in once it exists, until then
// the analytics sink, marked as app events.
#include <string_view>

#include "game/analytics/analytics_sink.h"
#include "game/state/global.h"
#include "platform/log.h"

namespace ir::game {

class AppEventSink {
public:
  virtual ~AppEventSink() = default;
  virtual void LogAppEvent(std::string_view eventName, double valueToSum) = 0;
};

// Hands app events to an analytics sink as an event with the parameters
// "channel" = "facebook_app_event" and "value_to_sum".
class AnalyticsAppEventSink : public AppEventSink {
public:
  explicit AnalyticsAppEventSink(AnalyticsSink& sink) : sink_(sink) {}
  void LogAppEvent(std::string_view eventName, double valueToSum) override;

private:
  AnalyticsSink& sink_;
};

class SendFBAnalytics {
public:
  SendFBAnalytics(Global& global, AppEventSink& sink, platform::Logger& logger)
      : global_(global), sink_(sink), logger_(logger) {}

  void SendCastleUnlockAnalytic(int levelID);
  void SendRankCompletionAnalytics(int playerRank);
  // Each adds 1 to its stored lifetime counter first, then sends the count.
  void SendLifetimeRewardedAdWatchStartAnalytics();
  void SendLifetimeRewardedAdWatchCompletedAnalytics();

private:
  void Send(std::string_view eventName, int value);

  Global& global_;
  AppEventSink& sink_;
  platform::Logger& logger_;
};

}  // namespace ir::game
