// The local ad network: its start-up and loads complete later, on its
// scheduler; the full-screen ads' timing (close delay, rewarded countdown);
// each failure the settings can ask for; and the settings file's checks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/services/ad_network.h"

namespace ir::platform {
namespace {

using Ev = AdNetworkEventType;

// Members are destroyed in reverse order, so the network goes before the event list and the
// scheduler that it was built on.
struct AdNetworkTest : ::testing::Test {
  ManualScheduler scheduler;
  std::vector<AdNetworkEvent> events;
  std::unique_ptr<LocalAdNetwork> net;

  // May be called again within a test to swap in a fresh network. Neither the scheduler's time nor
  // the recorded events are reset by that.
  void Make(AdNetworkSettings settings = {}) {
    // The clock is the scheduler's own time, so the times in a presentation and the timers that
    // end it advance together.
    net = std::make_unique<LocalAdNetwork>(
        scheduler, [this] { return scheduler.Now(); }, settings);
    net->Subscribe([this](const AdNetworkEvent& e) { events.push_back(e); });
  }
  // Starts the network and loads the two full-screen formats.
  void Ready(AdNetworkSettings settings = {}) {
    // Advancing by exactly the configured delays is enough to finish each stage. The events are
    // cleared last, so a test that starts here counts only what its own steps cause.
    Make(settings);
    net->init("key");
    scheduler.Advance(settings.initSeconds);
    net->loadInterstitial();
    net->loadRewardedVideo();
    scheduler.Advance(settings.loadSeconds);
    events.clear();
  }
  int Count(AdFormat format, Ev type) const {
    int n = 0;
    // The comparison yields a bool, which adds 1 for a match and 0 otherwise.
    for (const auto& e : events) n += e.format == format && e.type == type;
    return n;
  }
};

// Brackets the default start-up delay: nothing at 0.29 s, exactly one event at 0.31 s. The load
// then needs its own delay, and the ad is not ready until that has passed.
TEST_F(AdNetworkTest, StartUpAndLoadsCompleteLaterOnTheScheduler) {
  Make();
  net->init("app-key");
  EXPECT_TRUE(events.empty()) << "init reports nothing at once";
  EXPECT_FALSE(net->initialized());
  scheduler.Advance(0.29f);
  EXPECT_TRUE(events.empty());
  scheduler.Advance(0.02f);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, Ev::InitCompleted);
  EXPECT_EQ(net->appKey(), "app-key");

  net->loadInterstitial();
  EXPECT_FALSE(net->isInterstitialReady());
  scheduler.Advance(0.3f);
  EXPECT_TRUE(net->isInterstitialReady());
  EXPECT_EQ(Count(AdFormat::Interstitial, Ev::Ready), 1);
  // The ad information is JSON text, so the check looks for one member in it rather than comparing
  // the whole string.
  EXPECT_NE(events.back().adInfo.find("\"adNetwork\":\"house\""), std::string::npos);
}

// The failure is reported inside the call, before the scheduler moves. Running everything
// afterwards finishes the start-up, but the early load is not taken up again.
TEST_F(AdNetworkTest, ALoadBeforeTheStartUpFinishedFails) {
  Make();
  net->init("k");
  net->loadInterstitial();
  EXPECT_EQ(Count(AdFormat::Interstitial, Ev::LoadFailed), 1);
  scheduler.RunAll();
  EXPECT_FALSE(net->isInterstitialReady());
}

// Uses a real worker thread instead of the manual scheduler. The callback notes which thread it
// runs on; the mutex guards both that id and the flag, because the test thread reads them.
TEST_F(AdNetworkTest, WithAWorkerTheEventsArriveOnTheWorkersThread) {
  WorkerTimer worker;
  std::mutex mutex;
  std::thread::id seen;
  std::condition_variable done;
  bool got = false;
  LocalAdNetwork real(
      worker, [] { return 0.0; }, AdNetworkSettings{});
  real.Subscribe([&](const AdNetworkEvent&) {
    std::lock_guard lock(mutex);
    seen = std::this_thread::get_id();
    got = true;
    done.notify_all();
  });
  real.init("k");
  std::unique_lock lock(mutex);
  // The predicate covers an event that arrives before the wait begins as well as a spurious
  // wake-up. The five seconds only keep a lost event from hanging the run.
  ASSERT_TRUE(done.wait_for(lock, std::chrono::seconds(5), [&] { return got; }));
  EXPECT_NE(seen, std::this_thread::get_id());
  // The mutex is released first, so a callback that is still running can take it while the worker
  // shuts down. The shutdown itself comes while the network, mutex and condition variable still
  // exist.
  lock.unlock();
  worker.Shutdown();
}

// Follows two ads. The first is refused a close at 1.9 s and closes at 2.1 s, on either side of
// the 2 s close delay; the second is left alone and ends when its length runs out.
TEST_F(AdNetworkTest, InterstitialClosesOnlyOnceItsCloseButtonIsUpAndEndsByItself) {
  Ready();
  net->showInterstitial();
  EXPECT_EQ(Count(AdFormat::Interstitial, Ev::Opened), 1);
  EXPECT_EQ(Count(AdFormat::Interstitial, Ev::ShowSucceeded), 1);
  // A copy taken while the ad is up; the later checks ask the network again, since this one does
  // not follow the close.
  AdPresentation p = net->Presentation();
  ASSERT_TRUE(p.fullScreen);
  EXPECT_EQ(p.format, AdFormat::Interstitial);
  EXPECT_FALSE(net->isInterstitialReady()) << "a shown ad is used up";
  scheduler.Advance(1.9f);
  EXPECT_FALSE(net->CloseFullScreen()) << "the close button is not up yet";
  scheduler.Advance(0.2f);
  EXPECT_TRUE(net->CloseFullScreen());
  EXPECT_EQ(Count(AdFormat::Interstitial, Ev::Closed), 1);
  EXPECT_FALSE(net->Presentation().fullScreen);
  // The timer for the ad's natural end is still queued after the early close. Letting it fire
  // shows that it does not report Closed a second time.
  scheduler.RunAll();
  EXPECT_EQ(Count(AdFormat::Interstitial, Ev::Closed), 1) << "the scheduled end of a closed ad does nothing";

  // A shown ad is consumed, so the second one needs a load of its own. Clearing the events keeps
  // the first ad's Closed out of the final count.
  net->loadInterstitial();
  scheduler.Advance(0.3f);
  events.clear();
  net->showInterstitial();
  scheduler.Advance(5.0f);
  EXPECT_EQ(Count(AdFormat::Interstitial, Ev::Closed), 1) << "waited out";
}

// The default countdown is 10 s: at 9.9 s nothing has been paid, and at 10.1 s the reward and the
// close have each come exactly once.
TEST_F(AdNetworkTest, RewardedVideoPaysOnlyAtTheEndOfItsCountdown) {
  Ready();
  net->showRewardedVideo("continue_playing");
  ASSERT_TRUE(net->Presentation().fullScreen);
  EXPECT_EQ(net->Presentation().placement, "continue_playing");
  scheduler.Advance(9.9f);
  EXPECT_EQ(Count(AdFormat::Rewarded, Ev::Rewarded), 0);
  scheduler.Advance(0.2f);
  EXPECT_EQ(Count(AdFormat::Rewarded, Ev::Rewarded), 1);
  EXPECT_EQ(Count(AdFormat::Rewarded, Ev::Closed), 1);
  // The last two events must be Rewarded and then Closed, so a listener that settles the placement
  // on Closed already knows about the reward.
  EXPECT_EQ(events[events.size() - 2].type, Ev::Rewarded) << "the reward comes before the close";
  EXPECT_EQ(events.back().placement, "continue_playing");
  // The network loads the next video itself.
  scheduler.Advance(0.3f);
  // No load was requested here; the load delay after the close is enough for the next video to
  // become available.
  EXPECT_TRUE(net->isRewardedVideoAvailable());
}

TEST_F(AdNetworkTest, RewardedVideoClosedEarlyPaysNothing) {
  Ready();
  net->showRewardedVideo("");
  // An empty placement name is replaced by the default one instead of being passed through.
  EXPECT_EQ(net->Presentation().placement, "DefaultRewardedVideo");
  scheduler.Advance(3.0f);
  EXPECT_TRUE(net->CloseFullScreen()) << "a rewarded video may be closed at once";
  // Runs past the 10 s mark to show that the countdown of the closed video no longer pays or
  // closes anything.
  scheduler.RunAll();
  EXPECT_EQ(Count(AdFormat::Rewarded, Ev::Rewarded), 0);
  EXPECT_EQ(Count(AdFormat::Rewarded, Ev::Closed), 1);
}

// One row gives the settings to apply and what must be seen after the load and after the show. A
// failed load leaves no ad, so its show fails with 509, while 520 is a show that fails although an
// ad was ready.
struct FailureCase {
  const char* name;
  AdLoadOutcome load;
  bool showFails;
  Ev loadEvent;      // what the load reports
  bool ready;        // ready afterwards
  Ev showEvent;      // what a show then reports
  // Compared as a prefix of the error text.
  const char* code;  // the error code of the failure, if any
};

TEST_F(AdNetworkTest, EachFailureOfTheSettingsIsReported) {
  const FailureCase cases[] = {
      {"fill", AdLoadOutcome::Fill, false, Ev::Ready, true, Ev::Opened, ""},
      {"no fill", AdLoadOutcome::NoFill, false, Ev::LoadFailed, false, Ev::ShowFailed, "509"},
      {"load error", AdLoadOutcome::Error, false, Ev::LoadFailed, false, Ev::ShowFailed, "509"},
      {"show fails", AdLoadOutcome::Fill, true, Ev::Ready, true, Ev::ShowFailed, "520"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous row left, because making a new network does not empty the list.
    events.clear();
    AdNetworkSettings s;
    s.interstitial = {c.load, c.showFails};
    Make(s);
    net->init("k");
    scheduler.Advance(0.3f);
    net->loadInterstitial();
    scheduler.Advance(0.3f);
    ASSERT_FALSE(events.empty());
    // The start-up event comes first, so the load's result is the last one in the list.
    EXPECT_EQ(events.back().type, c.loadEvent);
    EXPECT_EQ(net->isInterstitialReady(), c.ready);
    events.clear();
    net->showInterstitial();
    ASSERT_FALSE(events.empty());
    // The first event decides the row: a successful show reports Opened ahead of ShowSucceeded.
    EXPECT_EQ(events.front().type, c.showEvent);
    // rfind from position 0 tests for a prefix. An empty code matches any text at 0, so the "fill"
    // row passes without a special case.
    EXPECT_EQ(events.front().error.rfind(c.code, 0), 0u) << events.front().error;
    EXPECT_EQ(net->Presentation().fullScreen, c.showEvent == Ev::Opened);
  }
}

// For rewarded videos a load without fill is reported twice over, as the failed load and as a
// change of availability, each exactly once.
TEST_F(AdNetworkTest, NoFillOfRewardedVideosReportsThemUnavailable) {
  AdNetworkSettings s;
  s.rewarded.load = AdLoadOutcome::NoFill;
  Make(s);
  net->init("k");
  scheduler.Advance(0.3f);
  net->loadRewardedVideo();
  scheduler.Advance(0.3f);
  EXPECT_EQ(Count(AdFormat::Rewarded, Ev::LoadFailed), 1);
  EXPECT_EQ(Count(AdFormat::Rewarded, Ev::Unavailable), 1);
  EXPECT_FALSE(net->isRewardedVideoAvailable());
}

TEST_F(AdNetworkTest, NeverReadyAndSlowStartUps) {
  AdNetworkSettings never;
  never.neverReady = true;
  Make(never);
  net->init("k");
  scheduler.Advance(3600.0f);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(net->initialized());

  // The scheduler already stands at 3600 s here, so the 20 s must be counted from init and not
  // from time zero. At 19 s it is still starting; at exactly 20 s it is done.
  AdNetworkSettings slow;
  slow.initSeconds = 20.0f;
  Make(slow);
  net->init("k");
  scheduler.Advance(19.0f);
  EXPECT_FALSE(net->initialized());
  scheduler.Advance(1.0f);
  EXPECT_TRUE(net->initialized());
}

// Being loaded and being wanted are separate states, and the banner shows only when both hold.
// Hiding withdraws the wish but keeps the loaded banner, so displaying it again needs no new load.
TEST_F(AdNetworkTest, BannerShowsWhenLoadedAndDisplayedAndHides) {
  Ready();
  net->displayBanner();
  EXPECT_FALSE(net->Presentation().bannerShown) << "not loaded yet";
  net->loadBanner(AdBannerPlace::Top);
  scheduler.Advance(0.3f);
  EXPECT_TRUE(net->Presentation().bannerShown) << "a display asked for before the load shows once loaded";
  EXPECT_EQ(net->Presentation().bannerPlace, AdBannerPlace::Top);
  net->hideBanner();
  EXPECT_FALSE(net->Presentation().bannerShown);
  net->displayBanner();
  EXPECT_TRUE(net->Presentation().bannerShown);
}

// The overlay leaves the screen alone while the revision stays, so every
// change of what is shown must move it.
TEST_F(AdNetworkTest, EveryChangeOfThePresentationMovesItsRevision) {
  Ready();
  // Packs the presentation's fields into a tuple so that two snapshots can be compared at once. A
  // field added to AdPresentation has to be added here too, or its changes go unnoticed.
  const auto fields = [](const AdPresentation& p) {
    return std::tuple(p.fullScreen, p.format, p.placement, p.shownAt, p.length, p.closeDelay, p.rewarded, p.creative,
                      p.bannerShown, p.bannerPlace, p.bannerCreative, p.showId);
  };
  // The steps share one network and build on each other, so their order matters: the interstitial
  // must be closed before the rewarded video opens. The advances of 2.1 s and 10.5 s lie just past
  // the 2 s close delay and the 10 s countdown.
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"banner asked for", [&] { net->loadBanner(AdBannerPlace::Top); }},
      {"banner loaded while wanted", [&] { net->displayBanner(), scheduler.Advance(0.3f); }},
      {"banner hidden", [&] { net->hideBanner(); }},
      {"banner shown again", [&] { net->displayBanner(); }},
      {"interstitial opens", [&] { net->showInterstitial(); }},
      {"closed once allowed", [&] { scheduler.Advance(2.1f), net->CloseFullScreen(); }},
      {"rewarded opens", [&] { net->showRewardedVideo("revive"); }},
      {"rewarded runs out", [&] { scheduler.Advance(10.5f); }},
  };
  for (const auto& [what, step] : steps) {
    const auto before = fields(net->Presentation());
    // Only inequality is required below, so a step may move the revision by more than one.
    const uint64_t revision = net->PresentationRevision();
    step();
    // Guards the test itself: for a step that altered nothing, a moved revision would prove
    // nothing.
    EXPECT_NE(fields(net->Presentation()), before) << what << ": the step changes nothing shown";
    EXPECT_NE(net->PresentationRevision(), revision) << what;
  }
}

TEST(AdNetworkSettingsTest, TheFileIsCheckedMemberByMember) {
  const AdNetworkSettingsResult good = ParseAdNetworkSettings(
      R"({"initSeconds": 2, "neverReady": false, "rewarded": {"load": "noFill"}, "interstitial": {"show": "fail"}})",
      "ads.json");
  ASSERT_TRUE(good.settings) << good.error;
  EXPECT_FLOAT_EQ(good.settings->initSeconds, 2.0f);
  EXPECT_EQ(good.settings->rewarded.load, AdLoadOutcome::NoFill);
  EXPECT_TRUE(good.settings->interstitial.showFails);

  // Each text breaks one rule and is paired with the full message, including the dotted path of a
  // nested member. In the last row both numbers are valid alone, but a close delay of 2 s exceeds
  // the ad's length of 1 s.
  const std::pair<const char*, const char*> bad[] = {
      {R"({"initSecond": 1})", "ads.json: unknown member \"initSecond\""},
      {R"({"loadSeconds": -1})", "ads.json: \"loadSeconds\" must be a number of seconds from 0 to 3600"},
      {R"({"banner": {"load": "never"}})", "ads.json: \"banner.load\" must be \"fill\", \"noFill\" or \"error\""},
      {R"({"rewarded": {"show": true}})", "ads.json: \"rewarded.show\" must be \"ok\" or \"fail\""},
      {R"({"neverReady": 1})", "ads.json: \"neverReady\" must be true or false"},
      {R"({"interstitialSeconds": 1, "interstitialCloseSeconds": 2})",
       "ads.json: \"interstitialCloseSeconds\" must not exceed \"interstitialSeconds\""},
  };
  for (const auto& [text, error] : bad) {
    const AdNetworkSettingsResult r = ParseAdNetworkSettings(text, "ads.json");
    EXPECT_FALSE(r.settings) << text;
    EXPECT_EQ(r.error, error);
  }
  // A file that cannot be opened comes back as an error in the result, like a parse error.
  EXPECT_NE(LoadAdNetworkSettings("/nonexistent/ads.json").error.find("cannot be opened"), std::string::npos);

  // A hostile member name is quoted escaped and cut, not echoed whole.
  const std::string name = "\\u001b[2J" + std::string(5000, 'm');  // escaped in the document
  // Tries the name at the top level and inside a format's object, since both places quote unknown
  // members.
  for (const std::string& text : {R"({")" + name + R"(": 1})", R"({"banner": {")" + name + R"(": 1}})"}) {
    const AdNetworkSettingsResult r = ParseAdNetworkSettings(text, "ads.json");
    EXPECT_FALSE(r.settings);
    EXPECT_NE(r.error.find("\\u001b[2Jmmm"), std::string::npos) << r.error;
    // The name alone is over 5000 characters, so a message below 200 proves that it was cut.
    EXPECT_LT(r.error.size(), 200u) << r.error;
  }
}

}  // namespace
}  // namespace ir::platform
