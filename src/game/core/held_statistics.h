#pragma once
// The stored values the preference store may hold in memory until the next
// commit point (a wave's end, a screen change, a run's end, the focus lost,
// the quit): statistics that change many times a minute - the play clock's
// two seconds counters, the lifetime and mission kill and dodge counters -
// and gate nothing. A kill of the process loses at most what changed since
// the last commit point. Unlocks, purchases, best scores, the tutorials'
// flags, the missions' state and everything written in a batch are not here:
// they reach the file when they change (docs/reliability.md).
#include <array>
#include <string_view>

namespace ir::game {

inline constexpr std::array<std::string_view, 21> kHeldStatistics = {
    "SessionDuration",
    "GameDurationForRatingPitch",
    "TotalGameplayTimeAllCastel",
    "totalScoreCounter",
    "deflectCounter",
    "bombDeflectCounter",
    "fireballDeflectCounter",
    "jumpOverCounter",
    "TotalAll",
    "DodgeCounterTotal",
    "TotalArrowDodgeAllCastel",
    "TotalKillsAllCastel",
    "TotalSpearFearCastleKills",
    "TotalCannonKaboomCastelKills",
    "TotalDragonBurpCastelKills",
    "TotalSpearMenKillsAllCastel",
    "TotalCannoneerKillsAllCastel",
    "TotalDragonKillsAllCastel",
    "TotalSpearMan",
    "TotalCannonier",
    "TotalDragon",
};

}  // namespace ir::game
