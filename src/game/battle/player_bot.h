#pragma once
#include <array>
#include <cstdint>
#include <utility>

#include "engine/math.h"
#include "platform/random_source.h"

namespace ir::engine {
class Engine;
class Scene;
class SpriteRenderer;
}  // namespace ir::engine

namespace ir::game {

class AIHandler;

// How the bot plays: the delay between what it sees and its key press, and
// the share of attacks it answers with a wrong control.
struct PlayerBotSettings {
  int reactionMs = 0;
  float errorRate = 0;
};

// A bot that plays the battle as a player would. It looks only at what is on
// screen - which attacker is winding up, where each projectile is and which
// way it moves, whether the tutorial hand is showing - and answers through
// the engine's input feed with the keys a player presses (left and right
// arrows to block, space to jump or raise the shield), so its presses take
// exactly the path of the keyboard's. It sees a frame when it has been drawn
// and acts on it `reactionMs` later; each incoming projectile gets one press,
// aimed a little before the projectile arrives (when the reaction time leaves
// room for that, otherwise as soon as it can). With probability `errorRate`
// that press is one of the two wrong controls. While a tutorial holds the
// battle, a press that did not resume it (a wrong control, or one that came
// while the hero's input was still blocked) is followed by another one, as a
// player would press again. Its own random generator is seeded from the run's
// seed and never draws from the game's random source, so a run replayed
// without the bot (its presses from a recording) sees the same draws.
//
// Call Update() once per frame after Engine::Frame. It finds the battle's
// director in the active scene by itself, again after every scene load, and
// does nothing while there is none.
class PlayerBot {
public:
  PlayerBot(engine::Engine& engine, uint64_t seed, PlayerBotSettings settings = {});

  void Update();

  const PlayerBotSettings& settings() const { return settings_; }
  // Presses made, and how many of them were chosen wrong on purpose.
  int presses() const { return presses_; }
  int mistakes() const { return mistakes_; }

  // Key paths of the three controls (0 block left, 1 block right, 2 jump or shield).
  static constexpr std::array<const char*, 3> kKeys{"<Keyboard>/leftArrow", "<Keyboard>/rightArrow",
                                                    "<Keyboard>/space"};

private:
  struct Sighting {
    engine::Vector2 position;
    float distance = 0;
    bool seen = false;
  };
  void FindDirector();
  void Forget();
  // The projectile that will reach the hero first: its kind (-1 for none)
  // and the seconds until then. Updates what the bot saw this frame.
  std::pair<int, double> WatchProjectiles(const AIHandler& ai, double now);
  // Chooses the control for the attack under way and when to press it.
  void Decide(const AIHandler& ai, double now, int soonestKind, double soonest);
  // The answer to an attack kind: 0 left, 1 right, 2 jump or shield.
  static int ControlFor(int kind);
  // Seconds before the contact at which the bot aims its press.
  static float LeadFor(int kind);
  // Distance from the hero's middle at which the projectile meets the answer.
  static float ContactRadiusFor(int kind);

  engine::Engine& engine_;
  platform::RandomSource random_;
  PlayerBotSettings settings_;
  AIHandler* director_ = nullptr;
  int sceneLoads_ = -1;
  // The projectiles' renderers, looked up once per scene.
  std::array<engine::SpriteRenderer*, 7> renderers_{};
  std::array<Sighting, 7> last_{};
  double lastSeen_ = 0;
  // The attack being answered: its kind, whether its press is decided, when
  // that press is due and which control it is.
  int episodeKind_ = -1;
  bool decided_ = false;
  double pressAt_ = 0;
  int pressControl_ = -1;
  int presses_ = 0, mistakes_ = 0;
  // The tutorial freeze seen in the last update, and whether a press has
  // been made since it began, and when the last press was made.
  bool wasFrozen_ = false;
  bool pressedInFreeze_ = false;
  double lastPressAt_ = 0;
};

}  // namespace ir::game
