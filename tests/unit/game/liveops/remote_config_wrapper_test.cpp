#include <algorithm>

#include "liveops_fixture.h"

namespace ir::game::testing {
namespace {

using ir::platform::ConfigMap;
using ir::platform::LocalRemoteConfigSettings;
using ir::platform::StepOutcome;

class RemoteConfigWrapperTest : public ::testing::Test {
protected:
  RemoteConfigWrapperTest() { logger.AddSink(capture); }

  // The cache path is the same for each Launch in a test, so a second one finds what the first has
  // stored. Tests that need a single run clear the path or mark the values as pending.
  LocalRemoteConfigSettings Settings(ConfigMap values) {
    LocalRemoteConfigSettings settings;
    settings.values = std::move(values);
    settings.cacheFile = (dir / "remote_config_cache.json").string();
    return settings;
  }

  // Compares whole lines, so the expected text must be complete, including its double blanks.
  bool Logged(const std::string& line) const {
    const auto lines = capture->Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  int CountLogged(const std::string& line) const {
    const auto lines = capture->Lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }

  // Named after the running test and emptied on creation, so no test starts with the cache of
  // another or of an earlier run.
  std::filesystem::path dir = FreshTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  ir::platform::Logger logger;
  std::shared_ptr<ir::platform::CaptureSink> capture = std::make_shared<ir::platform::CaptureSink>();
  // A fixed instant that moves only through Advance, which lets tests expect exact time
  // differences in the log.
  ir::platform::FakeWallClock clock{std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000))};
};

TEST_F(RemoteConfigWrapperTest, StartUpChainLogsEveryStepInOrder) {
  // The fetch brings __auto_active, but a first run has nothing that puts fetched values into
  // force. The key is therefore not found at the end of the chain, and its value "false" plays no
  // part yet.
  Launch launch(logger, clock, Settings({{"__auto_active", "false"}}));
  launch.Start();
  launch.Pump();
  // Stops here if the signal is missing, because the next lines index into the list.
  ASSERT_EQ(launch.signals.inits.size(), 1u);
  EXPECT_TRUE(launch.signals.inits[0].isConnected);
  EXPECT_EQ(launch.signals.inits[0].status, "Available");
  // The order matters: defaults come before the local activation, and the fetch is started before
  // that activation has reported back. Its flag False says that nothing new was put into force,
  // yet LiveOpsDataActivated is still fired, so listeners need not wait for a change.
  const std::vector<std::string> expected = {
      "Firebase Check Status: Available",
      "Firebase Initialized",
      "Firebase: Inits: True, Try to connect with Remote Config",
      "Firebase: Setting default value: {}",
      "Firebase: OnSetDefaultResponse() - Default value set complete.",
      "Firebase: OnSetDefaultResponse() - Activate(LocalCache)",
      "Firebase: ActivateFetchedData: location Local Cache",
      "Firebase: OnSetDefaultResponse() - Fetch Data called",
      "Firebase: Fetching data...",
      "Firebase: Location: Local Cache, Remote Data Activation,  Status: RanToCompletion",
      "Firebase: Location: Local Cache, Remote Data Activation is completed with flag: False.",
      "Firebase: OnFetchResponse()",
      "Firebase: Fire LiveOpsDataActivated signal",
      "Firebase: Remote Config Fetch Done, Status: RanToCompletion",
      "Firebase: Remote Config Fetch is completed.",
      "Firebase: ActivateFetchedData(Remote), shouldAutoActiveAfterDataFetched: False",
      "Firebase: ActivateFetchedData(Remote) Has Auto Active Key False",
      "Firebase: ActivateFetchedData(Remote) No Auto Active Key.Returning from Here",
  };
  // The complete log is compared, so an added or reordered line makes the test fail.
  EXPECT_EQ(capture->Lines(), expected);
  EXPECT_EQ(launch.signals.activations.size(), 1u);
  EXPECT_TRUE(launch.wrapper->isInitialized);
}

// Fetched values are active only after an activation; with no activation in
// the first run they come into force through the next run's "Local Cache"
// activation, and from then on the remote switch decides.
TEST_F(RemoteConfigWrapperTest, AutoActiveTrueGivesTwoActivationsFalseGivesOne) {
  for (const std::string value : {"true", "false"}) {
    SCOPED_TRACE(value);
    // Both rounds use the same folder; without the removal the second round would start with the
    // values cached by the first.
    std::filesystem::remove(dir / "remote_config_cache.json");
    {
      // The inner scope ends this Launch before the next one opens the same cache file.
      Launch first(logger, clock, Settings({{"__auto_active", value}, {"color", "red"}}));
      first.Start();
      first.Pump();
      EXPECT_EQ(first.signals.activations.size(), 1u);  // nothing cached yet
    }
    capture->Clear();
    // The local activation puts the first run's values into force, including __auto_active and
    // "red". The fetch then brings "blue": with "true" it is activated at once, giving two
    // signals, and with "false" it stays pending, giving one.
    Launch second(logger, clock, Settings({{"__auto_active", value}, {"color", "blue"}}));
    second.Start();
    second.Pump();
    if (value == "true") {
      EXPECT_EQ(second.signals.activations.size(), 2u);
      EXPECT_TRUE(Logged("Firebase: Location: Remote, Remote Data Activation is completed with flag: True."));
      EXPECT_EQ(second.wrapper->GetString("color"), "blue");
    } else {
      EXPECT_EQ(second.signals.activations.size(), 1u);
      EXPECT_TRUE(Logged("Firebase: ActivateFetchedData(Remote) Is Not Active and did not Activate fetched data"));
      EXPECT_EQ(second.wrapper->GetString("color"), "red");  // last run's fetch, now in force
    }
    // An ASSERT, because the next line reads the first element.
    ASSERT_FALSE(second.signals.activations.empty());
    // The signal names the keys now in force, joined by SignalLog. Values are not part of it.
    EXPECT_EQ(second.signals.activations[0], "__auto_active,color");
  }
}

TEST_F(RemoteConfigWrapperTest, FirebaseUnavailableStopsTheChain) {
  Launch launch(logger, clock, Settings({}), ir::platform::DependencyStatus::UnavilableMissing);
  launch.Start();
  launch.Pump();
  // The signal is fired on failure too, with isConnected false, so listeners learn the outcome and
  // need not wait for it.
  ASSERT_EQ(launch.signals.inits.size(), 1u);
  EXPECT_FALSE(launch.signals.inits[0].isConnected);
  EXPECT_EQ(launch.signals.inits[0].status, "UnavilableMissing");
  EXPECT_TRUE(Logged("Firebase: Inits: False, Try to connect with Remote Config"));
  EXPECT_TRUE(launch.signals.activations.empty());
  EXPECT_FALSE(launch.wrapper->isInitialized);
  EXPECT_FALSE(launch.connection.IsConnected());

  // A second check while one has ended unconnected starts a new one.
  launch.connection.CheckFirebaseDependencies();
  EXPECT_TRUE(launch.connection.IsConnecting());
  // Nothing is pumped in between, so the check just started is still running; this call only logs
  // the state and does not start another.
  launch.connection.CheckFirebaseDependencies();
  EXPECT_TRUE(Logged("Firebase Status, Connected: False, Connecting: True"));
}

TEST_F(RemoteConfigWrapperTest, FailedStepsLogTheirErrorsAndEndOnlyTheirChain) {
  struct Case {
    StepOutcome setDefaults, fetch, activate;
    const char* error;
    std::size_t activations;
  };
  // Failed defaults do not stop the chain, so both activations follow. A failed fetch leaves only
  // the local activation, which does not depend on it. A failed activation fires no signal at all,
  // and as the outcome applies to both activations the count is 0.
  const Case cases[] = {
      {StepOutcome::Cancel, StepOutcome::Complete, StepOutcome::Complete,
       "Firebase: OnSetDefaultResponse() - Setting default remote config data cancelled", 2},
      {StepOutcome::Fault, StepOutcome::Complete, StepOutcome::Complete,
       "Firebase: OnSetDefaultResponse() - Setting default remote config data cancelled is faulted.", 2},
      {StepOutcome::Complete, StepOutcome::Cancel, StepOutcome::Complete, "Firebase: Remote Config Fetch is Cancelled.",
       1},
      {StepOutcome::Complete, StepOutcome::Fault, StepOutcome::Complete, "Firebase: Remote Config Fetch is faulted.",
       1},
      {StepOutcome::Complete, StepOutcome::Complete, StepOutcome::Cancel,
       "Firebase: Location: Local Cache, Remote Data Activation is Cancelled.", 0},
      {StepOutcome::Complete, StepOutcome::Complete, StepOutcome::Fault,
       "Firebase: Location: Local Cache,Remote Data Activation is faulted.", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    capture->Clear();
    auto settings = Settings({{"__auto_active", "true"}});
    // Without a cache file no row can inherit fetched values from the row before.
    settings.cacheFile.clear();
    settings.pendingAtFirstStart = true;  // the Remote activation would come if the fetch went through
    settings.setDefaultsOutcome = c.setDefaults;
    settings.fetchOutcome = c.fetch;
    settings.activateOutcome = c.activate;
    Launch launch(logger, clock, settings);
    launch.Start();
    launch.Pump();
    EXPECT_TRUE(Logged(c.error));
    EXPECT_EQ(launch.signals.activations.size(), c.activations);
    EXPECT_TRUE(launch.wrapper->isInitialized);  // the defaults step always goes on
  }
}

TEST_F(RemoteConfigWrapperTest, ReFetchOnResumeFollowsTheRemoteInterval) {
  auto settings = Settings({{"__re_fetch_interval", "3600"}});
  settings.pendingAtFirstStart = true;  // the interval is in force from the first activation
  Launch launch(logger, clock, settings);
  launch.Start();
  launch.Pump();
  // The rest of the test needs the key in force; without it a resume would refuse to fetch
  // whatever the elapsed time.
  ASSERT_TRUE(launch.wrapper->HasKey("__re_fetch_interval"));
  // The start-up already fetched, so later checks compare against this count and not against zero.
  const int fetchesAtStart = launch.remoteConfig.FetchCount();

  clock.Advance(std::chrono::minutes(30));
  capture->Clear();
  launch.wrapper->OnApplicationPause(true);
  // The resume, with false as argument, is what runs the interval check.
  launch.wrapper->OnApplicationPause(false);
  launch.Pump();
  // 30 minutes are 1800 seconds, less than the interval of 3600.
  EXPECT_EQ(launch.remoteConfig.FetchCount(), fetchesAtStart);
  EXPECT_TRUE(Logged("Firebase: CheckAndAutoFetch() - Minimum Fetch Interval 3600"));
  // Exactly 30 minutes, because Pump moves the scheduler and not the wall clock.
  EXPECT_TRUE(Logged("Firebase: CheckAndAutoFetch() - Fetch Time Difference  = 00:30:00"));
  EXPECT_TRUE(Logged("Firebase: CheckAndAutoFetch() - MinInterval < dif.Total Seconds -> False"));

  clock.Advance(std::chrono::minutes(90));  // two hours after the fetch
  capture->Clear();
  launch.wrapper->OnApplicationPause(false);
  launch.Pump();
  // The time still counts from the start-up fetch, as the refused resume did not restart it: 30 +
  // 90 minutes are 7200 seconds, more than 3600.
  EXPECT_EQ(launch.remoteConfig.FetchCount(), fetchesAtStart + 1);
  EXPECT_TRUE(Logged("Firebase: CheckAndAutoFetch() - MinInterval < dif.Total Seconds is True. Fetch data"));
  EXPECT_EQ(CountLogged("Firebase: Fetching data..."), 1);
}

TEST_F(RemoteConfigWrapperTest, NoIntervalKeyNoReFetch) {
  Launch launch(logger, clock, Settings({}));
  launch.Start();
  launch.Pump();
  const int fetches = launch.remoteConfig.FetchCount();
  // Thirty days would satisfy any short interval, so the missing key alone prevents the fetch.
  clock.Advance(std::chrono::hours(24 * 30));
  launch.wrapper->OnApplicationPause(false);
  launch.Pump();
  EXPECT_EQ(launch.remoteConfig.FetchCount(), fetches);
  EXPECT_TRUE(Logged("Firebase: CheckAndAutoFetch() - Does not have fetch Interval Key. Has key > False"));
  EXPECT_TRUE(Logged("Firebase: CheckAndAutoFetch() - Returning from here"));
}

TEST_F(RemoteConfigWrapperTest, TypedReadsWarnAndFallBackToDefaults) {
  auto settings = Settings({{"bad", "abc"}, {"flag", "maybe"}, {"ratio", "0.25"}, {"count", "12"}});
  // Puts the values into force with the first activation, so one Launch is enough to read them.
  settings.pendingAtFirstStart = true;
  Launch launch(logger, clock, settings);
  // Has to be set before Start, because the chain hands over the defaults as one of its first
  // steps.
  launch.wrapper->dynamicDefaultValues["flag"] = true;
  launch.Start();
  launch.Pump();
  auto& w = *launch.wrapper;
  // An unreadable value without a default gives zero and a log line, not an exception.
  EXPECT_EQ(w.GetLong("bad"), 0);
  EXPECT_TRUE(Logged("Firebase: Remote Config Key: bad, Error for long value, ERROR: \"abc\" is not a 64-bit integer"));
  EXPECT_FLOAT_EQ(w.GetFloat("bad"), 0.0f);
  EXPECT_TRUE(Logged("Firebase: Remote Config Key: bad, Error for float value, ERROR: \"abc\" is not a number"));
  EXPECT_TRUE(w.GetBool("flag"));  // unreadable remote value, default true
  EXPECT_TRUE(Logged("Firebase: Remote Config Key: flag, Error for bool value, ERROR: \"maybe\" is not a boolean"));
  EXPECT_EQ(w.GetLong("count"), 12);
  EXPECT_FLOAT_EQ(w.GetFloat("ratio"), 0.25f);
  // The bytes are the characters of the stored text, not the binary form of the number 12.
  EXPECT_EQ(w.GetBytes("count"), (std::vector<uint8_t>{'1', '2'}));
  EXPECT_EQ(w.GetString("missing"), "");
  EXPECT_EQ(w.GetKeysByPrefix("c"), (std::vector<std::string>{"count"}));
}

TEST_F(RemoteConfigWrapperTest, HasRemoteKeyIsFalseForDefaultsOnly) {
  auto settings = Settings({{"remote_only", "1"}});
  settings.pendingAtFirstStart = true;
  Launch launch(logger, clock, settings);
  launch.wrapper->dynamicDefaultValues["default_only"] = 5;
  launch.Start();
  launch.Pump();
  // HasKey also accepts a key known only through a default, while HasRemoteKey demands a value
  // from the remote side. Code that needs to know whether the server set something has to use the
  // latter.
  EXPECT_TRUE(launch.wrapper->HasKey("default_only"));
  EXPECT_FALSE(launch.wrapper->HasRemoteKey("default_only"));
  EXPECT_TRUE(launch.wrapper->HasRemoteKey("remote_only"));
  EXPECT_FALSE(launch.wrapper->HasRemoteKey(""));
  EXPECT_EQ(launch.wrapper->GetLong("default_only"), 5);
}

TEST_F(RemoteConfigWrapperTest, WrapperRegistersItselfAndASecondOneDropsOut) {
  Launch launch(logger, clock, Settings({}));
  auto& resolver = launch.services.resolver;
  // The raw pointers are compared: the wrapper is registered under two base types and its own
  // type, and all three must lead to the same object.
  EXPECT_EQ(resolver.Resolve<IVarWrapper>().get(), launch.wrapper.get());
  EXPECT_EQ(resolver.Resolve<LiveOpsConfigWrapper>().get(), launch.wrapper.get());
  EXPECT_EQ(resolver.Resolve<FirebaseRemoteConfigWrapper>(), launch.wrapper);
  // Create gives null when a wrapper is already registered, so callers must check the result, as
  // Launch does in its destructor.
  EXPECT_EQ(FirebaseRemoteConfigWrapper::Create(launch.services, clock, launch.remoteConfig), nullptr);
  // The refused wrapper leaves no subscription behind; otherwise the count would be 3.
  EXPECT_EQ(SignalManager::Me(launch.services).SubscriberCount<FirebaseInitSignal>(), 2);  // wrapper + test log
}

TEST(FormatTimeSpanTest, WritesDaysAndFractionsOnlyWhenPresent) {
  using std::chrono::milliseconds;
  // 1803 seconds are 30 minutes and 3 seconds; with no full day and no fraction, both parts are
  // left out.
  EXPECT_EQ(FormatTimeSpan(milliseconds(1'803'000)), "00:30:03");
  // 90061.5 seconds are 86400 + 3600 + 60 + 1.5, so one of each unit; the fraction is written with
  // seven digits.
  EXPECT_EQ(FormatTimeSpan(milliseconds(90'061'500)), "1.01:01:01.5000000");
  // The sign stands once in front, and the parts are formatted from the absolute value.
  EXPECT_EQ(FormatTimeSpan(milliseconds(-1000)), "-00:00:01");
}

}  // namespace
}  // namespace ir::game::testing
