#pragma once
// The screen side of --bot: the player bot plays battles, and this walker
// keeps a bot session going between them, as an attract mode does - on the
// castle map it picks a castle, on the results screen it takes the offered
// popup's button or the retry, each after the screen has been up a moment
// (so the screen's own opening finishes and a watcher can read it). Clicks
// go through the buttons' own handlers, as a script's `click` does, and are
// written to a --record file the same way, so a bot session replays.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/state/state_id.h"

namespace ir::game {
class Game;
}  // namespace ir::game

namespace ir::app {

class InputRecorder;

class BotScreenWalker {
public:
  // Seconds of real time a screen is up before the walker acts, and between
  // two of its clicks.
  static constexpr double kSettleSeconds = 2.0;

  BotScreenWalker(game::Game& game, InputRecorder* recorder, int castle = 0);

  // After each frame.
  void Update();

  int clicks() const { return clicks_; }

  // The buttons the walker presses on the results screen, first match wins:
  // the announcements' continue buttons, then the retry.
  static constexpr std::array<std::string_view, 3> kResultsButtons{"LevelUnlockContinue", "CollectibleButton",
                                                                   "ResultsRetryButton"};

private:
  // Clicks the named button if it is shown and interactable.
  bool TryClick(std::string_view name);

  game::Game& game_;
  InputRecorder* recorder_;
  std::string castleButton_;
  game::StateID screen_ = game::StateID::NullStateID;
  double since_ = 0;
  double lastClick_ = -1e9;
  int clicks_ = 0;
};

}  // namespace ir::app
