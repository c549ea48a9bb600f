#pragma once
// The battle's timing, in seconds of clip time at animator speed 1: how long
// each attacker winds up before its throw frame, how long a bomb's arc takes,
// and how long the hero's answers hold. Together with the balance sheet's
// speeds these make the fairness windows written down in docs/battle.md.
namespace ir::content::timing {

// Wind-ups of the spearmen, the chariots and the cannoneers.
inline constexpr float kWindupLength = 0.75f;
inline constexpr float kThrowFrame = 0.70f;
// The bomb's arc from the cannoneer's hands to the hero ("BombAway").
inline constexpr float kBombFlight = 1.30f;

// Blocks: the shield is raised from the first frame until kBlockShieldDown.
inline constexpr float kBlockLength = 0.80f;
inline constexpr float kBlockShieldDown = 0.62f;
inline constexpr float kBlockFlag = 0.78f;

// Jump: up by kJumpHeight world units within kJumpUp, held until kJumpHold,
// landed at kJumpLand.
inline constexpr float kJumpLength = 0.90f;
inline constexpr float kJumpUp = 0.10f;
inline constexpr float kJumpHold = 0.62f;
inline constexpr float kJumpLand = 0.78f;
inline constexpr float kJumpFlag = 0.86f;
inline constexpr float kJumpHeight = 1.0f;

// Overhead shield.
inline constexpr float kShieldUpLength = 0.90f;
inline constexpr float kShieldUpDown = 0.75f;
inline constexpr float kShieldUpFlag = 0.86f;

}  // namespace ir::content::timing
