#pragma once
// A battle with nothing around it: the world of one castle, its controllers
// and a BattleDriver standing in for the battle screen, in a scene of its own
// ("BattleStage") inside a running Game. The tests' harness, the benchmark
// and the screenshot tool play battles through it; the real game builds the
// same world into its main scene instead.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/battle/battle_world.h"
#include "game/battle/battle_context.h"
#include "game/battle/battle_seams.h"

namespace ir::game {
class Game;
class BattleDriver;
}  // namespace ir::game

namespace ir::content {

struct BattleStageOptions {
  // Clear the three tutorial flags before the run (the bot and the
  // benchmark play the plain battle).
  bool skipTutorials = true;
  // Short silent stand-ins for the 33 clips (cues still play and are traced)
  // instead of no clips at all.
  bool placeholderClips = true;
};

class BattleStage {
public:
  static constexpr std::string_view kSceneName = "BattleStage";

  // Reads the shipped balance sheet into the game's tables (on failure
  // `error()` says why) and registers the stage's scene. `seams` (optional)
  // replaces the recording default; it must outlive the stage.
  explicit BattleStage(game::Game& game, game::BattleSeams* seams = nullptr, BattleStageOptions options = {});
  ~BattleStage();
  BattleStage(const BattleStage&) = delete;
  BattleStage& operator=(const BattleStage&) = delete;

  const std::string& error() const { return error_; }

  // Builds a fresh battle of the castle at once; the opening sequence starts
  // with the next frame and attacks come 1 s (plus the mission popup's wait)
  // later.
  void Load(int castle);
  // One frame, then every per-frame hook (the bot's Update, say).
  void Frame();
  // Frames until `done` holds or `seconds` of real time have passed; true if it held.
  bool RunUntil(const std::function<bool()>& done, double seconds);
  // Called after each Frame.
  std::vector<std::function<void()>> afterFrame;

  game::Game& game() { return game_; }
  game::BattleContext& context() { return context_; }
  game::BattleSeams& seams() { return *seams_; }
  const BattleWorld& world() const { return world_; }
  game::AIHandler& director() const { return *world_.aiHandler; }
  game::InputHandler& input() const { return *world_.inputHandler; }
  game::SoundManager& sound() const { return *world_.sound; }
  game::BattleDriver& driver() const { return *driver_; }

private:
  void Build(engine::Scene& scene);

  game::Game& game_;
  BattleStageOptions options_;
  std::unique_ptr<game::BattleSeams> ownSeams_;
  game::BattleSeams* seams_;
  game::BattleContext context_;
  BattleWorldOptions worldOptions_;
  BattleWorld world_;
  game::BattleDriver* driver_ = nullptr;
  std::string error_;
};

// 33 short silent clips standing in for the game's sounds (each 0.25 s, the
// first death sting 1.5 s, so the death loop follows it as in the game).
std::vector<std::shared_ptr<const engine::AudioClip>> PlaceholderClips();

}  // namespace ir::content
