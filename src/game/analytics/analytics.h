#pragma once
// The analytics subsystem as the game object holds it: the live values later
// subsystems fill, the parameter slots, the event builder, the Facebook app
// events and the list of attached sinks (a file, the trace, captures).
#include <functional>
#include <memory>

#include "game/analytics/analytics_context.h"
#include "game/analytics/analytics_sink.h"
#include "game/analytics/event_name.h"
#include "game/analytics/flurry_class.h"
#include "game/analytics/params.h"
#include "game/analytics/send_fb_analytics.h"

namespace ir::game {

class Analytics {
public:
  Analytics(Global& global, const BalanceTables& tables, const AIHandlerStatics& aiHandler,
            const platform::DeviceInfo& device, std::function<double()> gameTimeSinceStartup,
            std::function<double()> realTimeSinceStartup, platform::Logger& logger)
      : context{global,
                tables,
                aiHandler,
                live,
                device,
                std::move(gameTimeSinceStartup),
                std::move(realTimeSinceStartup)},
        params(context),
        appEvents_(sinks),
        flurry(params, global, aiHandler, sinks),
        fb(global, appEvents_, logger) {}

  Analytics(const Analytics&) = delete;
  Analytics& operator=(const Analytics&) = delete;

  AnalyticsLiveValues live;
  AnalyticsSinkList sinks;
  AnalyticsContext context;
  ParamSlots params;

private:
  AnalyticsAppEventSink appEvents_;

public:
  FlurryClass flurry;
  SendFBAnalytics fb;
};

}  // namespace ir::game
