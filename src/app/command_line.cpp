/*
 * Parsing has two stages. The first walks the arguments once, looks each name up in a table and
 * lets the entry's function check the value and store it. The second looks at the finished options
 * for combinations that do not fit, so the order in which they were typed does not matter there.
 * The value parsers return an empty text on success and write to the options only after the whole
 * value has passed. The help text is literal text, separate from the table, so a changed option
 * has to be edited in both places.
 */
#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

#include <fmt/format.h>

namespace ir::app {
namespace {

// Accepts a finite number that fills the whole text. from_chars ignores the locale, so the decimal
// sign is a point everywhere. It stops at the first character it cannot use, which is why the end
// is compared: "1.5s" stops at the s and is refused. It also reads "inf" and "nan", which the
// isfinite test turns away before a caller's range check sees them.
std::optional<double> ParseDouble(std::string_view text) {
  if (text.empty() || text.front() == '+') return std::nullopt;
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Accepts decimal digits only, so signs, spaces and an empty text give nullopt. The range is that
// of T: from_chars reports an overflow as an error, so 4294967296 is refused for uint32_t but read
// for uint64_t. Callers can therefore narrow the result after their own upper limit without
// meeting a wrapped value.
template <typename T>
std::optional<T> ParseUnsigned(std::string_view text) {
  if (text.empty()) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  T value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// How an option takes its value.
enum class Arity { Flag, Value, OptionalInline };

// One row of the option table. The arity tells the parse loop where the value comes from, and
// apply is called for flags too, with an empty value.
struct OptionSpec {
  Arity arity;
  // Stores the value; returns an error text without the option name, empty when fine.
  std::function<std::string(AppOptions&, std::string_view)> apply;
};

std::string Quoted(std::string_view v) { return fmt::format("\"{}\"", v); }

// Captures a pointer to member, so one function serves each plain switch. The value can be ignored
// because the parse loop has already refused a flag written with '='.
OptionSpec Flag(bool AppOptions::*member) {
  return {Arity::Flag, [member](AppOptions& o, std::string_view) {
            o.*member = true;
            return std::string();
          }};
}

// Checks only that a name was given; the file is not opened here. Storing a string rather than the
// view matters, since an empty string is what later checks read as "option not given".
OptionSpec FilePath(std::string AppOptions::*member) {
  return {Arity::Value, [member](AppOptions& o, std::string_view v) {
            if (v.empty()) return std::string("needs a file name, found an empty value");
            o.*member = std::string(v);
            return std::string();
          }};
}

// Reads the reaction time, then optionally a comma and the error rate. "100,0.05" gives 100 ms and
// 0.05, "100" keeps the default rate, and an empty value keeps both defaults. Neither side of a
// comma may be left out: ",0.05" fails on the empty reaction time and "100," on the empty rate.
// The local copy replaces o.bot as a whole, so a repeated --bot keeps nothing of the earlier one.
std::string ParseBot(AppOptions& o, std::string_view v) {
  BotOptions bot;
  if (!v.empty()) {
    std::string_view reaction = v, rate;
    if (auto comma = v.find(','); comma != std::string_view::npos) {
      reaction = v.substr(0, comma);
      rate = v.substr(comma + 1);
      auto r = ParseDouble(rate);
      if (!r || *r < 0 || *r > 1)
        return fmt::format("{}: error rate {} is not a number from 0 to 1", Quoted(v), Quoted(rate));
      bot.errorRate = *r;
    }
    auto ms = ParseUnsigned<uint32_t>(reaction);
    if (!ms || *ms > 10000)
      return fmt::format("{}: reaction time {} is not a whole number of milliseconds from 0 to 10000", Quoted(v),
                         Quoted(reaction));
    bot.reactionMs = static_cast<int>(*ms);
  }
  o.bot = bot;
  return {};
}

// WxH, each side 320..16384 (the range the window accepts).
std::string ParseWindowSize(AppOptions& o, std::string_view v) {
  // Built before any check because both failing returns below use the same text.
  std::string problem = fmt::format("{} is not a size WIDTHxHEIGHT with each side from 320 to 16384 pixels", Quoted(v));
  const auto x = v.find_first_of("xX");
  if (x == std::string_view::npos) return problem;
  // A side that does not parse becomes 0 and then fails the 320 minimum, so one range test covers
  // both faults. In "1280x720x2" the split is at the first x, the height text "720x2" is not all
  // digits, and the size is refused.
  const uint32_t w = ParseUnsigned<uint32_t>(v.substr(0, x)).value_or(0);
  const uint32_t h = ParseUnsigned<uint32_t>(v.substr(x + 1)).value_or(0);
  if (w < 320 || h < 320 || w > 16384 || h > 16384) return problem;
  o.windowWidth = static_cast<int>(w);
  o.windowHeight = static_cast<int>(h);
  return {};
}

// The kind must come first; the parts after it may stand in either order. "abort,worker,at=2.5"
// gives the kind Abort on the first pass, then sets worker, then sets at to 2.5.
std::string ParseCrashTest(AppOptions& o, std::string_view v) {
  CrashTestOptions test;
  std::string_view rest = v;
  bool first = true;
  // The test on first forces one pass even for an empty value, which then fails as an unknown kind
  // instead of being taken as the default one.
  while (first || !rest.empty()) {
    const std::size_t comma = rest.find(',');
    // Without a comma the position is npos, and substr then takes all that is left. The next line
    // needs its own npos case, because npos + 1 wraps to 0 and would hand back the same text
    // again, so the loop would not move on.
    std::string_view part = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    if (first) {
      const std::map<std::string_view, CrashTestOptions::Kind> kinds = {
          {"segv", CrashTestOptions::Kind::Segv},
          {"abort", CrashTestOptions::Kind::Abort},
          {"exception", CrashTestOptions::Kind::Exception},
          {"fpe", CrashTestOptions::Kind::Fpe},
          {"ill", CrashTestOptions::Kind::Ill}};
      auto kind = kinds.find(part);
      if (kind == kinds.end()) return fmt::format("{} is not one of segv, abort, exception, fpe, ill", Quoted(part));
      test.kind = kind->second;
      first = false;
    } else if (part == "worker") {
      test.worker = true;
    } else if (part.starts_with("at=")) {
      auto at = ParseDouble(part.substr(3));
      if (!at || *at < 0) return fmt::format("{} is not a time in seconds (0 or more)", Quoted(part.substr(3)));
      test.at = *at;
    } else {
      return fmt::format("{}: unknown part {} (worker, at=S)", Quoted(v), Quoted(part));
    }
  }
  o.crashTest = test;
  return {};
}

std::string ParseSeed(AppOptions& o, std::string_view v) {
  // Parsed at 64 bits so that the whole range of the seed can be given.
  auto s = ParseUnsigned<uint64_t>(v);
  if (!s) return fmt::format("{} is not a whole number from 0 to 18446744073709551615", Quoted(v));
  o.seed = *s;
  return {};
}

// --wall-clock 2026-03-01T09:00:00: where the calendar time starts.
std::string ParseWallClockStart(AppOptions& o, std::string_view v) {
  platform::DateTime d;
  char tail = 0;
  // sscanf needs a terminated string, which a string_view does not promise, hence the copy.
  const std::string text(v);
  // The trailing %c catches extra text. Six conversions mean the value ended after the seconds;
  // "2026-03-01T09:00:00Z" also fills tail, makes seven, and is refused. Fewer than six mean a
  // field or a separator did not match.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &d.year, &d.month, &d.day, &d.hour, &d.minute, &d.second,
                  &tail) != 6 ||
      d.year < 1970 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31 || d.hour < 0 ||
      d.hour > 23 || d.minute < 0 || d.minute > 59 || d.second < 0 || d.second > 59)
    return fmt::format("{} is not a date-time like 2026-03-01T09:00:00", Quoted(v));
  o.wallClockStart = d;
  return {};
}

std::string ParseSimulate(AppOptions& o, std::string_view v) {
  auto runs = ParseUnsigned<uint32_t>(v);
  // Zero is refused because simulateRuns == 0 stands for "not asked" in the checks after the loop.
  // The upper limit also keeps the cast to int in range.
  if (!runs || *runs < 1 || *runs > static_cast<uint32_t>(kMaxSimulatedRuns))
    return fmt::format("{} is not a number of runs from 1 to {}", Quoted(v), kMaxSimulatedRuns);
  o.simulateRuns = static_cast<int>(*runs);
  return {};
}

std::string ParseCastle(AppOptions& o, std::string_view v) {
  auto castle = ParseUnsigned<uint32_t>(v);
  if (!castle || *castle > 2)
    return fmt::format("{} is not a castle number 0, 1 or 2 (Spear Fear, Cannon Kaboom, Dragon Burp)", Quoted(v));
  o.castle = static_cast<int>(*castle);
  return {};
}

// The options a --simulate batch cannot take: its runs have no window, data
// folder, script or output files of their own.
std::string SimulateConflicts(const AppOptions& o) {
  // Options that shape the batch, such as --seed, --bot and --balance-sheet, are not in this list
  // and pass. An option added later that gives a single run its own input or output file needs a
  // row here.
  const std::pair<bool, const char*> conflicts[] = {
      {!o.scriptFile.empty(), "--script"},
      {!o.traceFile.empty(), "--trace"},
      {!o.recordFile.empty(), "--record"},
      {!o.screenshotFile.empty(), "--screenshot"},
      {!o.dataDir.empty(), "--data-dir"},
      {!o.analyticsFile.empty(), "--analytics"},
      {!o.checkBalanceFile.empty(), "--check-balance"},
      {o.seconds.has_value(), "--seconds"},
  };
  // Only the first conflict is reported, in the order of the list rather than as typed: with
  // --seconds 5 --trace t the message names --trace.
  for (const auto& [given, name] : conflicts)
    if (given)
      return fmt::format("--simulate cannot be combined with {} (each run is a headless game of its own)", name);
  return {};
}

// The option table, built for each parse (no static state).
// NOLINTNEXTLINE(readability-function-size): a table, one entry per option
std::map<std::string, OptionSpec, std::less<>> Options() {
  // The transparent comparator std::less<> lets the parse loop search with a string_view, without
  // building a string for each argument. Both spellings of help set the same member, so later code
  // has one thing to test.
  return {
      {"--help", Flag(&AppOptions::help)},
      {"-h", Flag(&AppOptions::help)},
      {"--version", Flag(&AppOptions::version)},
      {"--headless", Flag(&AppOptions::headless)},
      {"--fresh-data", Flag(&AppOptions::freshData)},
      {"--reinstall", Flag(&AppOptions::reinstall)},
      {"--tv", Flag(&AppOptions::tv)},
      {"--fullscreen", Flag(&AppOptions::fullscreen)},
      {"--reduced-motion", Flag(&AppOptions::reducedMotion)},
      {"--window-size", {Arity::Value, ParseWindowSize}},
      {"--trace-log", Flag(&AppOptions::traceLog)},
      {"--trace-frames", Flag(&AppOptions::traceFrames)},
      {"--seconds",
       {Arity::Value,
        [](AppOptions& o, std::string_view v) {
          auto s = ParseDouble(v);
          // Zero is refused here, whereas --screenshot-at accepts it; both share the same upper
          // limit.
          if (!s || *s <= 0 || *s > kMaxRunSeconds)
            return fmt::format("{} is not a number of seconds (more than 0, at most {})", Quoted(v), kMaxRunSeconds);
          o.seconds = *s;
          return std::string();
        }}},
      {"--frame-dt",
       {Arity::Value,
        [](AppOptions& o, std::string_view v) {
          auto s = ParseDouble(v);
          // The lower limit keeps a frame from having no length, which would leave a clock that
          // advances by frames standing still.
          if (!s || *s < kMinFrameSeconds || *s > kMaxFrameSeconds)
            return fmt::format("{} is not a frame length in seconds (from {} to {})", Quoted(v), kMinFrameSeconds,
                               kMaxFrameSeconds);
          o.frameDt = *s;
          return std::string();
        }}},
      {"--screenshot-at",
       {Arity::Value,
        [](AppOptions& o, std::string_view v) {
          auto s = ParseDouble(v);
          if (!s || *s < 0 || *s > kMaxRunSeconds)
            return fmt::format("{} is not a time in seconds (from 0 to {})", Quoted(v), kMaxRunSeconds);
          o.screenshotAt = *s;
          return std::string();
        }}},
      {"--wall-clock", {Arity::Value, ParseWallClockStart}},
      {"--seed", {Arity::Value, ParseSeed}},
      {"--network",
       {Arity::Value,
        [](AppOptions& o, std::string_view v) {
          auto r = platform::ParseNetworkReachability(v);
          if (!r.value) return fmt::format("{} is not one of wifi, mobiledata, none", Quoted(v));
          o.network = *r.value;
          return std::string();
        }}},
      {"--data-dir",
       {Arity::Value,
        [](AppOptions& o, std::string_view v) {
          if (v.empty()) return std::string("needs a folder, found an empty value");
          o.dataDir = std::string(v);
          return std::string();
        }}},
      {"--trace", FilePath(&AppOptions::traceFile)},
      {"--script", FilePath(&AppOptions::scriptFile)},
      {"--record", FilePath(&AppOptions::recordFile)},
      {"--analytics", FilePath(&AppOptions::analyticsFile)},
      {"--remote-config", FilePath(&AppOptions::remoteConfigFile)},
      {"--ad-network", FilePath(&AppOptions::adNetworkFile)},
      {"--store", FilePath(&AppOptions::storeFile)},
      {"--games-service", FilePath(&AppOptions::gamesServiceFile)},
      {"--social", FilePath(&AppOptions::socialFile)},
      {"--balance-sheet", FilePath(&AppOptions::balanceSheetFile)},
      {"--screenshot", FilePath(&AppOptions::screenshotFile)},
      {"--check-balance", FilePath(&AppOptions::checkBalanceFile)},
      {"--check-content", Flag(&AppOptions::checkContent)},
      {"--bot", {Arity::OptionalInline, ParseBot}},
      {"--simulate", {Arity::Value, ParseSimulate}},
      {"--castle", {Arity::Value, ParseCastle}},
      {"--json", Flag(&AppOptions::json)},
      // Debug aids, left out of --help (docs/debugging.md).
      {"--crash-test", {Arity::Value, ParseCrashTest}},
      {"--debug-overlay", Flag(&AppOptions::debugOverlay)},
  };
}

}  // namespace

// Options are applied from left to right and a later one overwrites an earlier one of the same
// name, so "--seed 1 --seed 2" runs with 2. The first problem ends the parse, and the half-filled
// options are dropped with it.
ParseResult ParseCommandLine(std::span<const std::string_view> args) {
  AppOptions options;
  const auto table = Options();
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    // Two characters is the length of the shortest option, -h. An empty argument and a lone "-"
    // end here, and the size test comes first so that arg[0] is not read from an empty view.
    if (arg.size() < 2 || arg[0] != '-') {
      return {std::nullopt, fmt::format("unexpected argument {} (options start with --; see --help)", Quoted(arg))};
    }
    std::string_view name = arg;
    std::optional<std::string_view> inlineValue;
    // Splits at the first '=' only, so a value may hold more of them: "--data-dir=a=b" gives the
    // folder "a=b". An optional is used to tell "--name=" with an empty value from "--name"
    // without one.
    if (auto eq = arg.find('='); eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }
    auto it = table.find(name);
    if (it == table.end()) return {std::nullopt, fmt::format("unknown option {} (see --help)", name)};
    const OptionSpec& option = it->second;
    std::string_view value;
    switch (option.arity) {
      case Arity::Flag:
        if (inlineValue) return {std::nullopt, fmt::format("{} takes no value, found {}", name, Quoted(*inlineValue))};
        break;
      case Arity::OptionalInline:
        // This kind of option does not take the following argument. In "--bot 100" the bot gets
        // its defaults, and 100 is then refused as an unexpected argument.
        value = inlineValue.value_or("");
        // Caught here because apply receives an empty view for the bare option too and would read
        // it as a request for the defaults.
        if (inlineValue && inlineValue->empty())
          return {std::nullopt, fmt::format("{}: empty value after '=' (write {} alone for the defaults)", name, name)};
        break;
      case Arity::Value:
        if (inlineValue) {
          value = *inlineValue;
        } else if (i + 1 < args.size()) {
          // Moves i on so the loop does not treat the value as an option. The value is taken even
          // when it starts with '-', so "--seconds -5" is answered by the range check rather than
          // as an unknown option.
          value = args[++i];
        } else {
          return {std::nullopt, fmt::format("{} needs a value", name)};
        }
        break;
    }
    // The name is put in front here, which is why the apply functions leave it out of their texts.
    // It is the part before '=', so the message does not show an inline value twice.
    if (std::string problem = option.apply(options, value); !problem.empty())
      return {std::nullopt, fmt::format("{}: {}", name, problem)};
  }

  // Leaves before the combination checks, so "--help --json" is accepted although --json alone is
  // not. Unknown options and bad values have already failed in the loop, even next to --help.
  if (options.help || options.version) return {options, {}};
  // The two branches below run only without a batch, and refuse options that have an effect on a
  // batch alone.
  if (options.simulateRuns > 0) {
    if (std::string problem = SimulateConflicts(options); !problem.empty()) return {std::nullopt, problem};
  } else if (options.json) {
    return {std::nullopt, "--json needs --simulate RUNS"};
  } else if (options.castle != 0) {
    // Only a castle other than 0 is noticed here, since 0 is also the value when the option was
    // not given.
    return {std::nullopt, "--castle needs --simulate RUNS"};
  }
  // This check and the next make the file and the time a pair. The time is an optional, so a given
  // time of 0 counts as present.
  if (!options.screenshotFile.empty() && !options.screenshotAt)
    return {std::nullopt, "--screenshot needs --screenshot-at SECONDS"};
  if (options.screenshotAt && options.screenshotFile.empty())
    return {std::nullopt, "--screenshot-at needs --screenshot FILE"};
  if (options.freshData && options.dataDir.empty())
    return {std::nullopt, "--fresh-data needs --data-dir DIR (it never empties the default data folder)"};
  if (options.reinstall && options.dataDir.empty())
    return {std::nullopt, "--reinstall needs --data-dir DIR (it never empties the default data folder)"};
  // A script watches the trace too, so it may ask for log lines and frames
  // without a trace file.
  if ((options.traceLog || options.traceFrames) && options.traceFile.empty() && options.scriptFile.empty())
    return {std::nullopt,
            fmt::format("{} needs --trace FILE or --script FILE", options.traceLog ? "--trace-log" : "--trace-frames")};
  return {options, {}};
}

// Starts at 1 to skip the program's name; with argc 0 or 1 the list is empty and the result holds
// the defaults. The views point into argv and are needed only during the call, because the options
// keep their text in strings of their own.
ParseResult ParseCommandLine(int argc, const char* const* argv) {
  std::vector<std::string_view> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return ParseCommandLine(args);
}

namespace {

// The balance simulator's part of --help.
std::string BalanceHelpText() {
  // The text ends with an empty line because HelpText puts its last option lines straight after
  // it.
  return R"(Balance:
  --simulate RUNS         play RUNS headless runs with the bot on all cores, each a
                          fresh offline game (seeds N, N+1, ... from --seed, default 1),
                          and print waves, score, game minutes, dragons slain and what
                          killed the hero; with --bot=MS,RATE and --balance-sheet FILE
  --castle N              the castle the runs play: 0 Spear Fear (default), 1 Cannon
                          Kaboom, 2 Dragon Burp
  --json                  print the --simulate results as JSON (every run too)

)";
}

// The exit codes' part of --help.
std::string ExitCodesHelpText() {
  // Has to agree with enum ExitCode in the header; nothing ties the two together when one of them
  // changes.
  return R"(Exit codes:
  0  the run ended normally (window closed, --seconds reached, script finished,
     every --simulate run played)
  1  a --script check failed (or --check-balance or --check-content found a fault)
  2  bad command line, or a --script that does not parse
  3  start-up failed (build settings, saved game, input asset, a --remote-config
     file that cannot be read, an output file, --fresh-data refused, a balance
     sheet that cannot be used)
  4  no display for the window (run with --headless)
)";
}

}  // namespace

// Limits and defaults are typed out rather than taken from the constants: 86400, 0.001 to 1, 320
// to 16384 and 250 ms stand here as text. Changing kMaxRunSeconds, for example, changes the check
// and its error message but not this text. The balance part goes in before --version and --help,
// and the exit codes come last.
std::string HelpText() {
  return R"(Usage: iron-rampart [OPTIONS]

Iron Rampart: hold the tower against spears, bombs and the dragon.

Window and device:
  --headless              run without a window, audio or input devices, on a virtual
                          clock (as fast as the CPU allows; deterministic for a seed)
  --seconds S             end the run after S seconds (game clock of the frames; at
                          most 86400)
  --frame-dt S            length of one headless frame in seconds, 0.001 to 1
                          (default 0.0333, 1/30)
  --fullscreen            start in fullscreen for this launch
  --tv                    behave as on a TV device (focus navigation, remote keys)
  --window-size WxH       window size for this launch (headless: the screenshot's size,
                          default 1280x720); each side 320 to 16384
  --reduced-motion        no ambient motion: clouds, flags, birds and the focus frame's
                          pulse stand still
  --network wifi|mobiledata|none
                          network reachability the game sees (default wifi)

Data:
  --data-dir DIR          keep the saved game in DIR (default $XDG_DATA_HOME/iron-rampart);
                          with DIR the log file goes to DIR/logs
  --fresh-data            start from an empty DIR (needs --data-dir); refused unless DIR
                          holds only the game's own files
  --reinstall             as --fresh-data, but the games service's account and the
                          sandbox store's purchases stay (the game reinstalled)
  --wall-clock DATE       the calendar time starts at DATE (2026-03-01T09:00:00, local =
                          UTC) and runs with the game's real time (virtual when headless)
  --seed N                seed of the random source (default: from the clock; the seed
                          is logged as "seed: N" so a run can be repeated)
  --remote-config FILE    serve the remote-configuration values of FILE
  --ad-network FILE       the local ad network behaves as FILE says (delays, no fill,
                          load errors, failing shows; see docs/automation.md)
  --store FILE            the sandbox store behaves as FILE says (unreachable, cancelled,
                          declined, unavailable, already owned, slow; docs/purchases.md)
  --games-service FILE    the local games service behaves as FILE says (sign-in failed or
                          cancelled, loads failed or without the player, slow;
                          docs/play-services.md)
  --social FILE           the local social login serves the profile, friends and
                          failures of FILE (default assets/social/social_login.json;
                          docs/automation.md)
  --analytics FILE        write every analytics event to FILE, one JSON object a line
  --balance-sheet FILE    play with the balance sheet FILE instead of the shipped one
  --check-balance FILE    check a balance sheet and exit (0 valid, 1 not)
  --check-content         build every scene and check that every name the content
                          writes (handlers, animation events, Invoke methods, the
                          objects scripts and docs/screens.md name) resolves;
                          exit 0 when all do, 1 when not

Automation:
  --trace FILE            write the tester's event stream to FILE (JSON lines; see
                          docs/automation.md)
  --trace-log             also put every log line into the trace (and let a --script
                          wait for them)
  --trace-frames          also put a summary of every frame into the trace
  --script FILE           play a script of inputs and checks (docs/automation.md)
  --record FILE           write the inputs of this session as a script to FILE
  --bot[=MS[,RATE]]       the player bot plays the battles, reacting after MS
                          milliseconds (default 250) and erring at RATE (0..1,
                          default 0); with a window this is the attract mode
  --screenshot FILE       save the frame shown at --screenshot-at SECONDS as a PNG
  --screenshot-at S

)" + BalanceHelpText() +
         R"(  --version               print the version and exit
  --help, -h              print this help and exit

Options with a value also take the form --option=VALUE.

)" + ExitCodesHelpText();
}

}  // namespace ir::app
