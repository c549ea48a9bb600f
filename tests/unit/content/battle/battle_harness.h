#pragma once
// The battle-only harness of the tests: a fresh Game (memory store, seed 1,
// shipped balance sheet) with a BattleStage, a trace recorder and a few
// helpers to run a battle of a castle headless the way the battle screen
// would.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "content/battle/battle_stage.h"
#include "game/battle/ai_handler.h"
#include "game/battle/input_handler.h"
#include "game/battle/sound_manager.h"
#include "unit/game/core/game_fixture.h"

namespace ir::content::testing {

// Keeps every trace event of the run.
class TraceRecorder final : public platform::Trace {
public:
  struct Entry {
    std::string type;
    nlohmann::json fields;
    double t, rt;
  };
  explicit TraceRecorder(engine::Engine& e) : engine_(e) {}
  void Event(std::string_view type, const nlohmann::json& fields) override {
    std::lock_guard lock(mutex_);
    entries.push_back({std::string(type), fields, engine_.time().time(), engine_.time().realtimeSinceStartup()});
  }
  bool Enabled() const override { return true; }
  std::vector<Entry> Of(std::string_view type) const {
    std::vector<Entry> out;
    for (const auto& e : entries)
      if (e.type == type) out.push_back(e);
    return out;
  }
  size_t Count(std::string_view type) const { return Of(type).size(); }
  std::vector<Entry> entries;

private:
  engine::Engine& engine_;
  std::mutex mutex_;
};

struct BattleHarness {
  game::testing::TestGame test;
  game::Game& game = *test.game;
  TraceRecorder trace{game.engine()};
  BattleStage stage{game};

  BattleHarness() {
    EXPECT_EQ(stage.error(), "");
    game.trace().AddListener(&trace);
  }
  ~BattleHarness() { game.trace().RemoveListener(&trace); }

  game::AIHandler& ai() { return stage.director(); }
  game::InputHandler& input() { return stage.input(); }
  game::Global& global() { return game.global(); }
  engine::Engine& engine() { return game.engine(); }
  double Now() const { return test.game->engine().time().time(); }

  // A fresh run of the castle, played until its attacks may start.
  void StartRun(int castle) {
    stage.Load(castle);
    ASSERT_TRUE(stage.RunUntil([this] { return game.aiHandlerStatics().isGameStart; }, 10)) << "the run never started";
  }
  bool RunUntil(const std::function<bool()>& done, double seconds) { return stage.RunUntil(done, seconds); }
  void RunSeconds(double seconds) {
    double end = engine().time().realtimeSinceStartup() + seconds - 1e-6;
    stage.RunUntil([&] { return engine().time().realtimeSinceStartup() >= end; }, seconds + 1);
  }
  // The attacker's wind-up has begun on screen (its animator is in a wind-up state).
  bool WindingUp() {
    for (engine::Animator* a : {ai().RT_Enemy_Animator, ai().LT_Enemy_Animator, ai().R_Chariot, ai().L_Chariot})
      if (a && a->currentStateName().find("WINDUP") != std::string::npos) return true;
    return false;
  }
  // Taps a control through the input feed (0 left, 1 right, 2 jump or shield).
  void Tap(int control) {
    static constexpr const char* kKeys[3] = {"<Keyboard>/leftArrow", "<Keyboard>/rightArrow", "<Keyboard>/space"};
    engine().inputFeed().Press(kKeys[control]);
    engine().inputFeed().Release(kKeys[control]);
  }
};

}  // namespace ir::content::testing
