#pragma once
// The screen state machine of the main scene: it holds every screen (the
// main menu first), keeps exactly one current and is the only way to change
// screens (changeState). It also starts the scene on the battle screen or
// the castle map, hands the back action to every screen, and saves the game
// state when the application quits.
//
// Each change is reported as a "screen" trace event {"from", "to"} with the
// StateID member names.
#include <vector>

#include "engine/behaviour.h"
#include "game/screens/menu_state.h"
#include "game/screens/screen_context.h"

namespace ir::engine {
class InputAction;
}

namespace ir::game {

class MenuSystem : public engine::Behaviour {
public:
  explicit MenuSystem(ScreenRoot& root) : root_(&root) {}

  std::vector<MenuState*> states;
  StateID currentStateID = StateID::NullStateID;
  MenuState* currentState = nullptr;
  // The back action ("MenuSystem/backButton"); set by the scene builder.
  engine::InputAction* backAction = nullptr;

  void changeState(StateID id, bool fromback);
  void AddState(MenuState* s);
  void DeleteState(StateID id);
  void onBackClicked();
  // Hands a back press to every screen's back handler, in list order.
  void DeliverBackPress();
  // Global.networkType from the reachability: "mobiledata", "wifi" or "nonetwork".
  static bool CheckInternetConnection(Global& global, const platform::Reachability& reachability);

  StateID CurrentStateID() const { return currentStateID; }
  MenuState* CurrentState() const { return currentState; }

  // Saves the game state when the application quits (also run when the
  // scene goes while quitting). Quitting from any screen but the battle or
  // its pause screen stores isGamePlayState false first, so the next launch
  // opens the castle map, as a phone's focus loss at quit would; the play
  // time of the session is added once, unless the exit press did it.
  void OnApplicationQuit() override;

protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool hasFocus) override;

private:
  ScreenRoot* root_;
  int backListener_ = 0;
  bool quitSaved_ = false;
};

}  // namespace ir::game
