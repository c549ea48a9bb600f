#pragma once
// The battle's timing, in seconds of clip time at animator speed 1: how long
// each attacker winds up before its throw frame, how long a bomb's arc takes,
// and how long the hero's answers hold. Together with the balance sheet's
// speeds these make the fairness windows written down in docs/battle.md.
// The answers hold long enough that a press made while a tutorial has the
// projectile frozen (0.2 s after its release, at step 0) still works when the
// flight goes on.
namespace ir::content::timing {

// Wind-ups of the spearmen, the chariots and the cannoneers.
inline constexpr float kWindupLength = 0.75f;
inline constexpr float kThrowFrame = 0.70f;
// The bomb's arc from the cannoneer's hands to the hero ("BombAway").
inline constexpr float kBombFlight = 1.00f;

// Blocks: the shield is raised from the first frame until kBlockShieldDown.
inline constexpr float kBlockLength = 0.95f;
inline constexpr float kBlockShieldDown = 0.80f;
inline constexpr float kBlockFlag = 0.92f;

// Jump: up by kJumpHeight world units within kJumpUp, held until kJumpHold,
// landed at kJumpLand.
inline constexpr float kJumpLength = 1.10f;
inline constexpr float kJumpUp = 0.10f;
inline constexpr float kJumpHold = 0.85f;
inline constexpr float kJumpLand = 1.00f;
inline constexpr float kJumpFlag = 1.05f;
inline constexpr float kJumpHeight = 1.0f;

// Overhead shield.
inline constexpr float kShieldUpLength = 0.90f;
inline constexpr float kShieldUpDown = 0.75f;
inline constexpr float kShieldUpFlag = 0.86f;

}  // namespace ir::content::timing
