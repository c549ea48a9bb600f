#pragma once
// Test helpers shared by the battle's tests: a trace that keeps every event
// with its game and real time, and battle seams that remember each request.
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "game/battle/battle_seams.h"
#include "platform/trace.h"

namespace ir::game::testing {

class TraceRecorder final : public platform::Trace {
public:
  struct Entry {
    std::string type;
    nlohmann::json fields;
    double t = 0, rt = 0;
  };
  // `clock` gives (game time, real time) of each event.
  explicit TraceRecorder(std::function<std::pair<double, double>()> clock = {}) : clock_(std::move(clock)) {}
  void Event(std::string_view type, const nlohmann::json& fields) override {
    std::lock_guard lock(mutex_);
    auto [t, rt] = clock_ ? clock_() : std::pair<double, double>{0, 0};
    entries.push_back({std::string(type), fields, t, rt});
  }
  bool Enabled() const override { return true; }
  std::vector<Entry> Of(std::string_view type) const {
    std::vector<Entry> out;
    for (const auto& e : entries)
      if (e.type == type) out.push_back(e);
    return out;
  }
  size_t Count(std::string_view type) const { return Of(type).size(); }
  // "sound" events of one cue.
  size_t Sounds(std::string_view cue) const {
    size_t n = 0;
    for (const auto& e : entries) n += e.type == "sound" && e.fields.value("cue", "") == cue ? 1u : 0u;
    return n;
  }
  void Clear() { entries.clear(); }
  std::vector<Entry> entries;

private:
  std::function<std::pair<double, double>()> clock_;
  std::mutex mutex_;
};

// Seams that keep what the battle asked for (and still trace it).
class RecordingSeams : public BattleSeams {
public:
  using BattleSeams::BattleSeams;
  void ChangeState(StateID state) override {
    states.push_back(state);
    BattleSeams::ChangeState(state);
  }
  void ReportAchievement(std::string_view name) override {
    achievements.emplace_back(name);
    BattleSeams::ReportAchievement(name);
  }
  void CheckMission(int kind) override {
    missions.push_back(kind);
    BattleSeams::CheckMission(kind);
  }
  void ReportScreenShown(std::string_view current, std::string_view source) override {
    screensShown.emplace_back(std::string(current), std::string(source));
    BattleSeams::ReportScreenShown(current, source);
  }
  size_t AchievementCount(std::string_view name) const {
    size_t n = 0;
    for (const auto& a : achievements) n += a == name ? 1u : 0u;
    return n;
  }
  std::vector<StateID> states;
  std::vector<std::string> achievements;
  std::vector<int> missions;
  std::vector<std::pair<std::string, std::string>> screensShown;
};

}  // namespace ir::game::testing
