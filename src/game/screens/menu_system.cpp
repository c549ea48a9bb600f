/*
 * Switches between screens, fans the back press out to them and saves state at quit, all over one
 * shared list of screens. AddState must have filled that list before Start runs, because Start
 * opens the first screen through changeState, which ignores an id it can't find. changeState takes
 * the old screen through OnExit, updates the current screen here and in Global, and then runs the
 * new screen's OnEnter. Awake and OnDestroy pair up around the back listener and the menuSystem
 * slot in the screen root.
 */
#include "game/screens/menu_system.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/input_action.h"
#include "game/screens/death_menu_state.h"

namespace ir::game {

// Writes networkType on every path, so going offline replaces an earlier "wifi" with "nonetwork"
// instead of leaving a stale value.
bool MenuSystem::CheckInternetConnection(Global& global, const platform::Reachability& reachability) {
  switch (reachability.Current()) {
    case platform::NetworkReachability::ReachableViaCarrierDataNetwork: global.networkType = "mobiledata"; return true;
    case platform::NetworkReachability::ReachableViaLocalAreaNetwork: global.networkType = "wifi"; return true;
    case platform::NetworkReachability::NotReachable: break;
  }
  global.networkType = "nonetwork";
  return false;
}

void MenuSystem::Awake() {
  ScreenContext& ctx = root_->ctx;
  ctx.global.LoadFlurryFirstTimeEvents();
  ctx.engine.time().SetTargetFrameRate(30);
  if (!root_->menuSystem) root_->menuSystem = this;
  if (!ctx.global.ftueEventCalled[0]) {
    // Called for its write to networkType, which has to be current before the report below; the
    // returned bool is not needed.
    CheckInternetConnection(ctx.global, ctx.reachability);
    auto& p = ctx.analytics.params;
    ctx.analytics.flurry.ReportFtueStep(0, p.param5.DeviceName(), p.param6.SystemMemorySize(),
                                        p.param7.ScreenResolutionX(), p.param8.ScreenResolutionY(),
                                        p.param9.OSVersion(), p.param10.NetworkType());
  }
  if (backAction)
    backListener_ = backAction->AddPerformed([this](const engine::InputActionCallbackContext&) { DeliverBackPress(); });
}

void MenuSystem::Start() {
  ScreenContext& ctx = root_->ctx;
  ctx.engine.time().SetTimeScale(1);
  ctx.global.LoadGamePrefs();
  currentStateID = StateID::NullStateID;
  // The first screen in the list is treated as the one being left: its OnExit runs and its stateID
  // becomes the opened screen's backID, while the trace names NullStateID as the source.
  currentState = states.empty() ? nullptr : states.front();
  changeState(ctx.global.isGamePlayState ? StateID::InGameMenuState : StateID::LevelSelectionState, false);
}

void MenuSystem::OnDestroy() {
  if (backAction && backListener_) backAction->Remove(backListener_);
  backListener_ = 0;
  // Covers a scene torn down during a quit; quitSaved_ keeps the save from running twice,
  // whichever path comes first.
  if (root_->ctx.engine.quitRequested()) OnApplicationQuit();
  if (root_->menuSystem == this) root_->menuSystem = nullptr;
}

void MenuSystem::OnApplicationQuit() {
  if (quitSaved_) return;
  quitSaved_ = true;
  ScreenContext& ctx = root_->ctx;
  Global& g = ctx.global;
  platform::PreferenceBatch batch(g.prefs());
  if (currentStateID != StateID::InGameMenuState && currentStateID != StateID::PauseMenuState)
    g.isGamePlayState = false;
  if (!ctx.statics.sessionDurationAdded) {
    ctx.statics.sessionDurationAdded = true;
    g.set_SessionDurationForFlurry(g.SessionDurationForFlurry() +
                                   static_cast<float>(ctx.engine.time().realtimeSinceStartup()));
  }
  g.SaveGamePrefs();
}

void MenuSystem::OnApplicationFocus(bool hasFocus) {
  // The platform's focus changes reach the results screen's handler, which
  // passes them to the battle screen; this object is always enabled.
  if (root_->deathMenu) root_->deathMenu->OnApplicationFocusChanged(hasFocus);
}

void MenuSystem::changeState(StateID id, bool fromback) {
  auto it = std::find_if(states.begin(), states.end(), [id](MenuState* s) { return s && s->stateID == id; });
  if (it == states.end()) return;
  MenuState* target = *it;
  MenuState* leaving = currentState;
  const StateID from = currentStateID;
  if (leaving) leaving->OnExit();
  // Going back keeps the target's own backID. If the map opens the missions screen, missions gets
  // the map as backID; returning with fromback true does not make the map point back at missions.
  if (!fromback) target->backID = leaving ? leaving->stateID : StateID::NullStateID;
  currentState = target;
  currentStateID = id;
  root_->ctx.global.currentStateID = id;
  if (root_->ctx.trace.Enabled())
    root_->ctx.trace.Event("screen", {{"from", StateIDName(from)}, {"to", StateIDName(id)}});
  target->OnEnter();
  // A screen change is a commit point of the statistics the store holds.
  root_->ctx.global.prefs().CommitHeld();
}

// The first screen added becomes current without its OnEnter being called; entering is left to
// Start. A null or a repeated stateID is logged and refused.
void MenuSystem::AddState(MenuState* s) {
  platform::Logger& log = root_->ctx.log;
  if (!s) {
    log.Error("FSM ERROR: Null reference is not allowed");
    return;
  }
  if (states.empty()) {
    states.push_back(s);
    currentState = s;
    currentStateID = s->stateID;
    return;
  }
  for (MenuState* existing : states) {
    if (existing && existing->stateID == s->stateID) {
      log.Error(std::string("FSM ERROR: Impossible to add state ") + StateIDName(s->stateID) +
                " because state has already been added");
      return;
    }
  }
  states.push_back(s);
}

void MenuSystem::DeleteState(StateID id) {
  platform::Logger& log = root_->ctx.log;
  if (id == StateID::NullStateID) {
    log.Error("FSM ERROR: NullStateID is not allowed for a real state");
    return;
  }
  auto it = std::find_if(states.begin(), states.end(), [id](MenuState* s) { return s && s->stateID == id; });
  if (it == states.end()) {
    log.Error(std::string("FSM ERROR: Impossible to delete state ") + StateIDName(id) +
              ". It was not on the list of states");
    return;
  }
  states.erase(it);
}

// Reaches the current screen alone, through OnBack, whereas DeliverBackPress goes through the list
// and calls OnBackButtonUsed.
void MenuSystem::onBackClicked() {
  if (currentState) currentState->OnBack();
}

void MenuSystem::DeliverBackPress() {
  // A handler may change screens; every screen hears this one press as it
  // stood when the press arrived, so a screen entered by the press does not
  // act on it too (one press closes at most one thing).
  std::vector<MenuState*> receivers = states;
  std::vector<bool> wasActive;
  wasActive.reserve(receivers.size());
  for (MenuState* s : receivers) wasActive.push_back(s && s->IsStateActive());
  for (size_t i = 0; i < receivers.size(); ++i) {
    MenuState* s = receivers[i];
    if (!s) continue;
    // Two tests are needed: the first stops a screen opened by this press from handling it as
    // well, the second skips a screen that an earlier handler in the list has just closed.
    if (!wasActive[i] || !s->IsStateActive())
      s->LogInactiveBack();
    else
      s->OnBackButtonUsed();
  }
}

}  // namespace ir::game
