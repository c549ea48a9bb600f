#include "app/trace_hooks.h"

#include <array>
#include <chrono>
#include <variant>

#include "engine/audio.h"
#include "engine/game_object.h"
#include "engine/scene.h"

namespace ir::app {
namespace {

bool DigitsOnly(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

class TraceAnalyticsSink : public game::AnalyticsSink {
public:
  explicit TraceAnalyticsSink(platform::Trace& trace) : trace_(trace) {}
  void Record(std::string_view event, const game::AnalyticsParams& params) override {
    if (!trace_.Enabled()) return;
    nlohmann::json p = nlohmann::json::object();
    for (const auto& [key, value] : params) p[key] = value;
    trace_.Event("analytics", {{"event", std::string(event)}, {"params", std::move(p)}});
  }

private:
  platform::Trace& trace_;
};

class TraceLogSink : public platform::LogSink {
public:
  explicit TraceLogSink(platform::Trace& trace) : trace_(trace) {}
  void Write(platform::LogLevel level, std::string_view line) override {
    trace_.Event("log", {{"level", std::string(platform::LogLevelName(level))}, {"line", std::string(line)}});
  }

private:
  platform::Trace& trace_;
};

using PreferenceWrite = std::variant<std::monostate, int32_t, float, std::string>;

struct PrefEventFields {
  nlohmann::json fields = nlohmann::json(nlohmann::json::value_t::object);
  bool busy = false;  // an event is being handed out with these fields
};

// Assigns a text to a member, reusing the text it holds.
void SetText(nlohmann::json& member, std::string_view text) {
  if (member.is_string())
    member.get_ref<std::string&>().assign(text);
  else
    member = text;
}

// The fields of a "pref" event, written into `f` (which may hold another
// event's): "key", "op" and for a set "kind" and either the value or
// "sealed".
void FillPrefEvent(nlohmann::json& f, std::string_view key, const PreferenceWrite& value) {
  SetText(f["key"], key);
  if (std::holds_alternative<std::monostate>(value)) {
    SetText(f["op"], "delete");
    f.erase("kind");
    f.erase("sealed");
    f.erase("value");
    return;
  }
  SetText(f["op"], "set");
  SetText(f["kind"], std::holds_alternative<int32_t>(value) ? "int"
                     : std::holds_alternative<float>(value) ? "float"
                                                            : "text");
  if (IsProtectedPreferenceKey(key)) {
    f["sealed"] = true;
    f.erase("value");
    return;
  }
  f.erase("sealed");
  std::visit(
      [&f](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::string>)
          SetText(f["value"], v);
        else if constexpr (!std::is_same_v<V, std::monostate>)
          f["value"] = v;
      },
      value);
}

}  // namespace

bool IsProtectedPreferenceKey(std::string_view key) {
  if (key.size() > 2 && key.ends_with("_E")) return true;
  constexpr std::array<std::string_view, 7> exact = {
      "isAdFree",        "isPurchasedLevel2",      "isPurchasedLevel3",       "currentScore",
      "isGamePlayState", "RespawnFromDeathAnimId", "__FirebaseMessagingToken"};
  for (auto e : exact)
    if (key == e) return true;
  // base + index in decimal digits (the bare "highestScore" is an old release's key)
  constexpr std::array<std::string_view, 6> indexed = {"bestScoreApp42",
                                                       "highestScore",
                                                       "UnlockedLevels",
                                                       "spearFearMissionCompleted",
                                                       "cannonKaboomMissionCompleted",
                                                       "dragonBurpMissionCompleted"};
  for (auto base : indexed)
    if (key.starts_with(base) && DigitsOnly(key.substr(base.size()))) return true;
  return false;
}

TraceHooks::TraceHooks(game::Game& game, bool traceLog) : game_(game) {
  game::TraceHub& trace = game.trace();

  // One fields object for every pref event, its members overwritten in
  // place (a write comes every second or so in play: building the object
  // anew allocated each member). A listener that writes a preference while
  // it handles one gets an object of its own.
  game.prefs().SetWriteObserver(
      [&trace, scratch = std::make_shared<PrefEventFields>()](std::string_view key, const PreferenceWrite& value) {
        if (!trace.Enabled()) return;
        if (scratch->busy) {
          nlohmann::json fields(nlohmann::json::value_t::object);
          FillPrefEvent(fields, key, value);
          trace.Event("pref", fields);
          return;
        }
        scratch->busy = true;
        struct Release {
          PrefEventFields& s;
          ~Release() { s.busy = false; }
        } release{*scratch};
        FillPrefEvent(scratch->fields, key, value);
        trace.Event("pref", scratch->fields);
      });

  analytics_ = std::make_shared<TraceAnalyticsSink>(trace);
  game.analytics().sinks.Add(analytics_);

  // The scene manager keeps its callbacks for its lifetime; the hub outlives it.
  engine::SceneManager& scenes = game.engine().sceneManager();
  scenes.sceneLoaded.push_back([&trace, &scenes](engine::Scene& scene) {
    if (trace.Enabled()) trace.Event("scene", {{"name", scene.name()}, {"loads", scenes.loadCount()}});
  });
  scenes.loadRequested.push_back([&trace](std::string_view name) {
    if (trace.Enabled()) trace.Event("scene_load", {{"name", std::string(name)}});
  });

  for (const auto& map : game.inputController().asset().actionMaps()) {
    for (const auto& action : map->actions()) {
      engine::InputAction* a = action.get();
      int id = a->AddPerformed([&trace, a](const engine::InputActionCallbackContext& ctx) {
        if (!trace.Enabled()) return;
        nlohmann::json fields(nlohmann::json::value_t::object);
        fields["action"] = a->path();
        fields["control"] = ctx.control;
        nlohmann::json& value = fields["value"];
        value.push_back(ctx.value.x);
        value.push_back(ctx.value.y);
        trace.Event("input", fields);
      });
      inputListeners_.emplace_back(a, id);
    }
  }

  // Every clip the engine starts, whoever plays it (the battle's cues, the
  // screens' clicks, music).
  auto& onPlay = game.engine().audio().onPlay;
  soundListener_ = onPlay.size();
  hasSoundListener_ = true;
  onPlay.push_back([&trace](const engine::AudioSource& source, const engine::AudioClip& clip) {
    if (!trace.Enabled()) return;
    // Field by field: a braced list builds and copies a pair array per field.
    nlohmann::json fields(nlohmann::json::value_t::object);
    fields["name"] = clip.name;
    fields["source"] = source.gameObject().name();
    trace.Event("sound", fields);
  });

  if (traceLog) {
    log_ = std::make_shared<TraceLogSink>(trace);
    // What was logged while the game was made (a store moved aside) comes
    // first, so a script can wait for it too.
    for (const game::Game::StartupLine& line : game.startupLog()) log_->Write(line.level, line.line);
    game.log().AddSink(log_);
  }
}

std::vector<engine::InputEvent> PeekQueuedInputs(engine::InputFeed& feed) {
  std::vector<engine::InputEvent> events = feed.Take();
  for (const engine::InputEvent& e : events) {
    switch (e.kind) {
      case engine::InputEvent::Kind::Press: feed.Press(e.path); break;
      case engine::InputEvent::Kind::Release: feed.Release(e.path); break;
      case engine::InputEvent::Kind::Axis2D: feed.SetAxis2D(e.path, e.value.x, e.value.y); break;
      case engine::InputEvent::Kind::Focus: feed.Focus(e.focus); break;
    }
  }
  return events;
}

void TraceHooks::NoteQueuedInputs(engine::InputFeed& feed) {
  queuedInputs_.clear();
  if (!game_.trace().Enabled() || feed.empty()) return;
  queuedInputs_ = PeekQueuedInputs(feed);
}

void TraceHooks::ReportAppliedInputs() {
  game::TraceHub& trace = game_.trace();
  for (const engine::InputEvent& e : queuedInputs_) {
    if (e.kind == engine::InputEvent::Kind::Focus) continue;
    const char* phase = e.kind == engine::InputEvent::Kind::Press     ? "press"
                        : e.kind == engine::InputEvent::Kind::Release ? "release"
                                                                      : "axis";
    nlohmann::json fields(nlohmann::json::value_t::object);
    fields["control"] = e.path;
    fields["phase"] = phase;
    if (e.kind == engine::InputEvent::Kind::Axis2D) fields["value"] = {e.value.x, e.value.y};
    trace.Event("input", fields);
  }
  queuedInputs_.clear();
}

TraceHooks::~TraceHooks() {
  if (hasSoundListener_) {
    auto& onPlay = game_.engine().audio().onPlay;
    if (soundListener_ < onPlay.size()) onPlay[soundListener_] = nullptr;
  }
  if (log_) game_.log().RemoveSink(log_);
  for (auto [action, id] : inputListeners_) action->Remove(id);
  game_.analytics().sinks.Remove(analytics_);
  game_.prefs().SetWriteObserver(nullptr);
}

void TraceHooks::FrameSummary(game::Game& game) {
  game::TraceHub& trace = game.trace();
  if (!trace.Enabled()) return;
  const engine::Time& time = game.engine().time();
  engine::Scene* scene = game.engine().activeScene();
  trace.Event("frame", {{"dt", time.unscaledDeltaTime()},
                        {"timeScale", time.timeScale()},
                        {"scene", scene ? scene->name() : std::string()},
                        {"objects", scene ? scene->objectCount() : 0}});
}

void TraceHooks::Presented(game::Game& game) {
  game::TraceHub& trace = game.trace();
  if (!trace.Enabled()) return;
  // The system clock itself, not the game's wall clock (which a test may set).
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  trace.Event("present", {{"wall", std::chrono::duration<double>(since).count()}});
}

}  // namespace ir::app
