#pragma once
// Identity of every screen of the game scene. The main menu has no member of
// its own and keeps NullStateID. Kept here, beside Global, because the game
// state remembers the current screen.
#include <cstdint>
#include <optional>
#include <string_view>

namespace ir::game {

enum class StateID : int32_t {
  NullStateID = 0,
  DeathMenuState = 1,
  PauseMenuState = 2,
  StoreMenuState = 3,
  InGameMenuState = 4,
  WatchVideoState = 5,
  LevelSelectionState = 6,
  MissionMenuState = 7,
};

// The enumerator's name ("LevelSelectionState"); "Unknown" for other values.
const char* StateIDName(StateID id);
// The id of an enumerator's name; nothing for any other text.
std::optional<StateID> ParseStateID(std::string_view name);

}  // namespace ir::game
