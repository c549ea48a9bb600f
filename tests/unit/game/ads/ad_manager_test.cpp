// The ad manager over the IronSource module and the local ad network: the
// module chosen once at creation, the gates with their log lines, the
// module's start-up on the network's thread, and what each network event
// does to the requester's callbacks, the in-game sound and the next load.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../state/state_fixture.h"
#include "game/ads/ad_manager.h"
#include "game/ads/ad_manager_settings.h"
#include "game/ads/iron_source_ad_manager.h"
#include "game/ads/tappx_ad_manager.h"
#include "game/foundation/services.h"

namespace ir::game::testing {
namespace {

using platform::AdFormat;

// The two ids differ by a suffix, so a test can see from the key a module received which network's
// id was handed to it.
ModuleForPlatform Entry(GamePlatformOrFactor factor, AdModules module, const std::string& key) {
  return ModuleForPlatform{factor, module, AdModuleIds{key, key + "-tappx"}};
}

// Runs the ad code on simulated time: the scheduler drives the network, whose reports wait in the
// main-thread queue until it is drained. The kill switch and module settings are shared with the
// manager, so a test can change their fields after creation and see whether the manager reads them
// again.
struct AdsFixture : StateFixture {
  Services services{logger};
  platform::ManualScheduler scheduler;
  std::unique_ptr<platform::LocalAdNetwork> net;
  std::shared_ptr<AdsLiveOps> killSwitch = std::make_shared<AdsLiveOps>(services);
  std::shared_ptr<AdsModuleSettingLiveOps> modules = std::make_shared<AdsModuleSettingLiveOps>(services);
  std::vector<bool> sound;  // the interruption switch's calls (true: mute)
  int rewardedStarted = 0, rewardedCompleted = 0;
  std::vector<std::string> traced;
  std::shared_ptr<IronSourceAdManager> ironSource;
  std::shared_ptr<TappxAdManager> tappx;
  std::unique_ptr<AdManager> manager;

  ~AdsFixture() {
    manager.reset();
    ironSource.reset();
  }
  AdsFixture() {
    modules->fields.adSystemUse = AdSystemOptions::SameForAllPlatform;
    modules->fields.commonForAllPlatforms = Entry(GamePlatformOrFactor::Any, AdModules::IronSource, "common-key");
  }

  platform::LocalAdNetwork& network() { return *net; }

  // A fresh network, modules and manager.
  void Make(bool isTv = false, bool withModuleAsset = true, ModuleForPlatform editor = {}) {
    // The old module was built on the old network, so the manager and the fixture's own pointer
    // let go of it before net is replaced.
    manager.reset();
    ironSource.reset();
    tappx.reset();
    // The network reads its clock from the scheduler, so showing and loading times pass only when
    // a test advances it.
    net = std::make_unique<platform::LocalAdNetwork>(scheduler, [this] { return scheduler.Now(); });
    AdHooks hooks;
    hooks.soundInterrupt = [this](bool mute) { sound.push_back(mute); };
    hooks.rewardedStarted = [this] { ++rewardedStarted; };
    hooks.rewardedCompleted = [this] { ++rewardedCompleted; };
    // Records each event as "format.event", for example "RewardedVideo.Rewarded", with an empty
    // part where a field is absent.
    hooks.trace = [this](std::string_view, const nlohmann::json& f) {
      traced.push_back(f.value("format", "") + "." + f.value("event", ""));
    };
    ironSource = std::make_shared<IronSourceAdManager>(*net, services.mainThread, logger, hooks);
    tappx = std::make_shared<TappxAdManager>(logger, hooks);
    AdManager::Parts parts;
    parts.killSwitch = killSwitch;
    // Without the asset the pointer stays null, and the manager has just the editor entry to go
    // by.
    if (withModuleAsset) parts.moduleSettings = modules;
    parts.moduleInfos = std::move(editor);
    parts.systems = {{AdModules::IronSource, ironSource}, {AdModules::Tappx, tappx}};
    parts.isTv = isTv;
    manager = std::make_unique<AdManager>(global, logger, std::move(parts));
  }
  // Created, started, the network up and its first ads loaded.
  void Up() {
    Make();
    manager->Start();
    // Two steps are needed. The first drain reports the network's start and requests the loads, at
    // which point the scheduler has already moved on; the second step gives those loads time to
    // finish. One longer step would end with them still pending.
    Advance(0.3f);
    Advance(0.3f);
    // Start-up lines and sound calls are dropped so that a test sees just its own. The network's
    // load counters are kept, so the first load of each format still counts.
    log->Clear();
    sound.clear();
  }
  void Advance(float seconds) {
    // Time moves first, since the events that come due are what fills the queue drained next. Work
    // requested during the drain has to wait for another call.
    scheduler.Advance(seconds);
    services.mainThread.Drain();
  }
  bool Logged(const std::string& line) const {
    const auto lines = log->Lines();
    // Matches any part of a line, so expectations can leave out what the logger puts around the
    // message. Lines from earlier steps count too unless the log was cleared.
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(line) != std::string::npos; });
  }
};

struct AdManagerTest : AdsFixture, ::testing::Test {};

TEST_F(AdManagerTest, TheModuleIsChosenOnceFromTheSettingsAndTheDevice) {
  struct Case {
    const char* name;
    AdSystemOptions use;
    std::vector<ModuleForPlatform> details;
    bool tv;
    std::string key;
  };
  // Under BasedOnPlatform the entry matching the device wins, then the first entry, then the
  // common one. A TV given iOS and phone entries therefore takes "ios-key", and with an empty list
  // "common-key".
  const std::vector<Case> cases = {
      {"same for all", AdSystemOptions::SameForAllPlatform, {}, false, "common-key"},
      {"from build", AdSystemOptions::FromBuild, {}, false, "editor-key"},
      {"phone entry",
       AdSystemOptions::BasedOnPlatform,
       {Entry(GamePlatformOrFactor::AndroidPhone, AdModules::IronSource, "phone-key"),
        Entry(GamePlatformOrFactor::AndroidTv, AdModules::IronSource, "tv-key")},
       false,
       "phone-key"},
      {"tv entry",
       AdSystemOptions::BasedOnPlatform,
       {Entry(GamePlatformOrFactor::AndroidPhone, AdModules::IronSource, "phone-key"),
        Entry(GamePlatformOrFactor::AndroidTv, AdModules::IronSource, "tv-key")},
       true,
       "tv-key"},
      {"tv without its entry: the first entry",
       AdSystemOptions::BasedOnPlatform,
       {Entry(GamePlatformOrFactor::iOS, AdModules::IronSource, "ios-key"),
        Entry(GamePlatformOrFactor::AndroidPhone, AdModules::IronSource, "phone-key")},
       true,
       "ios-key"},
      {"no entries: the common one", AdSystemOptions::BasedOnPlatform, {}, true, "common-key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modules->fields.adSystemUse = c.use;
    modules->fields.platformSpecificDetail = c.details;
    // The choice is made at creation, so each row needs a new manager. The editor entry has a key
    // of its own, which would show up if a row fell back to it by mistake.
    Make(c.tv, true, Entry(GamePlatformOrFactor::Any, AdModules::IronSource, "editor-key"));
    manager->Start();
    EXPECT_EQ(manager->AdModuleInUse(), AdModules::IronSource);
    EXPECT_EQ(ironSource->appKeyFinal, c.key);
  }
  // Later changes of the asset do not switch networks.
  modules->fields.adSystemUse = AdSystemOptions::SameForAllPlatform;
  Make();
  // The manager holds this same settings object, so the change is visible to it; the module in use
  // must stay the one picked in Make.
  modules->fields.commonForAllPlatforms.ModuleToUse = AdModules::Tappx;
  EXPECT_EQ(manager->AdModuleInUse(), AdModules::IronSource);
  EXPECT_EQ(manager->currentSystem(), ironSource.get());
}

TEST_F(AdManagerTest, MissingModuleAssetKeepsTheEditorSettings) {
  Make(false, false, Entry(GamePlatformOrFactor::Any, AdModules::IronSource, "editor-key"));
  // The line is logged during creation, before Start, and does not keep the editor's module from
  // being started below.
  EXPECT_TRUE(Logged("Ad System IronSource is not setup properly or not implemented in game."));
  manager->Start();
  EXPECT_EQ(ironSource->appKeyFinal, "editor-key");
  EXPECT_TRUE(Logged("AdSystem: IronSource: Initialize IronSource with AppId editor-key."));
}

TEST_F(AdManagerTest, AChosenNetworkWithoutAModuleLeavesTheManagerWithout) {
  modules->fields.commonForAllPlatforms.ModuleToUse = AdModules::Tappx;
  AdManager::Parts parts;
  parts.moduleSettings = modules;
  // The one registered system sits under the IronSource key, so looking up the chosen Tappx finds
  // nothing, even though the object itself is a Tappx manager.
  parts.systems = {{AdModules::IronSource, std::make_shared<TappxAdManager>(logger, AdHooks{})}};
  AdManager lonely(global, logger, std::move(parts));
  EXPECT_TRUE(Logged("Ad System Tappx is not setup properly or not implemented in game."));
  EXPECT_EQ(lonely.currentSystem(), nullptr);
  EXPECT_FALSE(lonely.IsAdsAvailable(AdModules::IronSource, AdTypes::RewardedVideo));
  // With no system behind it the manager must ignore requests: either callback running would fail
  // the test, and so would a crash here or in Start.
  lonely.ShowAds(
      AdModules::IronSource, AdTypes::Interstitial, "retry", [] { FAIL(); }, [] { FAIL(); });
  lonely.Start();
}

TEST_F(AdManagerTest, TappxChosenAnswersNothingAvailableAndShowsNothing) {
  modules->fields.commonForAllPlatforms.ModuleToUse = AdModules::Tappx;
  Make();
  manager->Start();
  Advance(5.0f);
  EXPECT_EQ(manager->AdModuleInUse(), AdModules::Tappx);
  EXPECT_EQ(tappx->appKeyFinal, "common-key-tappx");
  // The module named in the call does not pick the network. IronSource is asked for, yet the Tappx
  // system chosen at creation answers.
  EXPECT_FALSE(manager->IsAdsAvailable(AdModules::IronSource, AdTypes::Interstitial));
  EXPECT_FALSE(manager->IsAdsAvailable(AdModules::IronSource, AdTypes::RewardedVideo));
  manager->ShowRewardedVideo("continue_playing", [] { FAIL(); });
  Advance(20.0f);
  EXPECT_FALSE(network().initialized()) << "the IronSource network was never started";
}

TEST_F(AdManagerTest, TheModuleStartsWhenTheNetworkReportsIt) {
  Make();
  manager->Start();
  // Start just asks the network to initialize. The controllers come into being when its report is
  // drained, so until then availability has to be answered without them.
  EXPECT_EQ(ironSource->interstitialController, nullptr);
  EXPECT_FALSE(manager->IsAdsAvailable(AdModules::IronSource, AdTypes::Interstitial));
  Advance(0.3f);
  ASSERT_NE(ironSource->interstitialController, nullptr);
  ASSERT_NE(ironSource->rewardVideoController, nullptr);
  ASSERT_NE(ironSource->bannerController, nullptr);
  EXPECT_TRUE(ironSource->isInitialized);
  EXPECT_TRUE(Logged("AdSystem: IronSource: Ads Initialization Completed"));
  EXPECT_EQ(network().loadsRequested(AdFormat::Interstitial), 1);
  EXPECT_EQ(network().loadsRequested(AdFormat::Rewarded), 1);
  EXPECT_EQ(network().loadsRequested(AdFormat::Banner), 1);
  Advance(0.3f);
  EXPECT_TRUE(manager->IsAdsAvailable(AdModules::IronSource, AdTypes::Interstitial));
  EXPECT_TRUE(Logged("AdSystem: Interstitial Ads: Is Ready?: True"));
  EXPECT_TRUE(manager->RewardedVideoAvailable());
  // Banners do not count as available here, although theirs was requested along with the other two
  // and had the same time to load.
  EXPECT_FALSE(manager->IsAdsAvailable(AdModules::IronSource, AdTypes::Banner));
}

// With the network on a worker thread, its completion waits in the
// main-thread queue: nothing of the module changes until the queue runs.
TEST_F(AdManagerTest, TheNetworksThreadHandsItsReportsToTheMainThread) {
  platform::WorkerTimer worker;
  platform::LocalAdNetwork threaded(
      worker, [] { return 0.0; }, platform::AdNetworkSettings{});
  IronSourceAdManager module(threaded, services.mainThread, logger, AdHooks{});
  module.SetAppId("k");
  module.Initialize();
  // Waiting shows that the worker has posted its report, which makes the unchanged state below
  // meaningful: the report is in the queue and has not been applied. The limit of five seconds
  // keeps a lost report from hanging the test.
  ASSERT_TRUE(services.mainThread.WaitForWork(std::chrono::seconds(5)));
  EXPECT_FALSE(module.isInitialized);
  EXPECT_EQ(module.interstitialController, nullptr);
  services.mainThread.Drain();
  EXPECT_TRUE(module.isInitialized);
  EXPECT_NE(module.interstitialController, nullptr);
  // The controllers requested loads during the drain, and those run on the worker. It is shut down
  // first so that no report comes in from that thread while they are released.
  worker.Shutdown();
  module.interstitialController.reset();
  module.rewardVideoController.reset();
  module.bannerController.reset();
}

// Each gate in order: the request refused with its line, neither callback.
TEST_F(AdManagerTest, TheGatesRefuseWithTheirLogLines) {
  struct Case {
    const char* name;
    AdTypes type;
    bool adFree, interstitials, banners, removeRewarded;
    bool shown;
    const char* line;
  };
  // Each refused row closes one gate and leaves the others open, so the logged line can be tied to
  // that gate. Rewarded videos differ from the rest: being ad-free stops them only when
  // removeRewardAdsWithIap is set as well.
  const Case cases[] = {
      {"ad-free: no interstitial", AdTypes::Interstitial, true, true, true, true, false,
       "AdSystem: IronSource: Interstitial: isAdFree? True"},
      {"remote switch off", AdTypes::Interstitial, false, false, true, true, false,
       "AdSystem: IronSource: Interstitial: LiveOps Is Allowed? False"},
      {"interstitial shown", AdTypes::Interstitial, false, true, true, true, true,
       "AdSystem: IronSource: Trying to Show Ad Type: Interstitial, Placement:retry"},
      {"ad-free, rewarded stopped", AdTypes::RewardedVideo, true, true, true, true, false,
       "AdSystem: IronSource: Reward Ads: is Add Free? True, Stop RAds? True"},
      {"ad-free, rewarded kept", AdTypes::RewardedVideo, true, true, true, false, true,
       "AdSystem: IronSource: Reward Ads: Trying to Show Ads started"},
      {"ad-free: no banner", AdTypes::Banner, true, true, true, true, false,
       "AdSystem: IronSource: Banner: isAdFree? True"},
      {"banner switch off", AdTypes::Banner, false, true, false, true, false,
       "AdSystem: IronSource: Banner Ads: LiveOps Is Allowed? False"},
      {"banner shown", AdTypes::Banner, false, true, true, true, true,
       "AdSystem: IronSource: Banner Ads: Trying to Show Ads started"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Must come before Up, because the banner switch is read at start-up. Without the reset, the
    // row with the switch off would leave the next one without a loaded banner, and "banner shown"
    // would fail.
    killSwitch->fields = {};
    Up();
    global.isAdFree = c.adFree;
    killSwitch->fields.showInterstitialAds = c.interstitials;
    killSwitch->fields.showBannerAds = c.banners;
    killSwitch->fields.removeRewardAdsWithIap = c.removeRewarded;
    int calls = 0;
    // Asks for Tappx while IronSource is in use, so the rows that show an ad also prove that this
    // argument does not redirect the request.
    manager->ShowAds(
        AdModules::Tappx, c.type, "retry", [&] { ++calls; }, [&] { ++calls; });
    EXPECT_TRUE(Logged(c.line)) << ::testing::PrintToString(log->Lines());
    const platform::AdPresentation p = network().Presentation();
    EXPECT_EQ(c.type == AdTypes::Banner ? p.bannerShown : p.fullScreen, c.shown);
    if (!c.shown) {
      Advance(30.0f);
      EXPECT_EQ(calls, 0) << "a refused request calls neither callback";
    }
    if (p.fullScreen) network().CloseFullScreen();
    // The callbacks hold a reference to this row's counter, so the queued close is drained here,
    // while the counter still exists.
    Advance(30.0f);
    network().hideBanner();
    // Up runs before the row sets its own value, so a leftover true would carry over into the next
    // start-up.
    global.isAdFree = false;
  }
}

TEST_F(AdManagerTest, AnInterstitialNotReadyIsRefusedWithItsLine) {
  AdsFixture& f = *this;
  f.Make();
  f.manager->Start();
  f.Advance(0.3f);  // started; the first interstitial is still loading
  // One step leaves the controller in place with its load unfinished, which is the state the
  // availability gate is there for. After Up the same request would succeed.
  f.manager->ShowInterstitial("retry");
  EXPECT_TRUE(Logged("AdSystem: IronSource: Interstitial: IsAdsAvailable? False"));
  EXPECT_FALSE(network().Presentation().fullScreen);
}

TEST_F(AdManagerTest, InterstitialClosedCallsSuccessOnceRestoresTheSoundAndLoadsTheNext) {
  Up();
  int success = 0, failure = 0;
  manager->ShowAds(
      AdModules::IronSource, AdTypes::Interstitial, "level_complete", [&] { ++success; }, [&] { ++failure; });
  // Nothing has been drained since the request, so the mute comes from the show call itself and
  // not from a later network event.
  EXPECT_EQ(sound, std::vector<bool>{true}) << "muted while it shows";
  ASSERT_TRUE(network().Presentation().fullScreen);
  Advance(2.0f);
  ASSERT_TRUE(network().CloseFullScreen());
  // Draining without advancing time ties the results below to the close event alone. The later
  // wait of 30 seconds then checks that no second success follows.
  services.mainThread.Drain();
  EXPECT_EQ(success, 1);
  EXPECT_EQ(failure, 0);
  EXPECT_EQ(sound, (std::vector<bool>{true, false}));
  EXPECT_TRUE(Logged("AdSystem: Interstitial Ads: InterstitialAdClosedEvent"));
  // One load from Up plus the one that the close triggers.
  EXPECT_EQ(network().loadsRequested(AdFormat::Interstitial), 2) << "the next one is loaded";
  Advance(30.0f);
  EXPECT_EQ(success, 1);
}

TEST_F(AdManagerTest, InterstitialShowFailureCallsFailureAndRestoresTheSound) {
  platform::AdNetworkSettings s;
  s.interstitial.showFails = true;
  // This test needs other network settings than Make gives, so it builds its own network and
  // module and talks to the module directly. Make is not run, net stays null, and load counts have
  // to be read from this object.
  platform::LocalAdNetwork failing(
      scheduler, [this] { return scheduler.Now(); }, s);
  IronSourceAdManager module(failing, services.mainThread, logger,
                             AdHooks{[this](bool mute) { sound.push_back(mute); }, {}, {}, {}});
  module.SetAppId("k");
  module.Initialize();
  Advance(0.3f);
  Advance(0.3f);
  int success = 0, failure = 0;
  module.ShowAds(
      AdTypes::Interstitial, "retry", [&] { ++success; }, [&] { ++failure; });
  services.mainThread.Drain();
  EXPECT_EQ(failure, 1);
  EXPECT_EQ(success, 0);
  // The sound was muted for the attempt, so a failed show has to undo that just as a close does.
  // Otherwise the game would stay silent after an ad that was not seen.
  EXPECT_EQ(sound, (std::vector<bool>{true, false}));
  EXPECT_TRUE(Logged("AdSystem: Interstitial Ads: AdShowFailedEvent ERROR: 520: Show failed"));
  EXPECT_EQ(failing.loadsRequested(AdFormat::Interstitial), 2);
}

TEST_F(AdManagerTest, RewardedVideoWatchedToTheEndReportsAndSucceedsOnce) {
  Up();
  int success = 0;
  manager->ShowRewardedVideo("continue_playing", [&] { ++success; });
  EXPECT_EQ(rewardedStarted, 1);
  EXPECT_TRUE(Logged("AdSystem: Reward Ads: ShowRewardedVideo() from IronSource SDK called"));
  EXPECT_EQ(network().Presentation().placement, "continue_playing");
  // The reward is due ten seconds into the video: nothing after nine, success after one more.
  Advance(9.0f);
  EXPECT_EQ(success, 0);
  Advance(1.0f);
  EXPECT_EQ(success, 1);
  EXPECT_EQ(rewardedCompleted, 1);
  EXPECT_TRUE(Logged("AdSystem: Reward Ads: RewardedEvent: continue_playing"));
  // The test does not close the video, so the sound coming back shows that it ended by itself.
  EXPECT_EQ(sound, (std::vector<bool>{true, false}));
  Advance(30.0f);
  EXPECT_EQ(success, 1);
  EXPECT_EQ(std::count(traced.begin(), traced.end(), "RewardedVideo.Rewarded"), 1);
}

TEST_F(AdManagerTest, RewardedVideoClosedEarlyCallsNothingButGivesTheSoundBack) {
  Up();
  int calls = 0;
  manager->ShowAds(
      AdModules::IronSource, AdTypes::RewardedVideo, "new_location_unlock", [&] { ++calls; }, [&] { ++calls; });
  Advance(4.0f);
  // Closed after 4 of the 10 seconds a reward takes. Giving up is neither success nor failure, so
  // a caller waiting on its callbacks hears nothing; the sound must return all the same.
  ASSERT_TRUE(network().CloseFullScreen());
  Advance(30.0f);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(rewardedCompleted, 0);
  EXPECT_EQ(sound, (std::vector<bool>{true, false}));
}

TEST_F(AdManagerTest, NoRewardedVideoEndsSilently) {
  platform::AdNetworkSettings s;
  s.rewarded.load = platform::AdLoadOutcome::NoFill;
  platform::LocalAdNetwork empty(
      scheduler, [this] { return scheduler.Now(); }, s);
  IronSourceAdManager module(empty, services.mainThread, logger, AdHooks{});
  module.SetAppId("k");
  module.Initialize();
  Advance(0.3f);
  Advance(0.3f);
  int calls = 0;
  module.ShowAds(
      AdTypes::RewardedVideo, "continue_playing", [&] { ++calls; }, [&] { ++calls; });
  Advance(30.0f);
  // The failure callback stays silent too. A caller that needs to react to a missing video has to
  // ask for availability beforehand, as the refusal shows up in the log alone.
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(Logged("AdSystem: Reward Ads: Ads not Available."));
  EXPECT_TRUE(Logged("[Ads Debug] RewardedVideoAdLoadFailedEvent: 509: No ads to show"));
}

TEST_F(AdManagerTest, BannerSwitchOffAtStartMeansNoBannerForTheProcess) {
  killSwitch->fields.showBannerAds = false;
  Make();
  manager->Start();
  Advance(0.3f);
  Advance(0.3f);
  EXPECT_EQ(network().loadsRequested(AdFormat::Banner), 0);
  killSwitch->fields.showBannerAds = true;
  // The switch is on again, so the request passes the gate and "Trying to Display" is logged. The
  // banner load is decided at start-up, however, and asking to show one does not make up for it.
  manager->ShowBanner("home_screen");
  Advance(1.0f);
  EXPECT_TRUE(Logged("AdSystem: Banner Ads: Trying to Display"));
  EXPECT_FALSE(network().Presentation().bannerShown) << "never loaded in this process";
  EXPECT_EQ(network().loadsRequested(AdFormat::Banner), 0);
}

TEST_F(AdManagerTest, HidingTheBannerOnlyActsOnBanners) {
  Up();
  manager->ShowBanner("home_screen");
  EXPECT_TRUE(network().Presentation().bannerShown);
  // The request is logged before the ad type is looked at, so the line appears although nothing is
  // hidden.
  manager->HideAds(AdModules::IronSource, AdTypes::Interstitial);
  EXPECT_TRUE(Logged("AdSystem: IronSource: HideAds: Ad Type: Interstitial"));
  EXPECT_TRUE(network().Presentation().bannerShown);
  manager->HideBanner();
  EXPECT_TRUE(Logged("AdSystem: IronSource: Banner Ads: Trying to Hide Ads"));
  EXPECT_TRUE(Logged("AdSystem: Banner Ads: Trying to Hide"));
  EXPECT_FALSE(network().Presentation().bannerShown);
}

TEST_F(AdManagerTest, AControllerGoneBeforeItsEventArrivesDropsIt) {
  Up();
  manager->ShowInterstitial("retry");
  Advance(2.0f);
  network().CloseFullScreen();  // the close is queued for the main thread
  // The queued close now refers to a controller that no longer exists. The handler has to notice
  // this when it runs, since the queue still holds the event.
  ironSource->interstitialController.reset();
  EXPECT_NO_FATAL_FAILURE(services.mainThread.Drain());
}

TEST(AdManagerSettingsTest, TheShippedFileReadsAndMistakesNameTheMember) {
  const AdManagerSettingsResult shipped =
      LoadAdManagerSettings(std::string(IR_SOURCE_DIR) + "/assets/ad_settings.json");
  ASSERT_TRUE(shipped.settings) << shipped.error;
  // Pins the choices the game ships with. The key is checked for being present, not for its value,
  // so it can be replaced without touching the test.
  EXPECT_EQ(shipped.settings->moduleInfos.ModuleToUse, AdModules::IronSource);
  EXPECT_FALSE(shipped.settings->moduleInfos.AdIds.ironSource.empty());
  EXPECT_EQ(shipped.settings->bannerPosition, BannerPositions::Bottom);
  const AdManagerSettingsResult bad = ParseAdManagerSettings(R"({"moduleInfos": {"ModuleToUse": 7}})", "ad.json");
  // A mistake yields no settings at all instead of partly filled ones. The message starts with the
  // name passed in, then gives the dotted path of the member; 7 is refused because the modules are
  // numbered 0 and 1.
  EXPECT_FALSE(bad.settings);
  EXPECT_EQ(bad.error, "ad.json: \"moduleInfos.ModuleToUse\" must be a whole number from 0 to 1");
}

}  // namespace
}  // namespace ir::game::testing
