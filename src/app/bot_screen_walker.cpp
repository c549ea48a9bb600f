/*
 * Each update first restarts the timer when the screen has changed, then makes one successful
 * click at most. Buttons are looked up by name in the active scene, so one that is absent, hidden
 * or disabled just means another try on a later frame. Only a click the button accepts starts the
 * pause before the next one.
 */
#include "app/bot_screen_walker.h"

#include <fmt/format.h>

#include "app/input_recorder.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "game/core/game.h"

namespace ir::app {

BotScreenWalker::BotScreenWalker(game::Game& game, InputRecorder* recorder, int castle)
    : game_(game), recorder_(recorder), castleButton_(fmt::format("Castle{}", castle)) {}

bool BotScreenWalker::TryClick(std::string_view name) {
  engine::Scene* scene = game_.engine().activeScene();
  engine::GameObject* object = scene ? scene->Find(name) : nullptr;
  if (!object || !object->activeInHierarchy()) return false;
  engine::Button* button = object->GetComponent<engine::Button>();
  if (!button || !button->IsInteractable()) return false;
  if (recorder_) recorder_->Click(name, game_.engine().time().frameCount());
  if (!button->Click()) return false;
  ++clicks_;
  if (game_.trace().Enabled()) game_.trace().Event("bot_click", {{"button", std::string(name)}});
  return true;
}

void BotScreenWalker::Update() {
  const double now = game_.engine().time().realtimeSinceStartup();
  const game::StateID screen = game_.global().currentStateID;
  if (screen != screen_) {
    screen_ = screen;
    since_ = now;
  }
  // lastClick_ starts far in the past, so the first click is not held up. After a click at 10.0
  // and a new screen at 10.5, the ad button is tried from 12.0, the screen's own from 12.5.
  if (now - lastClick_ < kSettleSeconds) return;
  // A full-screen ad is closed as soon as its close button is up.
  if (TryClick("AdCloseButton")) {
    lastClick_ = now;
    return;
  }
  if (now - since_ < kSettleSeconds) return;
  bool clicked = false;
  // The offer of a revive is declined.
  if (screen == game::StateID::WatchVideoState) {
    clicked = TryClick("ReviveCloseButton");
  } else if (screen == game::StateID::LevelSelectionState) {
    clicked = TryClick(castleButton_);
  } else if (screen == game::StateID::DeathMenuState) {
    for (std::string_view name : kResultsButtons) {
      if (TryClick(name)) {
        clicked = true;
        break;
      }
    }
  }
  if (clicked) lastClick_ = now;
}

}  // namespace ir::app
