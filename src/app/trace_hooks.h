#pragma once
// Connects what the game already reports to its trace: preference writes
// ("pref"; sealed and secret keys say only that they changed), analytics
// events ("analytics"), scene loads ("scene"), performed input actions of the
// game's input asset ("input") and, on request, log lines ("log"). Later
// subsystems report their own events through game.trace() directly.
// Everything is undone when the hooks are destroyed (before the game).
#include <memory>
#include <string_view>
#include <vector>

#include "game/analytics/analytics_sink.h"
#include "game/core/game.h"
#include "platform/log.h"

namespace ir::app {

// Keys whose stored values are sealed or secret: the trace writes only that
// they changed. The sealed and secure-int companions ("<key>_E"), Global's
// sealed values, the mission flags and the messaging token. Global keeps no
// list of its own, so the list lives here and grows with the key tables.
bool IsProtectedPreferenceKey(std::string_view key);

class TraceHooks {
public:
  TraceHooks(game::Game& game, bool traceLog);
  ~TraceHooks();
  TraceHooks(const TraceHooks&) = delete;
  TraceHooks& operator=(const TraceHooks&) = delete;

  // The "frame" summary, written after each frame with --trace-frames.
  static void FrameSummary(game::Game& game);
  // "present", written after each frame the window presented, with
  // --trace-frames: the Unix time it was handed to the display, so a tool
  // outside can time the start-up from the process's launch.
  static void Presented(game::Game& game);

  // The device side of "input": the events queued for the next frame (from
  // the window's devices, a script or the bot) are noted before the frame
  // (and left queued, unchanged) and reported after it, so each line carries
  // the number of the frame that applied it. Focus changes are not inputs.
  void NoteQueuedInputs(engine::InputFeed& feed);
  void ReportAppliedInputs();

private:
  game::Game& game_;
  std::shared_ptr<game::AnalyticsSink> analytics_;
  std::shared_ptr<platform::LogSink> log_;
  std::vector<std::pair<engine::InputAction*, int>> inputListeners_;
  std::vector<engine::InputEvent> queuedInputs_;
  std::size_t soundListener_ = 0;
  bool hasSoundListener_ = false;
};

// Takes the events queued in `feed` and queues them again unchanged, in
// order; returns them.
std::vector<engine::InputEvent> PeekQueuedInputs(engine::InputFeed& feed);

}  // namespace ir::app
