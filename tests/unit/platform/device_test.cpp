/*
 * Tests what the game learns from the machine and what it may open on it: the stored device id,
 * the system description, the network setting and the opening of addresses. The id tests work on
 * real files in temporary folders and compare what a second load returns. Addresses pass two
 * filters, first a general check of form and scheme and then a list built from the build settings;
 * a recording opener shows the decisions without starting a program. The last tests run the opener
 * that does start one, with a missing program and with a script.
 */
#include "platform/device_info.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <fmt/format.h>

#include "platform/reachability.h"
#include "platform/url_opener.h"
#include "unit/platform/temp_folder.h"

namespace ir::platform {
namespace {

using testing::ReadFile;

TEST(DeviceInfo, UniqueIdIsMadeOnceAndKept) {
  testing::TempFolder tmp;
  Logger log;
  // This subfolder does not exist yet, so the device object has to create it.
  const auto data = tmp.Path() / "data";
  SystemDeviceInfo first(data, log);
  const std::string id = first.UniqueId();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(ReadFile(data / "device_id"), id + "\n");
  // A second object on the same folder has to read the id back, so this proves that it is kept on
  // disk and not just in memory.
  EXPECT_EQ(SystemDeviceInfo(data, log).UniqueId(), id);

  testing::TempFolder other;
  // A different folder on the same machine gives a different id, so the id is not simply derived
  // from the hardware.
  EXPECT_NE(LoadOrCreateDeviceId(other.Path(), log), id);
}

TEST(DeviceInfo, InvalidIdFileIsMovedAsideAndReplaced) {
  testing::TempFolder tmp;
  Logger log;
  auto capture = std::make_shared<CaptureSink>();
  log.AddSink(capture);
  std::ofstream(tmp.Path() / "device_id") << "not an id";
  const std::string id = LoadOrCreateDeviceId(tmp.Path(), log);
  EXPECT_EQ(id.size(), 32u);
  // The old content is kept under a new name, so nothing is lost when a file turns out to be
  // invalid.
  EXPECT_EQ(ReadFile(tmp.Path() / "device_id.invalid"), "not an id");
  EXPECT_TRUE(capture->Contains("device_id.invalid"));
  // The replacement has been saved; otherwise this call would make yet another id.
  EXPECT_EQ(LoadOrCreateDeviceId(tmp.Path(), log), id);
}

// An id file that is there but cannot be opened now (no descriptor left) is
// not taken for a bad one: nothing is moved or replaced.
TEST(DeviceInfo, IdFileThatCannotBeOpenedIsLeftAlone) {
#ifdef __SANITIZE_ADDRESS__
  // The sanitizers' own checks open a pipe to test memory; with no
  // descriptor left they report a false fault. The release build runs this.
  GTEST_SKIP() << "needs a build without sanitizers";
#endif
  testing::TempFolder tmp;
  Logger log;
  const std::string id = LoadOrCreateDeviceId(tmp.Path(), log);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  // dup returns the lowest free descriptor number. Used as the limit, it leaves no number for a
  // new file: with 0 to 2 open, lowest is 3 and a limit of 3 allows just 0 to 2.
  const int lowest = ::dup(0);
  ASSERT_GE(lowest, 0);
  ::close(lowest);
  // Only the soft limit is lowered. The hard limit stays, which is what lets an ordinary user
  // raise it again below.
  rlimit tight = saved;
  tight.rlim_cur = static_cast<rlim_t>(lowest);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
  std::string error;
  const auto device = SystemDeviceInfo::Open(tmp.Path(), log, error);
  // Restored before any result is checked, because the checks read files themselves and a failure
  // that left the test early would leave the whole process without descriptors.
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
  EXPECT_FALSE(device);
  EXPECT_NE(error.find("Too many open files"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(tmp.Path() / "device_id.invalid"));
  EXPECT_EQ(ReadFile(tmp.Path() / "device_id"), id + "\n");
  // The same file works again once descriptors are available, so the failure was temporary and the
  // id survived it.
  ASSERT_TRUE(SystemDeviceInfo::Open(tmp.Path(), log, error));
  EXPECT_EQ(SystemDeviceInfo::Open(tmp.Path(), log, error)->UniqueId(), id);
}

TEST(DeviceInfo, DescribesThisMachineAndTakesScreenAndTvFromTheFrontend) {
  testing::TempFolder tmp;
  Logger log;
  SystemDeviceInfo device(tmp.Path(), log);
  EXPECT_FALSE(device.DeviceName().empty());
  EXPECT_GT(device.SystemMemoryMb(), 64);
  EXPECT_EQ(device.OsName(), "Linux");
  EXPECT_EQ(device.OperatingSystem(), fmt::format("Linux {}", device.OsVersion()));
  EXPECT_FALSE(device.IsTv());
  device.SetScreen(1920, 1080, 160.0f);
  device.SetTv(true);
  EXPECT_EQ(device.ScreenWidth(), 1920);
  EXPECT_EQ(device.ScreenHeight(), 1080);
  EXPECT_EQ(device.ScreenDpi(), 160.0f);
  EXPECT_TRUE(device.IsTv());
}

// The match is exact, including case and spaces, and the error quotes the rejected word and lists
// the valid ones.
TEST(Reachability, ParsesTheThreeSettingsAndNamesAnythingElse) {
  EXPECT_EQ(ParseNetworkReachability("wifi").value, NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_EQ(ParseNetworkReachability("mobiledata").value, NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_EQ(ParseNetworkReachability("none").value, NetworkReachability::NotReachable);
  for (const char* bad : {"", "WiFi", "lan", "wifi ", "mobile"}) {
    const auto parsed = ParseNetworkReachability(bad);
    EXPECT_FALSE(parsed.value) << bad;
    EXPECT_NE(parsed.error.find(std::string("\"") + bad + "\""), std::string::npos) << parsed.error;
    EXPECT_NE(parsed.error.find("wifi, mobiledata or none"), std::string::npos);
  }
  for (auto v : {NetworkReachability::NotReachable, NetworkReachability::ReachableViaCarrierDataNetwork,
                 NetworkReachability::ReachableViaLocalAreaNetwork}) {
    // Name and parser must stay in step: each value's name has to parse back to that value.
    EXPECT_EQ(ParseNetworkReachability(NetworkReachabilityName(v)).value, v);
  }
  Reachability r;
  // Until something is set, the game counts as connected through a local network.
  EXPECT_EQ(r.Current(), NetworkReachability::ReachableViaLocalAreaNetwork);
  r.Set(NetworkReachability::NotReachable);
  EXPECT_EQ(r.Current(), NetworkReachability::NotReachable);
}

TEST(UrlOpener, OpensOnlyWellFormedAddressesOfTheAllowedSchemes) {
  // Schemes match in any case, but "httpsx" must not pass as a longer form of https. "--help"
  // could be read as an option by the program that opens it. Spaces, line breaks and backslashes
  // are refused because programs differ in where they see the address end or the host begin.
  const std::pair<const char*, bool> cases[] = {
      {"https://play.example.com/store/apps/details?id=com.ironrampart.game", true},
      {"http://example.com", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"mailto:support@example.com?subject=Hi", true},
      {"market://details?id=com.ironrampart.game", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com", false},
      {"/usr/bin/xterm", false},
      {"--help", false},
      {"https:", false},
      {"", false},
      {"https://example.com/a b", false},
      {"https://example.com/\nfile:///x", false},
      {"httpsx://example.com", false},
      {"https://example.com\\@127.0.0.1/", false},
  };
  RecordingUrlOpener recorder;
  for (const auto& [url, allowed] : cases) {
    EXPECT_EQ(IsOpenableUrl(url), allowed) << url;
    EXPECT_EQ(recorder.Open(url), allowed) << url;
  }
  // The two counts add up to the 16 rows above, so a new row must raise one of them.
  EXPECT_EQ(recorder.opened.size(), 5u);
  EXPECT_EQ(recorder.refused.size(), 11u);
  EXPECT_EQ(recorder.opened[3], "mailto:support@example.com?subject=Hi");
}

TEST(UrlOpener, TheGamesSettingsNameTheHostsPackagesAndMailItMayOpen) {
  BuildSettings settings;
  settings.storePageUrl = "https://play.example.com/store/apps/details?id=com.ironrampart.game";
  settings.supportMail = "Support@IronRampart.example";
  settings.links = {"https://ironrampart.example:8443/news"};
  // The store page supplies a web host and, from its id parameter, the package for market
  // addresses; the support mail and the links supply the rest.
  const UrlAllowList allowed = UrlAllowList::FromBuildSettings(settings);
  const std::pair<const char*, bool> cases[] = {
      {"https://play.example.com/store/apps/details?id=com.ironrampart.game", true},
      {"https://PLAY.example.com/store/apps/details?id=other.game", true},
      {"https://play.example.com", true},
      {"market://details?id=com.ironrampart.game", true},
      {"market://details?id=com.ironrampart.game&referrer=update", true},
      {"mailto:support@ironrampart.example?subject=Feedback:%20", true},
      {"https://ironrampart.example:8443/", true},
      // A remote value pointing somewhere else.
      {"http://127.0.0.1:8080/", false},
      {"http://play.example.com/store/apps/details?id=com.ironrampart.game", false},
      {"https://play.example.com.attacker.example/", false},
      {"https://play.example.com@127.0.0.1/", false},
      {"https://play.example.com:8080/", false},
      {"https://ironrampart.example/", false},
      {"market://details?id=com.other.game", false},
      {"market://search?q=com.ironrampart.game", false},
      {"mailto:someone@example.com", false},
      {"mailto:support@ironrampart.example,someone@example.com", false},
  };
  for (const auto& [url, ok] : cases)
    EXPECT_EQ(allowed.Refusal(url).empty(), ok) << url << ": " << allowed.Refusal(url);
  // Nothing configured, nothing opens.
  EXPECT_FALSE(UrlAllowList().Refusal("https://play.example.com/").empty());

  Logger log;
  auto capture = std::make_shared<CaptureSink>();
  log.AddSink(capture);
  RecordingUrlOpener recorder;
  // Without this call the recorder accepts any well-formed address, as in the test before; the
  // loopback address below is well formed and is refused because of the list.
  recorder.Restrict(allowed, &log);
  EXPECT_FALSE(recorder.Open("http://127.0.0.1:8080/"));
  EXPECT_TRUE(recorder.Open("market://details?id=com.ironrampart.game"));
  EXPECT_EQ(recorder.refused, std::vector<std::string>{"http://127.0.0.1:8080/"});
  EXPECT_TRUE(capture->Contains("UrlOpener: refused to open \"http://127.0.0.1:8080/\": its host is not one"));
}

TEST(UrlOpener, XdgOpenerRefusesAndLogsBadAddresses) {
  Logger log;
  auto capture = std::make_shared<CaptureSink>();
  log.AddSink(capture);
  // The program does not exist, so an attempt to run it is logged as "cannot start". The two
  // refusals must come earlier, from the filters.
  XdgUrlOpener opener(log, UrlAllowList({"https://example.com/"}, {}), "/nonexistent/opener-that-must-not-run");
  EXPECT_FALSE(opener.Open("file:///etc/passwd"));
  EXPECT_TRUE(capture->Contains("refused to open \"file:///etc/passwd\""));
  EXPECT_FALSE(opener.Open("https://elsewhere.example/"));
  EXPECT_TRUE(capture->Contains("refused to open \"https://elsewhere.example/\""));
  // An allowed address whose program is missing is an error, not a success.
  EXPECT_FALSE(opener.Open("https://example.com"));
  EXPECT_TRUE(capture->Contains("cannot start"));
}

TEST(UrlOpener, XdgOpenerPassesTheAddressAsOneArgumentWithoutAShell) {
  testing::TempFolder tmp;
  const auto script = tmp.Path() / "fake-open";
  const auto out = tmp.Path() / "argument";
  const auto marker = tmp.Path() / "shell-ran";
  // The script writes the number of arguments and the first one to a ".part" file and then renames
  // it. The loop below waits for the final name, so it cannot read a half-written file.
  std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" << out.string() << ".part\" && mv \""
                        << out.string() << ".part\" \"" << out.string() << "\"\n";
  ::chmod(script.c_str(), 0755);

  Logger log;
  XdgUrlOpener opener(log, UrlAllowList::AnyWellFormed(), script.string());
  // Spaces are refused by the filter; ${IFS} would become one in a shell.
  const std::string url = fmt::format("https://example.com/?q=$(touch${{IFS}}{})&x='`id`';", marker.string());
  ASSERT_TRUE(opener.Open(url));
  // Open may return before the script is done, so this waits up to 200 * 10 ms = 2 seconds.
  for (int i = 0; i < 200 && !std::filesystem::exists(out); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The leading 1 is the argument count: the address arrived whole, with quotes, "$" and ";"
  // unchanged.
  EXPECT_EQ(ReadFile(out), fmt::format("1|{}", url));
  EXPECT_FALSE(std::filesystem::exists(marker));
}

}  // namespace
}  // namespace ir::platform
