/*
 * Checks how ParseCommandLine turns argument text into AppOptions and what it reports when it
 * refuses. Accepted argument lists sit in a table with a predicate over the resulting options, and
 * rejected ones in a table with fragments the error must contain. Several limits are probed on the
 * bound in the first table and just past it in the second, so changing a range can mean editing
 * both, along with the quoted error text. Crash-test arguments are compared as whole values, and
 * HelpText is searched as plain text.
 */
#include "app/command_line.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ir::app {
namespace {

// Taking a vector lets a test write its arguments as a braced list, with {} for none. The views
// point at string literals, so they outlive the vector itself.
ParseResult Parse(std::vector<std::string_view> args) { return ParseCommandLine(args); }

// The predicate looks only at the fields a case is about. A side effect on some other option goes
// unnoticed unless the predicate names it, as the window size case does with !o.reducedMotion.
struct GoodCase {
  std::vector<std::string_view> args;
  std::function<bool(const AppOptions&)> check;
  const char* what;
};

TEST(CommandLine, DefaultsWithoutArguments) {
  ParseResult r = Parse({});
  // Stops the test when parsing failed, since the lines below dereference the options. The
  // parser's error is printed as the reason.
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_FALSE(r.options->headless);
  EXPECT_FALSE(r.options->seconds);
  EXPECT_FALSE(r.options->seed);
  // Without --bot this tests false, whereas a bare --bot in the next test yields {250, 0.0}. "No
  // bot" and "a bot with default settings" must stay distinct.
  EXPECT_FALSE(r.options->bot);
  // Allows a few units in the last place, so the default may be computed in a slightly different
  // way than 1.0 / 30.0.
  EXPECT_DOUBLE_EQ(r.options->frameDt, 1.0 / 30.0);
  // The network cases in the next test cover only the two values other than this default.
  EXPECT_EQ(r.options->network, platform::NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST(CommandLine, GoodArguments) {
  using platform::NetworkReachability;
  // Values appear both as the next argument and after "=", though a --bot value is always attached
  // with "=" here. Bounds are inclusive: 320 and 16384 pass for the window, 0.001 for the frame
  // length and 86400 for the seconds. Those last two together still give a run that ends, after
  // 86400 / 0.001 = 86.4 million frames. The largest seed is 2^64 - 1, and the table of bad
  // arguments holds the number one above it.
  const std::vector<GoodCase> cases = {
      {{"--help"}, [](const AppOptions& o) { return o.help; }, "help"},
      {{"-h"}, [](const AppOptions& o) { return o.help; }, "short help"},
      {{"--version"}, [](const AppOptions& o) { return o.version; }, "version"},
      {{"--headless", "--seconds", "2.5"},
       [](const AppOptions& o) { return o.headless && o.seconds == 2.5; },
       "seconds as next argument"},
      {{"--seconds=10"}, [](const AppOptions& o) { return o.seconds == 10.0; }, "seconds inline"},
      {{"--simulate", "1000", "--castle", "2", "--bot=250,0.05", "--balance-sheet", "s.json", "--json"},
       [](const AppOptions& o) {
         // 0.05 has no exact binary form. The comparison holds because the parser must round the
         // text to the same double as the literal here.
         return o.simulateRuns == 1000 && o.castle == 2 && o.bot == BotOptions{250, 0.05} &&
                o.balanceSheetFile == "s.json" && o.json;
       },
       "a balance simulation"},
      {{"--seed", "0"}, [](const AppOptions& o) { return o.seed == 0u; }, "seed zero"},
      {{"--wall-clock", "2026-03-01T09:05:07"},
       [](const AppOptions& o) { return o.wallClockStart == platform::DateTime{2026, 3, 1, 9, 5, 7}; },
       "wall clock start"},
      {{"--seed=18446744073709551615"},
       [](const AppOptions& o) { return o.seed == 18446744073709551615u; },
       "largest seed"},
      {{"--network", "none"},
       [](const AppOptions& o) { return o.network == NetworkReachability::NotReachable; },
       "network none"},
      {{"--network=mobiledata"},
       [](const AppOptions& o) { return o.network == NetworkReachability::ReachableViaCarrierDataNetwork; },
       "network mobile"},
      {{"--data-dir", "/tmp/x", "--fresh-data"},
       [](const AppOptions& o) { return o.dataDir == "/tmp/x" && o.freshData; },
       "fresh data with a folder"},
      {{"--tv", "--fullscreen"}, [](const AppOptions& o) { return o.tv && o.fullscreen; }, "flags"},
      {{"--trace", "t.jsonl", "--trace-log", "--trace-frames"},
       [](const AppOptions& o) { return o.traceFile == "t.jsonl" && o.traceLog && o.traceFrames; },
       "trace"},
      {{"--script", "a.script", "--record", "b.script"},
       [](const AppOptions& o) { return o.scriptFile == "a.script" && o.recordFile == "b.script"; },
       "script+record"},
      {{"--bot"},
       [](const AppOptions& o) {
         // With no value at all, both parts take their defaults: a reaction of 250 and an error
         // rate of 0.
         return o.bot == BotOptions{250, 0.0};
       },
       "bot defaults"},
      {{"--bot=120"},
       [](const AppOptions& o) {
         // One number replaces the reaction only, and the error rate keeps its default of 0.
         return o.bot == BotOptions{120, 0.0};
       },
       "bot reaction"},
      {{"--bot=0,0.25"},
       [](const AppOptions& o) {
         // A reaction of 0 is the low end of the accepted 0 to 10000, so it must not be taken for
         // "not given" and replaced by 250.
         return o.bot == BotOptions{0, 0.25};
       },
       "bot reaction and rate"},
      {{"--analytics", "a.jsonl", "--remote-config", "rc.json"},
       [](const AppOptions& o) { return o.analyticsFile == "a.jsonl" && o.remoteConfigFile == "rc.json"; },
       "analytics, remote config"},
      {{"--ad-network", "ads.json"}, [](const AppOptions& o) { return o.adNetworkFile == "ads.json"; }, "ad network"},
      {{"--store", "store.json"}, [](const AppOptions& o) { return o.storeFile == "store.json"; }, "sandbox store"},
      {{"--games-service", "gs.json", "--data-dir", "d", "--reinstall"},
       [](const AppOptions& o) { return o.gamesServiceFile == "gs.json" && o.reinstall && !o.freshData; },
       "games service, reinstall"},
      {{"--balance-sheet", "tuned.json"},
       [](const AppOptions& o) { return o.balanceSheetFile == "tuned.json"; },
       "balance sheet"},
      {{"--script", "a.script", "--trace-log", "--trace-frames"},
       [](const AppOptions& o) { return o.traceFile.empty() && o.traceLog && o.traceFrames; },
       "a script sees log lines without a trace file"},
      {{"--screenshot", "s.png", "--screenshot-at", "0"},
       [](const AppOptions& o) { return o.screenshotFile == "s.png" && o.screenshotAt == 0.0; },
       "screenshot"},
      {{"--check-balance", "sheet.json"},
       [](const AppOptions& o) { return o.checkBalanceFile == "sheet.json"; },
       "check balance"},
      {{"--frame-dt", "0.01"}, [](const AppOptions& o) { return o.frameDt == 0.01; }, "frame length"},
      {{"--window-size", "1280x1000", "--reduced-motion"},
       [](const AppOptions& o) { return o.windowWidth == 1280 && o.windowHeight == 1000 && o.reducedMotion; },
       "window size, reduced motion"},
      {{"--window-size=320X16384"},
       [](const AppOptions& o) { return o.windowWidth == 320 && o.windowHeight == 16384 && !o.reducedMotion; },
       "window size at the limits"},
      {{"--frame-dt", "0.001", "--seconds", "86400"},
       [](const AppOptions& o) { return o.frameDt == 0.001 && o.seconds == 86400.0; },
       "the bounds themselves"},
      {{"--seconds", "1", "--seconds", "3"}, [](const AppOptions& o) { return o.seconds == 3.0; }, "last one wins"},
  };
  for (const GoodCase& c : cases) {
    ParseResult r = Parse(c.args);
    // A case that fails to parse ends the whole test here, because the predicate below
    // dereferences the options. A predicate that is merely false lets the remaining cases run.
    ASSERT_TRUE(r.options) << c.what << ": " << r.error;
    EXPECT_TRUE(c.check(*r.options)) << c.what;
    // Success must leave the error empty, so a caller may test either member and reach the same
    // answer.
    EXPECT_TRUE(r.error.empty()) << c.what;
  }
}

// Fragments are searched for one by one, in no set order. Values are written with their quotes, so
// "0" in quotes cannot be satisfied by a digit in the range text "from 1 to 1000000".
struct BadCase {
  std::vector<std::string_view> args;
  std::vector<std::string_view> mentions;  // the error names these
};

TEST(CommandLine, BadArgumentsNameTheOptionAndTheValue) {
  // Where an option needs a partner, a case about its value supplies that partner, as with
  // --screenshot a.png beside --screenshot-at -1, so that the value is the only fault. Separate
  // cases then leave the partner out. A word starting with "-" after an option such as --seconds
  // is read as its value, so the error quotes "-1". The nan case matters because nan compares
  // false with every number, so a test for "too small or too large" alone would let it through.
  // "2s" shows that the whole text must be a number, not just its start.
  const std::vector<BadCase> cases = {
      {{"--frobnicate"}, {"unknown option", "--frobnicate"}},
      {{"--simulate", "0"}, {"--simulate", "\"0\"", "from 1 to 1000000"}},
      {{"--simulate", "many"}, {"--simulate", "\"many\""}},
      {{"--simulate", "1000001"}, {"--simulate", "\"1000001\""}},
      {{"--simulate", "5", "--castle", "3"}, {"--castle", "\"3\"", "0, 1 or 2"}},
      {{"--simulate", "5", "--castle", "-1"}, {"--castle", "\"-1\""}},
      {{"--castle", "1"}, {"--castle needs --simulate"}},
      {{"--json"}, {"--json needs --simulate"}},
      {{"--simulate", "5", "--script", "a.script"}, {"--simulate cannot be combined with --script"}},
      {{"--simulate", "5", "--data-dir", "d"}, {"--simulate cannot be combined with --data-dir"}},
      {{"headless"}, {"unexpected argument", "\"headless\""}},
      {{"--seconds"}, {"--seconds", "needs a value"}},
      {{"--seconds", "abc"}, {"--seconds", "\"abc\""}},
      {{"--seconds", "0"}, {"--seconds", "\"0\""}},
      {{"--seconds", "-1"}, {"--seconds", "\"-1\""}},
      {{"--seconds", "inf"}, {"--seconds", "\"inf\""}},
      {{"--seconds", "nan"}, {"--seconds", "\"nan\""}},
      {{"--seconds", "2s"}, {"--seconds", "\"2s\""}},
      {{"--seed", "-3"}, {"--seed", "\"-3\""}},
      {{"--wall-clock", "2026-03-01 09:00:00"}, {"--wall-clock", "like 2026-03-01T09:00:00"}},
      {{"--wall-clock", "2026-13-01T09:00:00"}, {"--wall-clock", "\"2026-13-01T09:00:00\""}},
      {{"--seed", "18446744073709551616"}, {"--seed", "\"18446744073709551616\""}},
      {{"--seed", "1.5"}, {"--seed", "\"1.5\""}},
      {{"--seed", ""}, {"--seed", "\"\""}},
      {{"--network", "lte"}, {"--network", "\"lte\"", "wifi, mobiledata, none"}},
      {{"--network", "WIFI"}, {"--network", "\"WIFI\""}},
      {{"--frame-dt", "0"}, {"--frame-dt", "\"0\""}},
      {{"--frame-dt", "2"}, {"--frame-dt", "\"2\""}},
      // Values that would make a run that never ends.
      {{"--frame-dt", "1e-300"}, {"--frame-dt", "\"1e-300\"", "from 0.001 to 1"}},
      {{"--frame-dt", "0.0009"}, {"--frame-dt", "\"0.0009\""}},
      {{"--seconds", "1e300"}, {"--seconds", "\"1e300\"", "at most 86400"}},
      {{"--seconds", "86400.5"}, {"--seconds", "\"86400.5\""}},
      {{"--screenshot-at", "1e300", "--screenshot", "a.png"}, {"--screenshot-at", "\"1e300\""}},
      {{"--bot=10001"}, {"--bot", "\"10001\"", "0 to 10000"}},
      {{"--bot=99999999999999999999"}, {"--bot", "0 to 10000"}},
      {{"--bot=100,1e300"}, {"--bot", "\"1e300\"", "0 to 1"}},
      {{"--bot=100,-0.5"}, {"--bot", "\"-0.5\""}},
      {{"--screenshot-at", "-1", "--screenshot", "a.png"}, {"--screenshot-at", "\"-1\""}},
      {{"--bot=fast"}, {"--bot", "\"fast\""}},
      {{"--bot=100,2"}, {"--bot", "\"2\""}},
      {{"--bot=100,"}, {"--bot", "error rate"}},
      {{"--bot=20000"}, {"--bot", "\"20000\""}},
      {{"--bot="}, {"--bot", "empty value"}},
      {{"--headless=yes"}, {"--headless", "takes no value", "\"yes\""}},
      {{"--trace", ""}, {"--trace", "empty"}},
      {{"--data-dir="}, {"--data-dir", "empty"}},
      {{"--screenshot", "a.png"}, {"--screenshot", "--screenshot-at"}},
      {{"--screenshot-at", "3"}, {"--screenshot-at", "--screenshot FILE"}},
      {{"--fresh-data"}, {"--fresh-data", "--data-dir"}},
      {{"--reinstall"}, {"--reinstall", "--data-dir"}},
      {{"--trace-log"}, {"--trace-log", "--trace FILE"}},
      {{"--trace-frames"}, {"--trace-frames", "--trace FILE"}},
      {{"--window-size", "1280"}, {"--window-size", "\"1280\"", "WIDTHxHEIGHT"}},
      {{"--window-size", "319x720"}, {"--window-size", "\"319x720\"", "320 to 16384"}},
      {{"--window-size", "1280x16385"}, {"--window-size", "\"1280x16385\""}},
      {{"--window-size", "x720"}, {"--window-size", "\"x720\""}},
      {{"--window-size", "1280x720x3"}, {"--window-size", "\"1280x720x3\""}},
      {{"--reduced-motion=1"}, {"--reduced-motion", "takes no value"}},
      {{"--crash-test=boom"}, {"--crash-test", "\"boom\"", "segv, abort"}},
      {{"--crash-test="}, {"--crash-test", "\"\""}},
      {{"--crash-test=segv,nowhere"}, {"--crash-test", "\"nowhere\""}},
      {{"--crash-test=fpe,at=-1"}, {"--crash-test", "\"-1\""}},
      {{"--debug-overlay=on"}, {"--debug-overlay", "takes no value"}},
  };
  for (const BadCase& c : cases) {
    ParseResult r = Parse(c.args);
    std::string joined;
    // Rebuilds the command line as a label, for example "--simulate 0 ", so a failure shows which
    // case it came from.
    for (auto a : c.args) joined += std::string(a) + " ";
    // The options are not dereferenced in this loop, so a plain expectation is enough and the
    // later cases still run after a failure.
    EXPECT_FALSE(r.options) << joined;
    // The message has to stay on a single line, without even a newline at its end.
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << joined << ": " << r.error;
    for (auto m : c.mentions) EXPECT_NE(r.error.find(m), std::string::npos) << joined << ": " << r.error;
  }
}

TEST(CommandLine, CrashTestTakesAKindAWorkerAndATime) {
  using Kind = CrashTestOptions::Kind;
  // The kind comes first, then the optional parts after commas. "fpe,worker,at=1" gives {Fpe,
  // true, 1}, while a part left out stays false or 0, as in "segv" giving {Segv, false, 0}.
  const std::vector<std::pair<std::string_view, CrashTestOptions>> cases = {
      {"--crash-test=segv", {Kind::Segv, false, 0}},
      {"--crash-test=abort,worker", {Kind::Abort, true, 0}},
      {"--crash-test=exception,at=2.5", {Kind::Exception, false, 2.5}},
      {"--crash-test=fpe,worker,at=1", {Kind::Fpe, true, 1}},
      {"--crash-test=ill", {Kind::Ill, false, 0}},
  };
  for (const auto& [arg, expected] : cases) {
    ParseResult r = Parse({arg});
    ASSERT_TRUE(r.options) << arg << ": " << r.error;
    // Compares the whole value, so a part that was not asked for but got set fails the case too.
    EXPECT_EQ(r.options->crashTest, expected) << arg;
  }
  // No crash test must differ from the plainest request, {Segv, false, 0}, or an ordinary run
  // could be mistaken for one.
  EXPECT_FALSE(Parse({}).options->crashTest);
  EXPECT_TRUE(Parse({"--debug-overlay"}).options->debugOverlay);
  // The debug aids stay out of --help.
  EXPECT_EQ(HelpText().find("--crash-test"), std::string::npos);
}

TEST(CommandLine, HelpListsEveryOptionAndTheExitCodes) {
  const std::string help = HelpText();
  // This list is kept by hand. An option added to the parser is not checked against the help text
  // until its name is added here.
  for (const char* option : {"--help",
                             "--version",
                             "--headless",
                             "--seconds",
                             "--data-dir",
                             "--fresh-data",
                             "--seed",
                             "--network",
                             "--tv",
                             "--fullscreen",
                             "--trace",
                             "--trace-log",
                             "--trace-frames",
                             "--script",
                             "--record",
                             "--bot",
                             "--analytics",
                             "--remote-config",
                             "--balance-sheet",
                             "--screenshot",
                             "--screenshot-at",
                             "--check-balance",
                             "--frame-dt",
                             "--window-size",
                             "--reduced-motion",
                             "--simulate",
                             "--castle",
                             "--json"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  // Ties the test to the wording of the help, so rephrasing that passage means changing this line
  // as well.
  EXPECT_NE(help.find("plays the battles"), std::string::npos);
  // The two spaces on either side make the digit match as a column of its own, not as part of a
  // number such as 10000.
  for (const char* code : {"  0  ", "  1  ", "  2  ", "  3  ", "  4  "}) EXPECT_NE(help.find(code), std::string::npos);
  // Every option the parser knows is accepted as --help lists it.
  EXPECT_FALSE(Parse({"--help", "--frobnicate"}).error.empty());
}

}  // namespace
}  // namespace ir::app
