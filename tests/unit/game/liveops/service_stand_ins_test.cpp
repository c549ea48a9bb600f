// The local stand-ins of the outside services (they are compiled into the
// platform library; their tests live here beside their game-side users).
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>

#include "game/liveops/firebase_cloud_messaging_handler.h"
#include "liveops_fixture.h"
#include "platform/random_source.h"
#include "platform/services/cloud_messaging.h"
#include "platform/services/local_firebase_services.h"

namespace ir::game::testing {
namespace {

using namespace ir::platform;

// Loads the asset the program ships, so a bad edit to that file fails here. The ASSERT on the
// settings has to come first, because the lines after it dereference them and would have nothing
// to read after a failed load.
TEST(LocalServicesSettingsTest, ShippedFileParses) {
  const auto result = LoadLocalServicesSettings((AssetsDir() / "remote_config.json").string());
  ASSERT_TRUE(result.settings) << result.error;
  const auto& values = result.settings->remoteConfig.values;
  EXPECT_EQ(values.at("__auto_active"), "true");
  EXPECT_EQ(values.at("__re_fetch_interval"), "3600");
  for (const char* key : {"ads_liveops", "ads_module_setting_liveops", "force_update_liveops"}) {
    ASSERT_TRUE(values.count(key)) << key;
    // The value is itself a JSON document held as text, so it is parsed a second time. Text that
    // does not parse, or a document without a "key" member, throws and fails the test.
    EXPECT_EQ(nlohmann::json::parse(values.at(key)).at("key"), key);  // addressed to its asset
  }
  EXPECT_EQ(result.settings->dependencyStatus, DependencyStatus::Available);
}

// Each case pairs a document with the start of the error it must give, and the file name passed in
// has to lead the message.
TEST(LocalServicesSettingsTest, ErrorsSayWhatAndWhere) {
  const std::pair<const char*, const char*> cases[] = {
      {"[", "f.json: not valid JSON"},
      {"[]", "f.json: the top level must be a JSON object"},
      {R"({"dependencyStatus":"Fine"})", "f.json: \"dependencyStatus\" must be one of Available, UnavailableDisabled"},
      {R"({"fetchLatencySeconds":-1})", "f.json: \"fetchLatencySeconds\" must be a number of seconds from 0 to 60"},
      {R"({"failures":{"fetch":"explode"}})", "f.json: \"failures.fetch\" must be \"none\", \"cancel\" or \"fault\""},
      {R"({"failures":{"sync":"none"}})", "f.json: \"failures\" has unknown step \"sync\""},
      {R"({"values":{"a":null}})", "f.json: value of \"a\" must be a string, number, boolean, object or array"},
      {R"({"valuse":{}})", "f.json: unknown member \"valuse\""},
  };
  for (const auto& [text, error] : cases) {
    const auto result = ParseLocalServicesSettings(text, "f.json");
    EXPECT_FALSE(result.settings) << text;
    // rfind with position 0 can match only at the very start, which makes this a prefix test. The
    // parser may add detail after the expected text without breaking the case.
    EXPECT_EQ(result.error.rfind(error, 0), 0u) << result.error;
  }
  // A hostile member name is shown escaped and cut, not echoed whole.
  const std::string name = "\\u001b[2J" + std::string(5000, 'm');  // escaped in the document
  // The same long name is tried in the three places where a member name can reach an error: at the
  // top level, among the values and among the failure steps.
  for (const std::string& text : {R"({")" + name + R"(": 1})", R"({"values": {")" + name + R"(": null}})",
                                  R"({"failures": {")" + name + R"(": "none"}})"}) {
    const auto result = ParseLocalServicesSettings(text, "f.json");
    EXPECT_FALSE(result.settings);
    // The JSON parser has turned the escape into one control byte by now, so finding the six
    // characters again shows that the message escaped it anew.
    EXPECT_NE(result.error.find("\"\\u001b[2Jmmm"), std::string::npos) << result.error;
    // The size is that of the parsed name: 1 control byte, 3 for "[2J" and 5000 for the letters
    // make 5004.
    EXPECT_NE(result.error.find("... (5004 bytes)"), std::string::npos) << result.error;
    EXPECT_LT(result.error.size(), 200u);
  }
  const auto ok = ParseLocalServicesSettings(
      R"({"dependencyStatus":"UnavailableOther","failures":{"activate":"fault"},"values":{"n":1.5,"o":{"b":[1]}}})",
      "f");
  ASSERT_TRUE(ok.settings);
  EXPECT_EQ(ok.settings->dependencyStatus, DependencyStatus::UnavailableOther);
  EXPECT_EQ(ok.settings->remoteConfig.activateOutcome, StepOutcome::Fault);
  // A value that is an object is kept as compact JSON text, since remote config values are handled
  // as strings.
  EXPECT_EQ(ok.settings->remoteConfig.values.at("o"), R"({"b":[1]})");
}

// A number must use up the whole text, so "42abc" is not read as 42 and "1.5" is no integer.
// Booleans go by a fixed set of words in which case does not matter, and there the empty text
// counts as false.
TEST(RemoteConfigValueTest, ConversionsAcceptWholeTextsOnly) {
  const auto v = [](const char* t) { return RemoteConfigValue(t, ValueSource::RemoteValue); };
  EXPECT_EQ(v("-42").LongValue().value, -42);
  EXPECT_FALSE(v("42abc").LongValue().value);
  EXPECT_FALSE(v("").LongValue().value);
  EXPECT_FALSE(v("1.5").LongValue().value);
  EXPECT_EQ(v("1.5").DoubleValue().value, 1.5);
  // Common number parsers such as strtod accept "inf" as infinity, so the conversion has to turn
  // it down on its own.
  EXPECT_FALSE(v("inf").DoubleValue().value);
  for (const char* t : {"true", "TRUE", "1", "yes", "on"}) EXPECT_EQ(v(t).BooleanValue().value, true) << t;
  for (const char* t : {"false", "0", "", "Off"}) EXPECT_EQ(v(t).BooleanValue().value, false) << t;
  EXPECT_FALSE(v("2").BooleanValue().value);
}

// The fixture owns the scheduler, clock and logger that each config under test works with.
// Asynchronous steps complete only when a test drives the scheduler. Two configs built from
// Settings() in one test share a cache file, which is how a test plays two launches.
class LocalRemoteConfigTest : public ::testing::Test {
protected:
  LocalRemoteConfigTest() { logger.AddSink(capture); }
  LocalRemoteConfigSettings Settings() {
    LocalRemoteConfigSettings s;
    s.values = {{"k", "served"}};
    s.cacheFile = (dir / "cache.json").string();
    return s;
  }
  // The directory is named after the running test, so one test's cache file cannot turn up in
  // another.
  std::filesystem::path dir = FreshTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  Logger logger;
  std::shared_ptr<CaptureSink> capture = std::make_shared<CaptureSink>();
  // Time starts at a fixed point and stands still until a test advances it, which keeps the expiry
  // checks exact.
  FakeWallClock clock{std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000))};
  ManualScheduler scheduler;
};

// The first config fetches but is destroyed before it activates anything. The second never
// fetches, so the value it activates can only have come through the cache file.
TEST_F(LocalRemoteConfigTest, FetchedValuesWaitForActivationAndSurviveALaunch) {
  {
    LocalRemoteConfig config(scheduler, clock, logger, Settings());
    std::optional<TaskStatus> fetched;
    config.FetchAsync(std::chrono::seconds(0), [&](TaskStatus s) { fetched = s; });
    // With the default settings the fetch ends between 0.4 and 0.6 simulated seconds, and the two
    // advances stand on either side of that moment.
    scheduler.Advance(0.4f);
    EXPECT_FALSE(fetched);  // the latency has not passed yet
    scheduler.Advance(0.2f);
    EXPECT_EQ(fetched, TaskStatus::RanToCompletion);
    EXPECT_EQ(config.GetValue("k").Source(), ValueSource::StaticValue);  // not active yet
    EXPECT_TRUE(config.HasPendingValues());
  }
  LocalRemoteConfig next(scheduler, clock, logger, Settings());
  bool changed = false;
  next.ActivateAsync([&](TaskStatus, bool c) { changed = c; });
  scheduler.RunAll();
  EXPECT_TRUE(changed);
  EXPECT_EQ(next.GetValue("k").StringValue().value, "served");
  EXPECT_EQ(next.GetValue("k").Source(), ValueSource::RemoteValue);
  // The flag is still true from the first activation, so it can turn false only if this callback
  // really runs and reports no change.
  next.ActivateAsync([&](TaskStatus, bool c) { changed = c; });
  scheduler.RunAll();
  EXPECT_FALSE(changed);  // nothing new to activate
}

TEST_F(LocalRemoteConfigTest, FetchWithinTheExpiryReusesTheLastFetch) {
  LocalRemoteConfig config(scheduler, clock, logger, Settings());
  config.FetchAsync(std::chrono::seconds(0), nullptr);
  scheduler.RunAll();
  // The last fetch is younger than the 3600 seconds allowed, so the count stays at 1. The first
  // call passed 0, which accepts no earlier result.
  config.FetchAsync(std::chrono::seconds(3600), nullptr);
  scheduler.RunAll();
  EXPECT_EQ(config.FetchCount(), 1);
  // Two hours are 7200 seconds, past the expiry of 3600, so the same request now has to fetch
  // again.
  clock.Advance(std::chrono::hours(2));
  config.FetchAsync(std::chrono::seconds(3600), nullptr);
  scheduler.RunAll();
  EXPECT_EQ(config.FetchCount(), 2);
}

TEST_F(LocalRemoteConfigTest, CorruptCacheIsMovedAsideAndReported) {
  { std::ofstream(dir / "cache.json") << "{not json"; }
  // The constructor reads the cache itself: the checks below hold although the scheduler has not
  // run. The bad file is renamed with the suffix ".corrupt", which leaves its content there to be
  // looked at.
  LocalRemoteConfig config(scheduler, clock, logger, Settings());
  EXPECT_TRUE(std::filesystem::exists(dir / "cache.json.corrupt"));
  EXPECT_FALSE(std::filesystem::exists(dir / "cache.json"));
  EXPECT_TRUE(capture->Contains("Remote config cache " + (dir / "cache.json").string() + " cannot be read"));
  EXPECT_TRUE(config.Keys().empty());
}

// A cache that cannot be opened now (no file descriptor left) is not taken
// for a bad one: it stays where it is.
TEST_F(LocalRemoteConfigTest, CacheThatCannotBeOpenedNowIsKept) {
#ifdef __SANITIZE_ADDRESS__
  // The sanitizers' own checks open a pipe to test memory; with no
  // descriptor left they report a false fault. The release build runs this.
  GTEST_SKIP() << "needs a build without sanitizers";
#endif
  { std::ofstream(dir / "cache.json") << "{\"active\": {\"k\": \"cached\"}}"; }
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  // dup returns the lowest free descriptor number. RLIMIT_NOFILE is one more than the highest
  // number allowed, so using this number as the limit leaves none free. With 0 to 4 in use, dup
  // gives 5, and a limit of 5 permits just 0 to 4.
  const int lowest = ::dup(0);
  ASSERT_GE(lowest, 0);
  ::close(lowest);
  rlimit tight = saved;
  // Lowering the soft limit alone matters, because a process may raise it back up to the hard
  // limit without special rights.
  tight.rlim_cur = static_cast<rlim_t>(lowest);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
  {
    LocalRemoteConfig config(scheduler, clock, logger, Settings());
    // The limit is restored straight after the constructor, before anything else in the process
    // needs to open a file.
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    EXPECT_TRUE(config.Keys().empty());
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "cache.json.corrupt"));
  EXPECT_TRUE(capture->Contains("cannot be opened now"));
  // With descriptors available again, a second config reads the same file. Getting "cached" shows
  // that the failed attempt neither moved nor overwrote it.
  LocalRemoteConfig again(scheduler, clock, logger, Settings());
  EXPECT_EQ(again.GetValue("k").StringValue().value, "cached");
}

// No fetch happens here, so "served" from the settings must not show. The prefix query lists
// default keys too, in sorted order, and an empty prefix matches them all.
TEST_F(LocalRemoteConfigTest, DefaultsAreServedUntilRemoteValuesAreActive) {
  LocalRemoteConfig config(scheduler, clock, logger, Settings());
  config.SetDefaultsAsync({{"k", "default"}, {"d", "1"}}, nullptr);
  scheduler.RunAll();
  EXPECT_EQ(config.GetValue("k").Source(), ValueSource::DefaultValue);
  EXPECT_EQ(config.GetKeysByPrefix(""), (std::vector<std::string>{"d", "k"}));
}

// The fixture holds what a messaging service and its handler share. Service events run when the
// scheduler is driven, and work meant for the main thread waits in services.mainThread. The random
// source has a fixed seed, so tokens repeat from run to run.
class MessagingTest : public ::testing::Test {
protected:
  MessagingTest() { logger.AddSink(capture); }
  std::filesystem::path dir = FreshTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  Logger logger;
  std::shared_ptr<CaptureSink> capture = std::make_shared<CaptureSink>();
  Services services{logger};
  ManualScheduler scheduler;
  RandomSource random{7};
  MemoryPreferenceStore preferences;
};

// One token is followed through three places: the service, the preference store and the token
// file. The handler is what writes it to the preferences, both on first arrival and after a
// refresh.
TEST_F(MessagingTest, TokenIsStoredNeverLoggedAndRefreshOverwrites) {
  const std::string tokenFile = (dir / "token").string();
  std::string first;
  {
    LocalCloudMessaging messaging(scheduler, random, logger, tokenFile);
    FirebaseCloudMessagingHandler handler(services, messaging, preferences);
    scheduler.RunAll();  // the token arrives on the "worker" (this thread is the main thread here)
    first = preferences.GetString(FirebaseCloudMessagingHandler::kTokenKey);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(messaging.CurrentToken(), first);
    messaging.RefreshToken();
    scheduler.RunAll();
    EXPECT_NE(preferences.GetString(FirebaseCloudMessagingHandler::kTokenKey), first);
    // From here on the variable holds the refreshed token, which is the one the next launch must
    // find and the one searched for in the log.
    first = preferences.GetString(FirebaseCloudMessagingHandler::kTokenKey);
  }
  // The next launch keeps the installation's token.
  MemoryPreferenceStore fresh;
  LocalCloudMessaging messaging(scheduler, random, logger, tokenFile);
  // The preference store is new and empty, so the token can reach it only by way of the token file
  // and the handler.
  FirebaseCloudMessagingHandler handler(services, messaging, fresh);
  scheduler.RunAll();
  EXPECT_EQ(fresh.GetString(FirebaseCloudMessagingHandler::kTokenKey), first);
  for (const auto& line : capture->Lines()) EXPECT_EQ(line.find(first), std::string::npos) << line;
}

// Running the scheduler on another thread makes the handler's callbacks arrive off the main
// thread. They must only queue their work there; the log lines appear once Drain runs on this
// thread.
TEST_F(MessagingTest, MessagesAreLoggedAndHandedToTheMainThread) {
  LocalCloudMessaging messaging(scheduler, random, logger);
  FirebaseCloudMessagingHandler handler(services, messaging, preferences);
  messaging.DeliverMessage({"sender-1", {}});
  messaging.DeliverMessage({"sender-2", {{"campaign", "spring"}}});
  // Deliveries from a worker thread wait for the main loop.
  std::thread worker([&] { scheduler.RunAll(); });
  worker.join();
  // The join has ended the worker, so this check cannot race with it: the events have been
  // delivered, but their handling still waits in the queue.
  EXPECT_FALSE(capture->Contains("Received a new message"));
  services.mainThread.Drain();
  EXPECT_TRUE(capture->Contains("Received a new message from: sender-1, Data: {}"));
  EXPECT_TRUE(capture->Contains(R"(Received a new message from: sender-2, Data: {"campaign":"spring"})"));
  EXPECT_FALSE(preferences.GetString(FirebaseCloudMessagingHandler::kTokenKey).empty());
}

// The handler is gone before the scheduler runs, so its destructor has to end the subscription for
// both tokens and messages. Otherwise the events delivered below would call into a destroyed
// object.
TEST_F(MessagingTest, NoEventReachesARemovedHandler) {
  LocalCloudMessaging messaging(scheduler, random, logger);
  { FirebaseCloudMessagingHandler handler(services, messaging, preferences); }
  messaging.DeliverMessage({"late", {}});
  scheduler.RunAll();
  services.mainThread.Drain();
  EXPECT_FALSE(capture->Contains("Received a new message"));
  EXPECT_FALSE(preferences.HasKey(FirebaseCloudMessagingHandler::kTokenKey));
}

}  // namespace
}  // namespace ir::game::testing

namespace ir::game::testing {
namespace {

// Runs the shipped settings through the whole set of local services, from the dependency check to
// a typed value. The order fetch, wait, activate is what makes a value visible.
TEST(LocalFirebaseServicesTest, ShippedSettingsStartAvailableAndServeTheirValues) {
  using namespace ir::platform;
  Logger logger;
  ManualScheduler scheduler;
  FakeWallClock clock;
  const auto settings = LoadLocalServicesSettings((AssetsDir() / "remote_config.json").string());
  ASSERT_TRUE(settings.settings) << settings.error;
  LocalFirebaseServices services(scheduler, clock, logger, *settings.settings, "");
  std::optional<DependencyStatus> status;
  services.app.CheckAndFixDependenciesAsync([&](DependencyStatus s) { status = s; });
  // The two advances add up to 0.2 and then 0.4 seconds, on either side of the configured 0.3.
  scheduler.Advance(0.2f);
  EXPECT_FALSE(status);  // completes after the configured 0.3 s
  scheduler.Advance(0.2f);
  EXPECT_EQ(status, DependencyStatus::Available);
  services.remoteConfig.FetchAsync(std::chrono::seconds(0), nullptr);
  services.remoteConfig.ActivateAsync(nullptr);  // done before the fetch: nothing to activate yet
  scheduler.RunAll();
  EXPECT_EQ(services.remoteConfig.GetValue("__re_fetch_interval").Source(), ValueSource::StaticValue);
  // This activation is asked for after RunAll has completed the fetch, so it finds the pending
  // values and makes them active.
  services.remoteConfig.ActivateAsync(nullptr);
  scheduler.RunAll();
  EXPECT_EQ(services.remoteConfig.GetValue("__re_fetch_interval").LongValue().value, 3600);
}

}  // namespace
}  // namespace ir::game::testing
