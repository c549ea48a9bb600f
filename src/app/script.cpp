/*
 * Runs parsed script commands against a live game, between frames. BeforeFrame steps through the
 * list until a command needs frames to pass, a check fails or the script ends; an unfinished wait
 * keeps its start in the runner and is stepped again at the next call. Trace events come in
 * through Event, which shares the event buffer and match flags with the waits under eventMutex_.
 * Events seen between waits are buffered, so an event wait also finds what the commands just
 * before it caused.
 */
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

// Names the type as well, so that a stored int 1 and an expected float 1 read differently in a
// failure message.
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
  // A stored int 5 comes back as 5 both times. A value of another type comes back as 0 and then 1,
  // so the test moves on to float and at last to text.
  if (int32_t a = prefs.GetInt(key, 0); a == prefs.GetInt(key, 1)) return a;
  if (float a = prefs.GetFloat(key, 0.0f); a == prefs.GetFloat(key, 1.0f)) return a;
  return prefs.GetString(key);
}

// The field at a dotted path ("params.level") or nullptr.
const nlohmann::json* Field(const nlohmann::json& fields, std::string_view path) {
  const nlohmann::json* at = &fields;
  while (true) {
    // Each pass goes down one object: "params.level" finds params, then level inside it. A key
    // that itself contains a dot cannot be reached.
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
    auto n = ParseScriptNumber(want);
    // The tolerance grows with the wanted number but not below 1e-9: for 1000 it is 1e-6, for 0.5
    // it stays 1e-9.
    return n && std::abs(v.get<double>() - *n) <= 1e-9 * std::max(1.0, std::abs(*n));
  }
  // Null, arrays and objects are compared by their compact JSON text, so the word null matches a
  // null field.
  return v.dump() == want;
}

}  // namespace

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, game::Game& game, InputRecorder* recorder)
    : commands_(std::move(commands)), game_(game), recorder_(recorder) {}

// Only records the failure. BeforeFrame sees the changed status after Step returns and stops
// there.
void ScriptRunner::Fail(const ScriptCommand& c, const std::string& expected, const std::string& found) {
  status_ = Status::Failed;
  // Both may quote the script or the game's texts and stored values.
  failure_ = fmt::format("script:{}: {}: expected {}, found {}", c.line, c.source, ShownScriptText(expected, 200),
                         ShownScriptText(found, 200));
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
    // next_ stays on an unfinished command, so the next call steps the same one again.
    if (!Step(c)) break;
    if (status_ != Status::Running) break;
    ++next_;
  }
  return status_;
}

// Notes the start of the wait and settles what happens to buffered events. An event wait first
// looks for its match among them: with A, B and C buffered and B wanted, A and B are dropped and C
// is kept. Any other wait empties the buffer.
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
  // During a wait for time, frames or a screen, events are not kept; EndWait turns buffering on
  // again.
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
  // Every key=value pair has to hold; without pairs the type alone decides.
  for (const auto& [key, want] : c.match) {
    const nlohmann::json* v = Field(fields, key);
    if (!v || !ValueEquals(*v, want)) return false;
  }
  return true;
}

void ScriptRunner::Event(std::string_view type, const nlohmann::json& fields) {
  std::lock_guard lock(eventMutex_);
  lastEventSeen_ = std::string(type);
  // Until the match arrives, events that do not fit are dropped, and just the type of the latest
  // is remembered for the time-out message.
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
  // Recorded after the checks, so a click that fails leaves no line in the recording.
  if (recorder_) recorder_->Click(c.arg, time.frameCount());
  button->Click();
}

bool ScriptRunner::WaitUntilEvent(const ScriptCommand& c) {
  const engine::Time& time = game_.engine().time();
  if (!waiting_) BeginWait(c);
  bool matched;
  std::string last;
  {
    // The results are copied out in a scope of their own because EndWait locks the same mutex,
    // which is not recursive; calling it with the lock held would deadlock.
    std::lock_guard lock(eventMutex_);
    matched = eventMatched_;
    last = lastEventSeen_;
  }
  if (matched) {
    EndWait();
    return true;
  }
  // The match is tested before the time-out, so an event from the last frame in time still counts.
  // The 1e-9 absorbs rounding in the difference of the clock readings.
  if (time.realtimeSinceStartup() - waitStart_ >= c.seconds - 1e-9) {
    EndWait();
    std::string what = c.arg;
    for (const auto& [k, v] : c.match) what += fmt::format(" {}={}", k, v);
    Fail(c, fmt::format("event {} within {} s", what, c.seconds),
         last.empty() ? std::string("no event at all") : fmt::format("none (last event: {})", last));
    // A timed-out wait counts as over; the failure is carried by status_.
    return true;
  }
  return false;
}

void ScriptRunner::ExpectText(const ScriptCommand& c) {
  engine::Scene* scene = game_.engine().activeScene();
  std::vector<std::string> visible;
  if (scene) {
    for (engine::Text* text : scene->FindObjectsOfType<engine::Text>()) {
      // Disabled and fully transparent texts do not count as visible and are not listed in the
      // failure message.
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
    // The message lists at most five texts: seven visible ones give five and " and 2 more".
    for (std::size_t i = 0; i < visible.size() && i < 5; ++i)
      found += fmt::format("{}\"{}\"", i ? ", " : "", visible[i]);
    if (visible.size() > 5) found += fmt::format(" and {} more", visible.size() - 5);
  }
  Fail(c, fmt::format("visible text \"{}\"", c.arg), found);
}

// A failed check also returns true, because the command needs no further frames; the caller has to
// look at status_ to tell success from failure.
bool ScriptRunner::Step(const ScriptCommand& c) {
  engine::Engine& engine = game_.engine();
  engine::InputFeed& feed = engine.inputFeed();
  const engine::Time& time = engine.time();
  switch (c.kind) {
    case Kind::Press: feed.Press(c.arg); return true;
    case Kind::Release: feed.Release(c.arg); return true;
    case Kind::Tap:
      // Both events are queued before the same frame, with no frame run in between.
      feed.Press(c.arg);
      feed.Release(c.arg);
      return true;
    case Kind::Axis: feed.SetAxis2D(c.arg, c.x, c.y); return true;
    case Kind::Focus: feed.Focus(c.focus); return true;
    // For this command frames holds a signed number of seconds, as ParseWallClock stores it.
    case Kind::WallClock: game_.MoveWallClock(std::chrono::seconds(c.frames)); return true;
    case Kind::Click: Click(c); return true;
    case Kind::WaitFrames:
      if (!waiting_) BeginWait(c);
      // Begun at frame 10, "wait 3 frames" ends once the count reaches 13. A wait of 0 frames ends
      // in the call that began it.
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
      // A screen that is already current ends the wait at once, without a frame passing.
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
      // Finishing here ends the loop in BeforeFrame, so commands after quit are not run.
      status_ = Status::Finished;
      return true;
  }
  return true;
}

}  // namespace ir::app
