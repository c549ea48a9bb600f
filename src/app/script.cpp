#include "app/script.h"

#include <array>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "app/input_recorder.h"
#include "engine/button.h"
#include "engine/scene.h"
#include "engine/text.h"

namespace ir::app {
namespace {

using Kind = ScriptCommand::Kind;

struct Token {
  std::string text;
  bool quoted = false;
};

// Splits a line into words; "..." groups (with \" and \\), and a # that
// starts a word outside quotes begins a comment. Returns an error text for
// an unclosed quote.
std::string Tokenize(std::string_view line, std::vector<Token>& out) {
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size() || line[i] == '#') break;
    Token t;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
      if (line[i] == '"') {
        t.quoted = true;
        ++i;
        bool closed = false;
        while (i < line.size()) {
          char c = line[i++];
          if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
            t.text += line[i++];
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
    out.push_back(std::move(t));
  }
  return {};
}

std::optional<double> Number(std::string_view s) {
  if (s.empty() || s.front() == '+') return std::nullopt;
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<int64_t> WholeNumber(std::string_view s) {
  if (s.empty()) return std::nullopt;
  int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

bool IsControlPath(std::string_view p) {
  auto close = p.find(">/");
  return p.size() > 3 && p.front() == '<' && close != std::string_view::npos && close > 1 && close + 2 < p.size();
}

std::string Trim(std::string_view s) {
  auto b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  auto e = s.find_last_not_of(" \t\r");
  return std::string(s.substr(b, e - b + 1));
}

// Reads a trailing "timeout S" off the tokens; error text when malformed.
std::string TakeTimeout(std::vector<Token>& t, std::size_t first, double& timeout) {
  timeout = kDefaultWaitTimeout;
  if (t.size() >= first + 2 && !t[t.size() - 2].quoted && t[t.size() - 2].text == "timeout") {
    auto s = Number(t.back().text);
    if (!s || *s <= 0) return fmt::format("timeout \"{}\" is not a positive number of seconds", t.back().text);
    timeout = *s;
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
  if (t.size() == 3 && (t[2].text == "frames" || t[2].text == "frame")) {
    auto n = WholeNumber(t[1].text);
    if (!n || *n < 0) return fmt::format("\"{}\" is not a whole number of frames", t[1].text);
    c.kind = Kind::WaitFrames;
    c.frames = *n;
  } else if (t.size() == 2) {
    auto s = Number(t[1].text);
    if (!s || *s < 0) return fmt::format("\"{}\" is not a number of seconds", t[1].text);
    c.kind = Kind::WaitSeconds;
    c.seconds = *s;
  } else {
    return "usage: wait <seconds> | wait <n> frames";
  }
  return {};
}

std::string ParseWaitUntil(std::vector<Token>& t, ScriptCommand& c) {
  if (t.size() < 3)
    return "usage: wait-until screen <StateID> [timeout S] | wait-until event <type> [key=value...] [timeout S]";
  if (auto e = TakeTimeout(t, 3, c.seconds); !e.empty()) return e;
  if (t[1].text == "screen") {
    if (t.size() != 3) return "usage: wait-until screen <StateID> [timeout S]";
    auto id = ParseStateID(t[2].text);
    if (!id) return fmt::format("\"{}\" is not a screen (StateID) name", t[2].text);
    c.kind = Kind::WaitUntilScreen;
    c.screen = *id;
  } else if (t[1].text == "event") {
    if (t.size() < 3) return "usage: wait-until event <type> [key=value...] [timeout S]";
    c.kind = Kind::WaitUntilEvent;
    c.arg = t[2].text;
    for (std::size_t i = 3; i < t.size(); ++i) {
      auto eq = t[i].text.find('=');
      if (eq == std::string::npos || eq == 0) return fmt::format("\"{}\" is not key=value", t[i].text);
      c.match.emplace_back(t[i].text.substr(0, eq), t[i].text.substr(eq + 1));
    }
  } else {
    return fmt::format("wait-until \"{}\": expected screen or event", t[1].text);
  }
  return {};
}

std::string ParseExpect(const std::vector<Token>& t, ScriptCommand& c) {
  if (t.size() < 2) return "usage: expect screen|text|pref ...";
  if (t[1].text == "screen") {
    if (auto e = Want(t, 3, "expect screen <StateID>"); !e.empty()) return e;
    auto id = ParseStateID(t[2].text);
    if (!id) return fmt::format("\"{}\" is not a screen (StateID) name", t[2].text);
    c.kind = Kind::ExpectScreen;
    c.screen = *id;
  } else if (t[1].text == "text") {
    if (auto e = Want(t, 3, "expect text \"<visible text>\""); !e.empty()) return e;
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
      if (*i < INT32_MIN || *i > INT32_MAX) return fmt::format("\"{}\" is outside the 32-bit int range", v.text);
      c.expected = static_cast<int32_t>(*i);
    } else if (auto f = v.quoted ? std::nullopt : Number(v.text)) {
      c.expected = static_cast<float>(*f);
    } else {
      c.expected = v.text;
    }
  } else {
    return fmt::format("expect \"{}\": expected screen, text or pref", t[1].text);
  }
  return {};
}

std::string ParseLine(std::vector<Token> t, ScriptCommand& c) {
  const std::string& verb = t[0].text;
  if (verb == "press" || verb == "release" || verb == "tap") {
    if (auto e = Want(t, 2, "press|release|tap <control path>"); !e.empty()) return e;
    if (!IsControlPath(t[1].text)) return fmt::format("\"{}\" is not a control path like <Keyboard>/space", t[1].text);
    c.kind = verb == "press" ? Kind::Press : verb == "release" ? Kind::Release : Kind::Tap;
    c.arg = t[1].text;
  } else if (verb == "axis") {
    if (auto e = Want(t, 4, "axis <control path> <x> <y>"); !e.empty()) return e;
    if (!IsControlPath(t[1].text)) return fmt::format("\"{}\" is not a control path like <Mouse>/position", t[1].text);
    auto x = Number(t[2].text), y = Number(t[3].text);
    if (!x || !y) return fmt::format("\"{} {}\" is not a pair of numbers", t[2].text, t[3].text);
    c.kind = Kind::Axis;
    c.arg = t[1].text;
    c.x = static_cast<float>(*x);
    c.y = static_cast<float>(*y);
  } else if (verb == "focus") {
    if (auto e = Want(t, 2, "focus on|off"); !e.empty()) return e;
    if (t[1].text != "on" && t[1].text != "off") return fmt::format("\"{}\" is not on or off", t[1].text);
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
  } else if (verb == "quit") {
    if (auto e = Want(t, 1, "quit"); !e.empty()) return e;
    c.kind = Kind::Quit;
  } else {
    return fmt::format("unknown command \"{}\"", verb);
  }
  return {};
}

std::string Describe(const std::variant<int32_t, float, std::string>& v) {
  return std::visit(
      [](const auto& x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return fmt::format("text \"{}\"", x);
        } else if constexpr (std::is_same_v<T, float>) {
          return fmt::format("float {}", x);
        } else {
          return fmt::format("int {}", x);
        }
      },
      v);
}

// The stored value of a key with its type, or nullopt when absent. The
// store has no type query: a reader of the wrong type returns its fallback,
// so two different fallbacks tell whether the type fits.
std::optional<std::variant<int32_t, float, std::string>> StoredValue(const platform::PreferenceStore& prefs,
                                                                     std::string_view key) {
  if (!prefs.HasKey(key)) return std::nullopt;
  if (int32_t a = prefs.GetInt(key, 0); a == prefs.GetInt(key, 1)) return a;
  if (float a = prefs.GetFloat(key, 0.0f); a == prefs.GetFloat(key, 1.0f)) return a;
  return prefs.GetString(key);
}

// The field at a dotted path ("params.level") or nullptr.
const nlohmann::json* Field(const nlohmann::json& fields, std::string_view path) {
  const nlohmann::json* at = &fields;
  while (true) {
    auto dot = path.find('.');
    std::string part(path.substr(0, dot));
    if (!at->is_object()) return nullptr;
    auto it = at->find(part);
    if (it == at->end()) return nullptr;
    at = &*it;
    if (dot == std::string_view::npos) return at;
    path = path.substr(dot + 1);
  }
}

bool ValueEquals(const nlohmann::json& v, const std::string& want) {
  if (v.is_string()) return v.get<std::string>() == want;
  if (v.is_boolean()) return (v.get<bool>() ? "true" : "false") == want;
  if (v.is_number()) {
    auto n = Number(want);
    return n && std::abs(v.get<double>() - *n) <= 1e-9 * std::max(1.0, std::abs(*n));
  }
  return v.dump() == want;
}

}  // namespace

ScriptParseResult ParseScript(std::string_view text) {
  ScriptParseResult result;
  int lineNo = 0;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    auto nl = text.find('\n', pos);
    std::string_view raw = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++lineNo;
    std::string line = Trim(raw);
    std::vector<Token> tokens;
    std::string problem = Tokenize(line, tokens);
    if (problem.empty() && tokens.empty()) continue;
    ScriptCommand c;
    c.line = lineNo;
    c.source = line;
    if (problem.empty()) problem = ParseLine(std::move(tokens), c);
    if (!problem.empty()) {
      result.commands.clear();
      result.error = fmt::format("script:{}: {}: {}", lineNo, line, problem);
      return result;
    }
    result.commands.push_back(std::move(c));
  }
  return result;
}

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, game::Game& game, InputRecorder* recorder)
    : commands_(std::move(commands)), game_(game), recorder_(recorder) {}

void ScriptRunner::Fail(const ScriptCommand& c, std::string expected, std::string found) {
  status_ = Status::Failed;
  failure_ = fmt::format("script:{}: {}: expected {}, found {}", c.line, c.source, expected, found);
}

std::string ScriptRunner::PendingFailure(std::string_view reason) const {
  if (next_ >= commands_.size()) return {};
  const ScriptCommand& c = commands_[next_];
  return fmt::format("script:{}: {}: expected the script to run to its end, found the run ended ({})", c.line, c.source,
                     reason.empty() ? "stopped" : reason);
}

ScriptRunner::Status ScriptRunner::BeforeFrame() {
  while (status_ == Status::Running) {
    if (next_ >= commands_.size()) {
      status_ = Status::Finished;
      break;
    }
    const ScriptCommand& c = commands_[next_];
    if (!Step(c)) break;
    if (status_ != Status::Running) break;
    ++next_;
  }
  return status_;
}

void ScriptRunner::BeginWait(const ScriptCommand& c) {
  const engine::Time& time = game_.engine().time();
  waiting_ = true;
  waitStart_ = time.realtimeSinceStartup();
  waitFrame_ = time.frameCount();
  std::lock_guard lock(eventMutex_);
  if (c.kind == Kind::WaitUntilEvent) {
    eventWait_ = &c;
    eventMatched_ = false;
    for (auto it = recent_.begin(); it != recent_.end(); ++it) {
      if (Matches(c, it->first, it->second)) {
        // The events after the match stay for the next wait.
        eventMatched_ = true;
        recent_.erase(recent_.begin(), std::next(it));
        break;
      }
    }
  }
  if (!eventMatched_) recent_.clear();
  buffering_ = false;
}

void ScriptRunner::EndWait() {
  waiting_ = false;
  std::lock_guard lock(eventMutex_);
  // A matched event wait keeps the events seen after its match.
  if (!(eventWait_ && eventMatched_)) recent_.clear();
  eventWait_ = nullptr;
  eventMatched_ = false;
  buffering_ = true;
}

bool ScriptRunner::Matches(const ScriptCommand& c, std::string_view type, const nlohmann::json& fields) const {
  if (type != c.arg) return false;
  for (const auto& [key, want] : c.match) {
    const nlohmann::json* v = Field(fields, key);
    if (!v || !ValueEquals(*v, want)) return false;
  }
  return true;
}

void ScriptRunner::Event(std::string_view type, const nlohmann::json& fields) {
  std::lock_guard lock(eventMutex_);
  lastEventSeen_ = std::string(type);
  if (eventWait_ && !eventMatched_) {
    if (Matches(*eventWait_, type, fields)) eventMatched_ = true;
  } else if (buffering_ || eventWait_) {
    // What follows the matching event in the same frame belongs to the next
    // wait, so waits for events of one frame can follow each other.
    recent_.emplace_back(std::string(type), fields);
  }
}

void ScriptRunner::Click(const ScriptCommand& c) {
  engine::Engine& engine = game_.engine();
  const engine::Time& time = engine.time();
  engine::Scene* scene = engine.activeScene();
  engine::GameObject* object = scene ? scene->Find(c.arg) : nullptr;
  if (!object) {
    Fail(c, fmt::format("a button \"{}\"", c.arg), scene ? "no object of that name" : "no scene loaded");
    return;
  }
  engine::Button* button = object->GetComponent<engine::Button>();
  if (!button) {
    Fail(c, fmt::format("a button \"{}\"", c.arg), "an object without a Button");
    return;
  }
  if (!button->IsInteractable()) {
    Fail(c, fmt::format("an interactable button \"{}\"", c.arg), "it not interactable");
    return;
  }
  if (recorder_) recorder_->Click(c.arg, time.frameCount());
  button->Click();
}

bool ScriptRunner::WaitUntilEvent(const ScriptCommand& c) {
  const engine::Time& time = game_.engine().time();
  if (!waiting_) BeginWait(c);
  bool matched;
  std::string last;
  {
    std::lock_guard lock(eventMutex_);
    matched = eventMatched_;
    last = lastEventSeen_;
  }
  if (matched) {
    EndWait();
    return true;
  }
  if (time.realtimeSinceStartup() - waitStart_ >= c.seconds - 1e-9) {
    EndWait();
    std::string what = c.arg;
    for (const auto& [k, v] : c.match) what += fmt::format(" {}={}", k, v);
    Fail(c, fmt::format("event {} within {} s", what, c.seconds),
         last.empty() ? std::string("no event at all") : fmt::format("none (last event: {})", last));
    return true;
  }
  return false;
}

void ScriptRunner::ExpectText(const ScriptCommand& c) {
  engine::Scene* scene = game_.engine().activeScene();
  std::vector<std::string> visible;
  if (scene) {
    for (engine::Text* text : scene->FindObjectsOfType<engine::Text>()) {
      if (!text->isActiveAndEnabled() || text->color.a <= 0.0f) continue;
      std::string plain = text->plainText();
      if (plain.find(c.arg) != std::string::npos) return;
      if (!plain.empty()) visible.push_back(std::move(plain));
    }
  }
  std::string found;
  if (!scene) {
    found = "no scene loaded";
  } else if (visible.empty()) {
    found = "no visible text";
  } else {
    for (std::size_t i = 0; i < visible.size() && i < 5; ++i)
      found += fmt::format("{}\"{}\"", i ? ", " : "", visible[i]);
    if (visible.size() > 5) found += fmt::format(" and {} more", visible.size() - 5);
  }
  Fail(c, fmt::format("visible text \"{}\"", c.arg), found);
}

bool ScriptRunner::Step(const ScriptCommand& c) {
  engine::Engine& engine = game_.engine();
  engine::InputFeed& feed = engine.inputFeed();
  const engine::Time& time = engine.time();
  switch (c.kind) {
    case Kind::Press: feed.Press(c.arg); return true;
    case Kind::Release: feed.Release(c.arg); return true;
    case Kind::Tap:
      feed.Press(c.arg);
      feed.Release(c.arg);
      return true;
    case Kind::Axis: feed.SetAxis2D(c.arg, c.x, c.y); return true;
    case Kind::Focus: feed.Focus(c.focus); return true;
    case Kind::Click: Click(c); return true;
    case Kind::WaitFrames:
      if (!waiting_) BeginWait(c);
      if (time.frameCount() - waitFrame_ < c.frames) return false;
      EndWait();
      return true;
    case Kind::WaitSeconds:
      if (!waiting_) BeginWait(c);
      if (time.realtimeSinceStartup() - waitStart_ < c.seconds - 1e-9) return false;
      EndWait();
      return true;
    case Kind::WaitUntilScreen: {
      if (!waiting_) BeginWait(c);
      game::StateID now = game_.global().currentStateID;
      if (now == c.screen) {
        EndWait();
        return true;
      }
      if (time.realtimeSinceStartup() - waitStart_ >= c.seconds - 1e-9) {
        EndWait();
        Fail(c, fmt::format("screen {} within {} s", StateIDName(c.screen), c.seconds),
             fmt::format("screen {}", StateIDName(now)));
        return true;
      }
      return false;
    }
    case Kind::WaitUntilEvent: return WaitUntilEvent(c);
    case Kind::ExpectScreen: {
      game::StateID now = game_.global().currentStateID;
      if (now != c.screen)
        Fail(c, fmt::format("screen {}", StateIDName(c.screen)), fmt::format("screen {}", StateIDName(now)));
      return true;
    }
    case Kind::ExpectText: ExpectText(c); return true;
    case Kind::ExpectPref: {
      auto stored = StoredValue(game_.prefs(), c.arg);
      if (!stored) {
        Fail(c, fmt::format("pref {} = {}", c.arg, Describe(c.expected)), "no such key");
      } else if (*stored != c.expected) {
        Fail(c, fmt::format("pref {} = {}", c.arg, Describe(c.expected)), Describe(*stored));
      }
      return true;
    }
    case Kind::Quit:
      game_.Quit();
      status_ = Status::Finished;
      return true;
  }
  return true;
}

}  // namespace ir::app
