#pragma once
// The battle's texts: the wave-end banner pairs (`wave_end_text_Array_1` headlines and
// `wave_end_text_Array_2` sub-lines) and the death messages (`Death_Msgs`).

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace ir::content {

// Wave-end pairs: ids 0..32 belong to Spear Fear, 33..65 to Cannon Kaboom, 66..99 to Dragon Burp
// (the director takes n/3 ids per castle from 0, 33 and 66, and one more for the last castle).
inline constexpr std::size_t kWaveEndTextCount = 100;
inline constexpr std::size_t kWaveEndFirstId[3] = {0, 33, 66};

// Banner layout: a headline of at most 18 characters in capitals over a sub-line of at most 40;
// a death message fits the results screen's label in at most 48.
inline constexpr std::size_t kWaveEndHeadlineMax = 18;
inline constexpr std::size_t kWaveEndSubLineMax = 40;
inline constexpr std::size_t kDeathMsgMax = 48;

// `wave_end_text_Array_1`: the headline of each pair.
const std::array<std::string_view, kWaveEndTextCount>& WaveEndHeadlines();
// `wave_end_text_Array_2`: the sub-line of each pair, same ids.
const std::array<std::string_view, kWaveEndTextCount>& WaveEndSubLines();
// `Death_Msgs`: the run-end messages. The director picks one uniformly whatever killed the hero,
// so each one suits every death (spear, arrow, bomb or fireball).
std::span<const std::string_view> DeathMsgs();

}  // namespace ir::content
