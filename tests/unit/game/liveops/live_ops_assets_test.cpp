/*
 * Checks how live-ops assets load their built-in JSON files and how an activation changes their
 * fields. A test stores a JSON text in the fake wrapper under an asset's key and fires
 * LiveOpsDataActivated with the keys concerned; the asset then fetches the text through the
 * resolver and merges it into its fields. A refused text leaves the fields as they were and is
 * reported in the log. An asset subscribes when it is first obtained through Me, so this has to
 * happen before the signal is fired.
 */
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "game/foundation/signal_manager.h"
#include "game/liveops/live_ops_controllers.h"
#include "liveops_fixture.h"

namespace ir::game::testing {
namespace {

// Serves fixed texts as the remote-configuration wrapper would.
class FakeVarWrapper : public IVarWrapper {
public:
  // The transparent comparison std::less<> lets find() take a string_view without building a
  // string first.
  std::map<std::string, std::string, std::less<>> values;
  // Fetching does nothing: tests set the values directly and fire the activation themselves.
  void FetchData(bool) override {}
  void FetchData(std::chrono::seconds, bool) override {}
  void FetchData() override {}
  void FetchData(std::chrono::seconds) override {}
  void SetDefaultValue() override {}
  std::vector<std::string> GetKeysByPrefix(std::string_view) override { return {}; }
  void Initialize() override {}
  bool HasKey(std::string_view k) const override { return values.find(k) != values.end(); }
  bool HasRemoteKey(std::string_view k) override { return HasKey(k); }
  std::string GetString(std::string_view k) override {
    const auto it = values.find(k);
    // An unknown key reads as an empty text, just like a key stored with an empty value; only
    // HasKey tells them apart.
    return it == values.end() ? std::string() : it->second;
  }
  int64_t GetLong(std::string_view) override { return 0; }
  float GetFloat(std::string_view) override { return 0; }
  bool GetBool(std::string_view) override { return false; }
  std::vector<uint8_t> GetBytes(std::string_view) override { return {}; }
};

class LiveOpsAssetsTest : public ::testing::Test {
protected:
  LiveOpsAssetsTest() {
    logger.AddSink(capture);
    // Registered under the interface type, which is how the assets look it up. The fixture keeps
    // its own pointer, so tests can still change the values after registration.
    services.resolver.Register<IVarWrapper>(wrapper);
  }

  // Fire calls the subscribers before it returns, so the tests can check the fields right away
  // without draining a queue.
  void Activate(std::vector<std::string> keys) {
    SignalManager::Me(services).Fire(LiveOpsDataActivated{std::move(keys)});
  }

  ir::platform::Logger logger;
  std::shared_ptr<ir::platform::CaptureSink> capture = std::make_shared<ir::platform::CaptureSink>();
  Services services{logger, AssetsDir()};
  std::shared_ptr<FakeVarWrapper> wrapper = std::make_shared<FakeVarWrapper>();
};

TEST_F(LiveOpsAssetsTest, BuiltInFilesNameEveryStoredField) {
  // Each file in assets/liveops/ is read completely, and writing the loaded
  // asset back gives the same members: no field is missing or misspelt.
  const auto check = [&](const LiveOpsAssets* asset, const char* name) {
    SCOPED_TRACE(name);
    // A failed ASSERT leaves only this lambda, so the other assets are still checked.
    ASSERT_NE(asset, nullptr) << capture->Lines().size();
    std::ifstream in(AssetsDir() / "liveops" / (std::string(name) + ".json"));
    const auto file = nlohmann::json::parse(in);
    // Parsed values are compared, so spacing and member order in the file do not matter. A member
    // that exists on one side only makes the test fail.
    EXPECT_EQ(asset->StoredFieldsJson(), file);
    EXPECT_FALSE(asset->Key().empty());
  };
  check(AdLiveOpsController::Me(services).get(), "AdsLiveOps");
  check(AdsModuleSettingLiveOpsController::Me(services).get(), "AdsModuleSettingLiveOps");
  check(ForceUpdateLiveOpsController::Me(services).get(), "ForceUpdateLiveOps");
  // Repeated calls give the same asset, which is why a pointer taken once sees later updates.
  EXPECT_EQ(AdLiveOpsController::Me(services), AdLiveOpsController::Me(services));
}

TEST_F(LiveOpsAssetsTest, OnlyTheNamedMemberChanges) {
  auto ads = AdLiveOpsController::Me(services);
  // This has to be a copy, since the activation changes the asset's fields in place.
  const auto before = ads->fields;
  // The text repeats the asset's own key; without a matching key the asset refuses it, as the next
  // test shows.
  wrapper->values[ads->Key()] = R"({"key":")" + ads->Key() + R"(","showAds":false})";
  // "other" has no value in the wrapper; a foreign key in the signal must not stop the asset from
  // finding its own.
  Activate({"other", ads->Key()});
  auto expected = before;
  // Comparing whole records also catches a member that was reset to some default because the text
  // left it out.
  expected.showAds = false;
  EXPECT_EQ(ads->fields, expected);
}

TEST_F(LiveOpsAssetsTest, ValuesNotAddressedToTheAssetChangeNothing) {
  auto ads = AdLiveOpsController::Me(services);
  const auto before = ads->fields;
  const std::string key = ads->Key();
  struct Case {
    std::string value;
    std::string logged;
  };
  // In the first row the keys agree and overrideDefaults alone causes the refusal. The second and
  // third rows leave overrideDefaults out, which counts as true, and fail on the key; a missing
  // key is logged as an empty text.
  const Case cases[] = {
      {R"({"overrideDefaults":false,"key":")" + key + R"(","showAds":false})",
       "Firebase: Override default False or Key does not match " + key + " != " + key},
      {R"({"key":"somebody_else","showAds":false})",
       "Firebase: Override default True or Key does not match somebody_else != " + key},
      {R"({"showAds":false})", "Firebase: Override default True or Key does not match  != " + key},
      {"true", "Firebase: Not a json Value. Return from here"},
      {"", "Firebase: Json for key " + key + " is empty from  Deserialize()"},
      {R"({"key":")" + key + R"(","showAds":"no"})",
       "Firebase: Json for key " + key + " is ignored: \"showAds\" must be true or false"},
      {R"({"key":")" + key + R"(","castleUnlockCounter":2,"showInterstitialAdsInPlacements":{"retry":1}})",
       "Firebase: Json for key " + key +
           " is ignored: \"showInterstitialAdsInPlacements.retry\" must be true or false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    capture->Clear();
    wrapper->values[key] = c.value;
    Activate({key});
    // The fields are not restored between rows, so a change that slipped through in one row would
    // also show in the rows after it.
    EXPECT_EQ(ads->fields, before);  // all or nothing: the counter did not change either
    EXPECT_TRUE(capture->Contains(c.logged)) << (capture->Lines().empty() ? "" : capture->Lines().back());
  }
}

TEST_F(LiveOpsAssetsTest, BrokenJsonIsLoggedAndOtherAssetsStillUpdate) {
  auto ads = AdLiveOpsController::Me(services);
  auto force = ForceUpdateLiveOpsController::Me(services);
  // The brackets are balanced, so the text is well-formed JSON and its depth alone, far above 64,
  // is the reason to refuse it.
  const std::string deep = std::string(90000, '[') + std::string(90000, ']');
  struct Case {
    std::string value;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {R"({"key": oops)", "syntax error"},
      // A number the reader cannot hold, in a member the asset reads and in one it skips.
      {R"({"key":")" + ads->Key() + R"(","showAds": 1e400})", "a number is out of range"},
      {R"({"key":")" + ads->Key() + R"(","other": [-1e400]})", "a number is out of range"},
      {R"({"key":")" + ads->Key() + R"(","other": )" + deep + "}", "nested deeper than 64 levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    capture->Clear();
    // Switched off again for each row, so that a true value after the signal proves an update made
    // in this row.
    force->fields.isActive = false;
    wrapper->values[ads->Key()] = c.value;
    wrapper->values[force->Key()] = R"({"key":")" + force->Key() + R"(","isActive":true})";
    // Both keys travel in one signal, so an error thrown out of the first asset's handler would
    // keep the second from updating.
    Activate({ads->Key(), force->Key()});
    // The signal went on to the next asset.
    EXPECT_TRUE(force->IsActive());
    EXPECT_TRUE(capture->Contains("Firebase: Json for key " + ads->Key() + " is not valid JSON and is ignored: "));
    EXPECT_TRUE(capture->Contains(c.reason));
  }
}

TEST_F(LiveOpsAssetsTest, KeyNotAnnouncedIsIgnoredAndNestedRecordsMergeMemberByMember) {
  auto modules = AdsModuleSettingLiveOpsController::Me(services);
  auto force = ForceUpdateLiveOpsController::Me(services);
  wrapper->values[force->Key()] = R"({"key":")" + force->Key() + R"(","isActive":true})";
  // The wrapper already holds a new value for the force asset, but the signal does not name its
  // key, so the asset must not read it.
  Activate({modules->Key()});
  EXPECT_FALSE(force->IsActive());

  // Copied beforehand because the merged text below leaves storeUrl out, and the old address must
  // survive.
  const std::string storeUrl = force->AndroidTv().storeUrl;
  wrapper->values[force->Key()] =
      R"({"key":")" + force->Key() + R"(","androidTv":{"isActive":true,"version":"2.0"},"lastUpdateTime":86400})";
  Activate({force->Key()});
  EXPECT_TRUE(force->AndroidTv().isActive);
  EXPECT_EQ(force->AndroidTv().version, "2.0");
  EXPECT_EQ(force->AndroidTv().storeUrl, storeUrl);
  // The JSON number counts seconds since the epoch: 86400 is exactly one day after it.
  EXPECT_EQ(force->LastUpdateTime().time_since_epoch(), std::chrono::seconds(86400));

  // Arrays are replaced; enumerations are their integer values and checked.
  wrapper->values[modules->Key()] =
      R"({"key":")" + modules->Key() + R"(","platformSpecificDetail":[{"platformOrFactor":3,"ModuleToUse":1}]})";
  Activate({modules->Key()});
  // One entry is left whatever the length of the built-in list, so the array was replaced and not
  // appended to. The lookups below need a non-empty list.
  ASSERT_EQ(modules->PlatformsSpecificDetail().size(), 1u);
  EXPECT_EQ(modules->GetPlatformSpecificInfo(GamePlatformOrFactor::AndroidTv).ModuleToUse, AdModules::Tappx);
  EXPECT_EQ(modules->GetPlatformSpecificInfo(GamePlatformOrFactor::AndroidPhone).platformOrFactor,
            GamePlatformOrFactor::AndroidTv);  // no entry: the list's first
  // 7 lies outside the range 0 to 2, so the number is reported instead of being cast to an
  // enumerator that does not exist.
  wrapper->values[modules->Key()] = R"({"key":")" + modules->Key() + R"(","adSystemUse":7})";
  Activate({modules->Key()});
  EXPECT_TRUE(capture->Contains("\"adSystemUse\" must be a whole number from 0 to 2"));
}

TEST_F(LiveOpsAssetsTest, MissingBuiltInFileLeavesTheAssetEmptyAndSaysWhere) {
  // A second Services has its own singletons, so the asset is loaded anew from the wrong folder.
  // It shares the logger, which is how the message reaches capture.
  Services elsewhere{logger, std::filesystem::path("/nonexistent-assets")};
  EXPECT_EQ(AdLiveOpsController::Me(elsewhere), nullptr);
  EXPECT_TRUE(capture->Contains("LiveOps asset /nonexistent-assets/liveops/AdsLiveOps.json: cannot be opened"));
}

TEST_F(LiveOpsAssetsTest, UnloadingLogsAndUnsubscribes) {
  // This is the controller that owns the asset, whereas AdLiveOpsController::Me returns the asset
  // itself.
  auto& controller = Singleton<AdLiveOpsController>::Me(services);
  auto& bus = SignalManager::Me(services);
  EXPECT_EQ(bus.SubscriberCount<LiveOpsDataActivated>(), 1);
  controller.Reset();
  EXPECT_TRUE(capture->Contains("Firebase: OnEnd called for AdsLiveOps"));
  // With the last subscriber gone, the bus drops the whole list for this signal type and does not
  // keep an empty one.
  EXPECT_FALSE(bus.HasList<LiveOpsDataActivated>());
}

}  // namespace
}  // namespace ir::game::testing
