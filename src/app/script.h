#pragma once
// The scenario script (--script FILE): a line-based list of inputs, waits
// and checks, played between frames. docs/automation.md describes the
// language. ParseScript checks the whole text before anything runs; the
// ScriptRunner then executes it against a running game, reporting the first
// failed check as
//   script:<line>: <the line>: expected ..., found ...
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "game/core/game.h"
#include "game/state/state_id.h"
#include "platform/trace.h"

namespace ir::app {

class InputRecorder;

// Screens are named in scripts as the game names them.
using game::ParseStateID;
using game::StateIDName;

struct ScriptCommand {
  enum class Kind {
    Press,
    Release,
    Tap,
    Axis,
    Focus,
    Click,
    WaitSeconds,
    WaitFrames,
    WaitUntilScreen,
    WaitUntilEvent,
    ExpectScreen,
    ExpectText,
    ExpectPref,
    WallClock,
    Quit
  };
  Kind kind = Kind::Quit;
  int line = 0;
  std::string source;  // the line as messages show it (trimmed, escaped, cut)
  std::string arg;     // control path, object name, event type, text or key
  double seconds = 0;  // wait, or the time-out of wait-until
  int64_t frames = 0;
  float x = 0, y = 0;  // axis
  bool focus = true;
  game::StateID screen = game::StateID::NullStateID;
  std::vector<std::pair<std::string, std::string>> match;  // wait-until event key=value
  std::variant<int32_t, float, std::string> expected;      // expect pref
};

struct ScriptParseResult {
  std::vector<ScriptCommand> commands;
  std::string error;  // "script:<line>: <the line>: <what is wrong>"
  bool ok() const { return error.empty(); }
};

ScriptParseResult ParseScript(std::string_view text);

// A script's number: decimal, finite, no leading '+'.
std::optional<double> ParseScriptNumber(std::string_view text);

// Text as script messages show it: control characters and bytes that are
// not UTF-8 escaped, cut after `limit` shown bytes with the length noted.
std::string ShownScriptText(std::string_view text, std::size_t limit);

// Default time-out of wait-until, in seconds.
inline constexpr double kDefaultWaitTimeout = 10.0;

class ScriptRunner final : public platform::Trace {
public:
  enum class Status { Running, Finished, Failed };

  ScriptRunner(std::vector<ScriptCommand> commands, game::Game& game, InputRecorder* recorder = nullptr);
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  // Called between frames: runs commands until one has to wait for frames
  // to pass (Running), the script ends or quits (Finished) or a check fails
  // (Failed; failure() holds the message).
  Status BeforeFrame();
  Status status() const { return status_; }
  const std::string& failure() const { return failure_; }
  // The message for a run that ended (for `reason`) while the script still
  // had commands to run.
  std::string PendingFailure(std::string_view reason) const;

  // Trace listener: watches events for wait-until event.
  void Event(std::string_view type, const nlohmann::json& fields) override;
  bool Enabled() const override { return true; }

private:
  // True when the command is done; false when frames must pass first.
  bool Step(const ScriptCommand& c);
  void Click(const ScriptCommand& c);
  bool WaitUntilEvent(const ScriptCommand& c);  // true when the wait is over
  void ExpectText(const ScriptCommand& c);
  void Fail(const ScriptCommand& c, const std::string& expected, const std::string& found);
  bool Matches(const ScriptCommand& c, std::string_view type, const nlohmann::json& fields) const;
  void BeginWait(const ScriptCommand& c);
  void EndWait();

  std::vector<ScriptCommand> commands_;
  game::Game& game_;
  InputRecorder* recorder_;
  std::size_t next_ = 0;
  Status status_ = Status::Running;
  std::string failure_;

  // The wait in progress (for the current command), if any.
  bool waiting_ = false;
  double waitStart_ = 0;
  int64_t waitFrame_ = 0;

  // Events seen since the last wait ended (so a wait-until event also sees
  // what the commands just before it caused), and whether the current
  // wait-until event has matched.
  mutable std::mutex eventMutex_;
  bool buffering_ = true;
  std::deque<std::pair<std::string, nlohmann::json>> recent_;
  const ScriptCommand* eventWait_ = nullptr;
  bool eventMatched_ = false;
  std::string lastEventSeen_;
};

}  // namespace ir::app
