/*
 * Holds the fallback difficulty columns as constants and hands them out by reference, so callers
 * copy a column to change it. All have 20 entries, and the same index means the same difficulty
 * step in each.
 */
#include "game/state/balance_tables.h"

namespace ir::game {
namespace {

const std::vector<float> kSpearSpeed{13, 13, 13, 13, 15, 15, 15, 18, 18, 22, 22, 25, 25, 28, 28, 32, 32, 35, 35, 40};
const std::vector<float> kBombSpeed{1,     1,    1,    1,    1.1f, 1.1f, 1.1f, 1.2f, 1.2f, 1.25f,
                                    1.25f, 1.3f, 1.3f, 1.4f, 1.4f, 1.5f, 1.5f, 1.6f, 1.6f, 1.75f};
const std::vector<float> kFireBallSpeed{6,    6, 6, 6,    6.5f, 6.5f, 6.5f, 7,  7,  7.5f,
                                        7.5f, 8, 8, 8.5f, 8.5f, 9,    9,    10, 10, 12};
// Parentheses matter: they make 20 entries of 1.0, while braces would make a list of two numbers.
const std::vector<float> kOnes(20, 1.0f);
const std::vector<float> kEnemyAnimSpeed{1.25f, 1.25f, 1.25f, 1.25f, 1.5f,  1.5f,  1.5f,  1.6f,  1.6f,  1.75f,
                                         1.75f, 1.75f, 1.75f, 1.75f, 1.75f, 1.75f, 1.75f, 1.75f, 1.75f, 1.75f};
// True exactly at the steps where the spear, bomb and fireball speeds rise: 4, 7, 9 and so on to
// 19. Change these columns together to keep that match.
const std::vector<bool> kSpeedUp{false, false, false, false, true,  false, false, true, false, true,
                                 false, true,  false, true,  false, true,  false, true, false, true};

}  // namespace

const std::vector<float>& BuiltInProgression::spear_speed_Array() { return kSpearSpeed; }
const std::vector<float>& BuiltInProgression::bombSpeedArray() { return kBombSpeed; }
const std::vector<float>& BuiltInProgression::fireBallSpeedArray() { return kFireBallSpeed; }
const std::vector<float>& BuiltInProgression::death_AnimSpeed_Array() { return kOnes; }
const std::vector<float>& BuiltInProgression::character_AnimSpeed_Array() { return kOnes; }
const std::vector<float>& BuiltInProgression::enemy_AnimSpeed_Array() { return kEnemyAnimSpeed; }
const std::vector<bool>& BuiltInProgression::wave_SpeedUp_Array() { return kSpeedUp; }

}  // namespace ir::game
