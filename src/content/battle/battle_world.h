#pragma once
// The battle world of one castle as a player sees and hears it: the sky, the
// hero's tower, the siege towers with the spearmen (cannoneers in the second
// and third castle), the two crossbow chariots, the hero with his helmet and
// shields, every projectile named, tagged and sized for the wave director,
// the trigger areas, effects, scorch marks and the in-game buttons and texts
// on the 1280 x 720 canvas. BuildBattleWorld creates the objects and wires
// the battle's controllers (SoundManager, AIHandler, InputHandler) to them.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/input_action.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "game/battle/battle_context.h"
#include "platform/device_info.h"

namespace ir::game {
class AIHandler;
class InputHandler;
class SoundManager;
class FlurryClass;
struct AnalyticsLiveValues;
}  // namespace ir::game

namespace ir::content {

struct BattleWorldOptions {
  // The 33 clips of the sound list (may be empty: a silent battle).
  std::vector<std::shared_ptr<const engine::AudioClip>> clips;
  std::vector<std::string> waveEndHeadlines, waveEndSubLines, deathMsgs;
  // "MenuSystem/move" and "MenuSystem/jump" of the input asset (may be null).
  engine::InputAction* move = nullptr;
  engine::InputAction* jump = nullptr;
  // Where the dragon's and the tutorials' analytics records go (may be null:
  // not reported). The game passes &game.analytics().flurry.
  game::FlurryClass* flurry = nullptr;
  // Where the director publishes its wave counter for the reports; the game
  // passes &game.analytics().live.
  game::AnalyticsLiveValues* analyticsLive = nullptr;
  // The screen the battle is played on: its height in inches picks the
  // controls' layout (may be null: the world's own layout).
  const platform::DeviceInfo* device = nullptr;
};

struct BattleWorld {
  game::SoundManager* sound = nullptr;
  game::AIHandler* aiHandler = nullptr;
  game::InputHandler* inputHandler = nullptr;
  engine::Text* scoreLabel = nullptr;
  engine::Color fillColor;
};

// Builds the world of castle `context.global.levelId` into the scene.
BattleWorld BuildBattleWorld(engine::Scene& s, game::BattleContext& ctx, const BattleWorldOptions& options);

// Where things stand, in world units (for tests and the bot's documentation).
namespace layout {
inline constexpr float kHeroFeetY = -1.0f;
inline constexpr float kHeroScale = 0.4f;
inline constexpr engine::Vector2 kRightEnemy{8.8f, 3.47f};
inline constexpr engine::Vector2 kRightChariot{6.8f, 0.06f};
inline constexpr engine::Vector2 kRightBombLauncher{-1.15f, -2.6f};  // in the right enemy's axes
inline constexpr engine::Vector2 kLeftBombLauncher{-1.48f, -2.72f};  // in the (mirrored) left enemy's axes
inline constexpr engine::Vector2 kBombTarget{0.05f, 0.8f};           // world, the hero's face
// The reading band of the 1280 x 720 canvas (y up, 0 in the middle): from
// just under the hero's feet (the top of his tower, y -64) down to the tops
// of his controls (y -255). The wave banners, the countdown, the death
// message and the run's popups sit here; they never cover the hero or a
// projectile's path.
inline constexpr float kReadBandTop = -72;
inline constexpr float kReadBandBottom = -252;
}  // namespace layout

}  // namespace ir::content
