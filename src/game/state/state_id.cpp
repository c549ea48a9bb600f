/*
 * Converts screen ids to their names and back through one shared table, so both directions use the
 * same spelling. Each lookup is a linear scan with exact, case-sensitive comparison.
 */
#include "game/state/state_id.h"

#include <array>
#include <utility>

namespace ir::game {

namespace {
// A new enumerator needs a row here too, or it prints as "Unknown" and its name does not parse.
constexpr std::array<std::pair<StateID, const char*>, 8> kNames{{
    {StateID::NullStateID, "NullStateID"},
    {StateID::DeathMenuState, "DeathMenuState"},
    {StateID::PauseMenuState, "PauseMenuState"},
    {StateID::StoreMenuState, "StoreMenuState"},
    {StateID::InGameMenuState, "InGameMenuState"},
    {StateID::WatchVideoState, "WatchVideoState"},
    {StateID::LevelSelectionState, "LevelSelectionState"},
    {StateID::MissionMenuState, "MissionMenuState"},
}};
}  // namespace

const char* StateIDName(StateID id) {
  for (auto [value, name] : kNames)
    if (value == id) return name;
  return "Unknown";
}

std::optional<StateID> ParseStateID(std::string_view name) {
  for (auto [value, n] : kNames)
    if (n == name) return value;
  return std::nullopt;
}

}  // namespace ir::game
