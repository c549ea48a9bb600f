// Reading a scenario script: words, commands and their checks. The runner
// (script.cpp) executes what this file accepted.
#include <charconv>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "app/script.h"

namespace ir::app {
namespace {

using Kind = ScriptCommand::Kind;

// How much of a line, and of one word, an error message shows.
constexpr std::size_t kShownLineBytes = 120;
constexpr std::size_t kShownWordBytes = 60;

// The length of the well-formed UTF-8 sequence at `text[i]` and its code
// point, or 0 when the bytes there are not one.
std::size_t Utf8Sequence(std::string_view text, std::size_t i, char32_t& code) {
  const auto lead = static_cast<unsigned char>(text[i]);
  // The lead byte's top bits give the length: 0xC3 starts two bytes, 0xE2 three, 0xF0 four. A
  // continuation byte such as 0xA9 cannot start a sequence and gives 0.
  const std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || i + n > text.size()) return 0;
  // Keeps the lead byte's payload bits, and each continuation byte adds six more: C3 A9 gives
  // 0x03, then 0xE9.
  code = n == 1 ? lead : n == 2 ? (lead & 0x1Fu) : n == 3 ? (lead & 0x0Fu) : (lead & 0x07u);
  for (std::size_t k = 1; k < n; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3Fu);
  }
  // The smallest code point that needs each length, indexed by n. C0 AF decodes to 0x2F, which is
  // below 0x80 and so refused as an overlong form; surrogates and values above 0x10FFFF are
  // refused too.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return n;
}

// Script text as an error message shows it: control characters, bytes that
// are not UTF-8 and (when quoted) quotes and backslashes as escapes, cut
// once `limit` bytes are shown, with the full length noted. A hostile line
// of megabytes or terminal escapes cannot flood or steer the terminal.
std::string Shown(std::string_view text, std::size_t limit, bool quoted) {
  std::string out = quoted ? "\"" : "";
  std::size_t i = 0;
  // The opening quote is already in out, so it is added to the limit. The length is tested before
  // each character and not inside one, so the last escape may run past the limit but is not cut in
  // half.
  const std::size_t end = limit + (quoted ? 1 : 0);
  while (i < text.size() && out.size() < end) {
    char32_t code = 0;
    const std::size_t n = Utf8Sequence(text, i, code);
    if (n == 0) {
      out += fmt::format("\\x{:02x}", static_cast<unsigned char>(text[i]));
      // Skips just the one bad byte, so a valid character right after it is still shown as it is.
      ++i;
      continue;
    }
    if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) {
      out += code < 0x80 ? fmt::format("\\x{:02x}", static_cast<unsigned>(code))
                         : fmt::format("\\u{:04x}", static_cast<unsigned>(code));
    } else if (quoted && (code == '"' || code == '\\')) {
      out += '\\';
      out += static_cast<char>(code);
    } else {
      out.append(text.substr(i, n));
    }
    i += n;
  }
  if (quoted) out += '"';
  // The count is of the original bytes, not of the longer escaped form.
  if (i < text.size()) out += fmt::format("... ({} bytes)", text.size());
  return out;
}

std::string Quoted(std::string_view word) { return Shown(word, kShownWordBytes, true); }

// quoted is set when any part of the word stood in quotes. It lets the parser read "5" as text and
// a quoted "timeout" as an ordinary word.
struct Token {
  std::string text;
  bool quoted = false;
};

// Splits a line into words; "..." groups (with \", \\ and \n), and a # that
// starts a word outside quotes begins a comment. Returns an error text for
// an unclosed quote.
std::string Tokenize(std::string_view line, std::vector<Token>& out) {
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    // A # inside a word does not get here, so a#b stays one word.
    if (i >= line.size() || line[i] == '#') break;
    Token t;
    // Quoted and bare pieces that touch form one word: key="a b" becomes key=a b.
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
      if (line[i] == '"') {
        t.quoted = true;
        ++i;
        bool closed = false;
        while (i < line.size()) {
          char c = line[i++];
          // A backslash before any character other than a quote, a backslash or n is kept as it
          // stands, and so is a backslash outside quotes.
          if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
            t.text += line[i++];
          } else if (c == '\\' && i < line.size() && line[i] == 'n') {
            t.text += '\n';  // a line break in a quoted word (a shared text has one)
            ++i;
          } else if (c == '"') {
            closed = true;
            break;
          } else {
            t.text += c;
          }
        }
        if (!closed) return "a quote is not closed";
      } else {
        t.text += line[i++];
      }
    }
    // An empty pair of quotes also arrives here and gives an empty word, which is how ScriptWord
    // writes an empty name.
    out.push_back(std::move(t));
  }
  return {};
}

}  // namespace

std::optional<double> ParseScriptNumber(std::string_view text) {
  if (text.empty() || text.front() == '+') return std::nullopt;
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text has to be used up, so "1.5s" is refused. from_chars accepts inf and nan, which
  // the isfinite test turns away.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

namespace {

std::optional<int64_t> WholeNumber(std::string_view s) {
  if (s.empty()) return std::nullopt;
  int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // "1.5" stops at the dot and "5x" at the x, so both are refused; a number too large for 64 bits
  // sets ec.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

bool IsControlPath(std::string_view p) {
  auto close = p.find(">/");
  // Asks for a name between the brackets and something after the slash: "<>/a" fails on close > 1,
  // and "<K>/" on the last test.
  return p.size() > 3 && p.front() == '<' && close != std::string_view::npos && close > 1 && close + 2 < p.size();
}

// The \r is trimmed as well, so scripts with Windows line ends parse the same.
std::string Trim(std::string_view s) {
  auto b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  auto e = s.find_last_not_of(" \t\r");
  return std::string(s.substr(b, e - b + 1));
}

// Reads a trailing "timeout S" off the tokens; error text when malformed.
std::string TakeTimeout(std::vector<Token>& t, std::size_t first, double& timeout) {
  timeout = kDefaultWaitTimeout;
  // first is the index of the first optional word. The size test keeps a required word from being
  // read as the keyword, so "wait-until event timeout" waits for an event of type timeout.
  if (t.size() >= first + 2 && !t[t.size() - 2].quoted && t[t.size() - 2].text == "timeout") {
    auto s = ParseScriptNumber(t.back().text);
    if (!s || *s <= 0) return fmt::format("timeout {} is not a positive number of seconds", Quoted(t.back().text));
    timeout = *s;
    // Removes the pair, so the caller sees nothing but its own words: "wait-until event x a=1
    // timeout 5" is left with four.
    t.resize(t.size() - 2);
  } else if (!t.empty() && t.size() > first && !t.back().quoted && t.back().text == "timeout") {
    return "timeout needs a number of seconds";
  }
  return {};
}

// "" when the line has n words, else the usage.
std::string Want(const std::vector<Token>& t, std::size_t n, const char* usage) {
  return t.size() == n ? std::string() : fmt::format("usage: {}", usage);
}

std::string ParseWait(const std::vector<Token>& t, ScriptCommand& c) {
  // The third word picks the unit. Frames must be whole, while the two-word form takes fractions
  // of a second; zero is allowed in both.
  if (t.size() == 3 && (t[2].text == "frames" || t[2].text == "frame")) {
    auto n = WholeNumber(t[1].text);
    if (!n || *n < 0) return fmt::format("{} is not a whole number of frames", Quoted(t[1].text));
    c.kind = Kind::WaitFrames;
    c.frames = *n;
  } else if (t.size() == 2) {
    auto s = ParseScriptNumber(t[1].text);
    if (!s || *s < 0) return fmt::format("{} is not a number of seconds", Quoted(t[1].text));
    c.kind = Kind::WaitSeconds;
    c.seconds = *s;
  } else {
    return "usage: wait <seconds> | wait <n> frames";
  }
  return {};
}

// wall-clock <whole number> seconds|minutes|hours|days: moves the calendar
// time by that much (negative: back), at most 100 years either way.
std::string ParseWallClock(const std::vector<Token>& t, ScriptCommand& c) {
  if (auto e = Want(t, 3, "wall-clock <whole number> seconds|minutes|hours|days"); !e.empty()) return e;
  auto n = WholeNumber(t[1].text);
  if (!n) return fmt::format("{} is not a whole number", Quoted(t[1].text));
  const std::string& unit = t[2].text;
  int64_t scale = 0;
  if (unit == "second" || unit == "seconds") scale = 1;
  if (unit == "minute" || unit == "minutes") scale = 60;
  if (unit == "hour" || unit == "hours") scale = 3600;
  if (unit == "day" || unit == "days") scale = 86400;
  if (scale == 0) return fmt::format("{} is not seconds, minutes, hours or days", Quoted(unit));
  constexpr int64_t kLimit = int64_t{100} * 366 * 86400;
  // Compares before multiplying, so the product below cannot overflow. For days the bound is
  // 3162240000 / 86400 = 36600: that many days pass, 36601 do not.
  if (*n > kLimit / scale || *n < -kLimit / scale) return "the wall clock moves at most 100 years at a time";
  c.kind = Kind::WallClock;
  c.frames = *n * scale;
  return {};
}

std::string ParseWaitUntil(std::vector<Token>& t, ScriptCommand& c) {
  if (t.size() < 3)
    return "usage: wait-until screen <StateID> [timeout S] | wait-until event <type> [key=value...] [timeout S]";
  // Has to come before the branches: they count the remaining words or read them as key=value, and
  // a left-over timeout would be refused.
  if (auto e = TakeTimeout(t, 3, c.seconds); !e.empty()) return e;
  if (t[1].text == "screen") {
    if (t.size() != 3) return "usage: wait-until screen <StateID> [timeout S]";
    auto id = ParseStateID(t[2].text);
    if (!id) return fmt::format("{} is not a screen (StateID) name", Quoted(t[2].text));
    c.kind = Kind::WaitUntilScreen;
    c.screen = *id;
  } else if (t[1].text == "event") {
    if (t.size() < 3) return "usage: wait-until event <type> [key=value...] [timeout S]";
    c.kind = Kind::WaitUntilEvent;
    c.arg = t[2].text;
    for (std::size_t i = 3; i < t.size(); ++i) {
      // Splits at the first equals sign, so a=b=c wants the value b=c. An empty value is allowed,
      // an empty key is not.
      auto eq = t[i].text.find('=');
      if (eq == std::string::npos || eq == 0) return fmt::format("{} is not key=value", Quoted(t[i].text));
      c.match.emplace_back(t[i].text.substr(0, eq), t[i].text.substr(eq + 1));
    }
  } else {
    return fmt::format("wait-until {}: expected screen or event", Quoted(t[1].text));
  }
  return {};
}

std::string ParseExpect(const std::vector<Token>& t, ScriptCommand& c) {
  if (t.size() < 2) return "usage: expect screen|text|pref ...";
  if (t[1].text == "screen") {
    if (auto e = Want(t, 3, "expect screen <StateID>"); !e.empty()) return e;
    auto id = ParseStateID(t[2].text);
    if (!id) return fmt::format("{} is not a screen (StateID) name", Quoted(t[2].text));
    c.kind = Kind::ExpectScreen;
    c.screen = *id;
  } else if (t[1].text == "text") {
    if (auto e = Want(t, 3, "expect text \"<visible text>\""); !e.empty()) return e;
    // An empty text is found in any string, so such a check would pass on the first visible text.
    if (t[2].text.empty()) return "expect text needs a non-empty text";
    c.kind = Kind::ExpectText;
    c.arg = t[2].text;
  } else if (t[1].text == "pref") {
    if (auto e = Want(t, 4, "expect pref <key> <int|float|\"text\">"); !e.empty()) return e;
    c.kind = Kind::ExpectPref;
    c.arg = t[2].text;
    const Token& v = t[3];
    // A quoted value, or one that is no number, is a text.
    if (auto i = v.quoted ? std::nullopt : WholeNumber(v.text)) {
      // A whole number out of range is an error and does not fall through to float: 3000000000 is
      // refused, while 3000000000.0 is read as a float.
      if (*i < INT32_MIN || *i > INT32_MAX) return fmt::format("{} is outside the 32-bit int range", Quoted(v.text));
      c.expected = static_cast<int32_t>(*i);
    } else if (auto f = v.quoted ? std::nullopt : ParseScriptNumber(v.text)) {
      // Narrowed to float because the runner compares exactly with a stored float; 0.1 as a double
      // would differ from 0.1f.
      c.expected = static_cast<float>(*f);
    } else {
      c.expected = v.text;
    }
  } else {
    return fmt::format("expect {}: expected screen, text or pref", Quoted(t[1].text));
  }
  return {};
}

// Needs at least one token, which ParseScript ensures by skipping empty lines. The tokens come by
// value because ParseWaitUntil shortens the list.
std::string ParseLine(std::vector<Token> t, ScriptCommand& c) {
  const std::string& verb = t[0].text;
  if (verb == "press" || verb == "release" || verb == "tap") {
    if (auto e = Want(t, 2, "press|release|tap <control path>"); !e.empty()) return e;
    if (!IsControlPath(t[1].text))
      return fmt::format("{} is not a control path like <Keyboard>/space", Quoted(t[1].text));
    c.kind = verb == "press" ? Kind::Press : verb == "release" ? Kind::Release : Kind::Tap;
    c.arg = t[1].text;
  } else if (verb == "axis") {
    if (auto e = Want(t, 4, "axis <control path> <x> <y>"); !e.empty()) return e;
    if (!IsControlPath(t[1].text))
      return fmt::format("{} is not a control path like <Mouse>/position", Quoted(t[1].text));
    auto x = ParseScriptNumber(t[2].text), y = ParseScriptNumber(t[3].text);
    if (!x || !y) return fmt::format("{} {} is not a pair of numbers", Quoted(t[2].text), Quoted(t[3].text));
    c.kind = Kind::Axis;
    c.arg = t[1].text;
    c.x = static_cast<float>(*x);
    c.y = static_cast<float>(*y);
  } else if (verb == "focus") {
    if (auto e = Want(t, 2, "focus on|off"); !e.empty()) return e;
    if (t[1].text != "on" && t[1].text != "off") return fmt::format("{} is not on or off", Quoted(t[1].text));
    c.kind = Kind::Focus;
    c.focus = t[1].text == "on";
  } else if (verb == "click") {
    if (auto e = Want(t, 2, "click <ObjectName>"); !e.empty()) return e;
    c.kind = Kind::Click;
    c.arg = t[1].text;
  } else if (verb == "wait") {
    return ParseWait(t, c);
  } else if (verb == "wait-until") {
    return ParseWaitUntil(t, c);
  } else if (verb == "expect") {
    return ParseExpect(t, c);
  } else if (verb == "wall-clock") {
    return ParseWallClock(t, c);
  } else if (verb == "quit") {
    if (auto e = Want(t, 1, "quit"); !e.empty()) return e;
    c.kind = Kind::Quit;
  } else {
    return fmt::format("unknown command {}", Quoted(verb));
  }
  return {};
}

}  // namespace

std::string ShownScriptText(std::string_view text, std::size_t limit) { return Shown(text, limit, false); }

ScriptParseResult ParseScript(std::string_view text) {
  ScriptParseResult result;
  int lineNo = 0;
  std::size_t pos = 0;
  // The <= lets a last line without a line break through, and pos becomes size + 1 to end the
  // loop. A text that ends in a line break gives one more empty line, which is skipped.
  while (pos <= text.size()) {
    auto nl = text.find('\n', pos);
    std::string_view raw = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++lineNo;
    std::string line = Trim(raw);
    std::vector<Token> tokens;
    std::string problem = Tokenize(line, tokens);
    // Blank and comment lines are skipped after lineNo has counted them, so messages give the
    // line's place in the whole text.
    if (problem.empty() && tokens.empty()) continue;
    ScriptCommand c;
    c.line = lineNo;
    c.source = Shown(line, kShownLineBytes, false);
    if (problem.empty()) problem = ParseLine(std::move(tokens), c);
    if (!problem.empty()) {
      // One bad line discards the commands already read, so a caller cannot run the first part of
      // a faulty script.
      result.commands.clear();
      result.error = fmt::format("script:{}: {}: {}", lineNo, c.source, problem);
      return result;
    }
    result.commands.push_back(std::move(c));
  }
  return result;
}

}  // namespace ir::app
