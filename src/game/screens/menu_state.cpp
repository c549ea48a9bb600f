/*
 * Holds what the menu screens share: the back-press exit, the no-internet notice, the sound
 * switch, null-tolerant UI helpers and the analytics shortcuts. Screens call these from their own
 * handlers, and the helpers reach the toasts, battle sounds, canvas groups and state machine
 * through the root. Delayed work goes through Invoke by name, so Awake has to have registered
 * those names first.
 */
#include "game/screens/menu_state.h"

#include <array>
#include <charconv>

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/text.h"
#include "game/screens/canvas_group_manager.h"
#include "game/screens/menu_system.h"
#include "game/screens/toast.h"

namespace ir::game {

// The switch has no default, so a compiler can warn about a cue added without a name; a value
// outside the enum falls through to "Unknown".
const char* ScreenCueName(ScreenCue cue) {
  switch (cue) {
    case ScreenCue::MENU_BG: return "MENU_BG";
    case ScreenCue::UI_BTN: return "UI_BTN";
    case ScreenCue::PLAY_BTN: return "PLAY_BTN";
    case ScreenCue::IN_GAME_BG: return "IN_GAME_BG";
    case ScreenCue::GAME_OVER_LOOP: return "GAME_OVER_LOOP";
    case ScreenCue::REVIVE: return "REVIVE";
    case ScreenCue::HIGH_SCORE: return "HIGH_SCORE";
    case ScreenCue::DISABLE_BTN: return "DISABLE_BTN";
  }
  return "Unknown";
}

// A screen starts disabled; a subclass that must run from the start enables itself in its own
// constructor.
MenuState::MenuState(ScreenRoot& root) : root_(&root) { SetEnabled(false); }

void MenuState::Awake() {
  RegisterMethod("resetExitValue", [this] { exitValue = 0; });
  RegisterMethod("DisableNoInternetPopup", [this] { DisableNoInternetPopup(); });
}

void MenuState::OnEnter() { isStateActive_ = true; }
void MenuState::OnExit() { isStateActive_ = false; }

void MenuState::OnBackButtonUsed() { IgnoreInactiveBack(); }

// True tells the caller to stop: the press reached a screen that isn't active and has been logged.
bool MenuState::IgnoreInactiveBack() {
  if (isStateActive_) return false;
  LogInactiveBack();
  return true;
}

void MenuState::LogInactiveBack() {
  ctx().log.Debug(fmt::format("{}: Back Button Received, but state is not active", ClassName()));
}

void MenuState::showToast(const std::string& msg) { root_->toasts().Show(msg); }

void MenuState::ExitDoublePress(bool castleMap) {
  if (exitValue <= 0) {
    exitValue = 1;
    Invoke("resetExitValue", 2.0f);
    showToast("Press Again to exit");
    if (castleMap) ctx().log.Debug("Back Button to exit game");
    return;
  }
  CancelInvoke("resetExitValue");
  ctx().analytics.flurry.SendFlurryData(FlurryRecord::GAME_EXIT_SESSION_DURATION);
  root_->toasts().Cancel();
  Global& g = ctx().global;
  // The flag lets the time since startup be added only once, even if this path runs again before
  // the process ends.
  if (!ctx().statics.sessionDurationAdded) {
    ctx().statics.sessionDurationAdded = true;
    g.set_SessionDurationForFlurry(g.SessionDurationForFlurry() +
                                   static_cast<float>(ctx().engine.time().realtimeSinceStartup()));
  }
  // Flushed after the duration update and before Quit, so preference changes made up to here are
  // written out.
  g.prefs().Flush();
  ctx().engine.Quit();
}

void MenuState::NoInternetNotice(const std::string& sourceScreen) {
  Global& g = ctx().global;
  // Set before the event is sent, because the event reports the source screen.
  g.sourceScreen = sourceScreen;
  ctx().analytics.flurry.SendEvent(EventName::Misc_Nointernet, ctx().analytics.params.param5.SourceScreen());
  Show(noInternetPopup_, true);
  Invoke("DisableNoInternetPopup", timeDelay);
}

void MenuState::GamesServiceButton(const std::string& sourceScreen) {
  Sound(ScreenCue::UI_BTN);
  IPlayServices& play = root().playServices();
  // A signed-in user never gets the connection check: a set CheckAuthentication flag is just
  // cleared, otherwise GPGLogin runs. Without a sign-in, GPGInit runs when online and the notice
  // shows when offline.
  if (play.LocalUserAuthenticated()) {
    if (play.CheckAuthentication())
      play.SetCheckAuthentication(false);
    else
      play.GPGLogin();
  } else if (Online()) {
    play.GPGInit();
  } else {
    NoInternetNotice(sourceScreen);
  }
}

void MenuState::DisableNoInternetPopup() {
  if (Shown(noInternetPopup_)) Show(noInternetPopup_, false);
}

// Brings the switch objects and the listener in line with the stored setting without changing it.
void MenuState::checkSound() {
  const bool on = ctx().global.sound();
  for (auto* o : soundSwitch.on) Show(o, on);
  for (auto* o : soundSwitch.off) Show(o, !on);
  ctx().engine.audio().SetListenerPause(!on);
}

// Flips the setting and returns the new one.
bool MenuState::ToggleSound() {
  Global& g = ctx().global;
  if (g.sound()) {
    for (auto* o : soundSwitch.off) Show(o, true);
    for (auto* o : soundSwitch.on) Show(o, false);
    g.set_sound(false);
    ctx().engine.audio().SetListenerPause(true);
    return false;
  }
  for (auto* o : soundSwitch.on) Show(o, true);
  for (auto* o : soundSwitch.off) Show(o, false);
  // The listener resumes and the setting is stored before the button cue, which would otherwise be
  // requested while sound is still off.
  ctx().engine.audio().SetListenerPause(false);
  g.set_sound(true);
  Sound(ScreenCue::UI_BTN);
  return true;
}

void MenuState::Show(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

// A null object counts as hidden.
bool MenuState::Shown(const engine::GameObject* object) { return object && object->activeSelf(); }

void MenuState::SetText(engine::Text* text, std::string value) {
  if (text) text->SetText(std::move(value));
}

void MenuState::SetNumber(engine::Text* text, int64_t value) {
  if (!text) return;
  std::array<char, 24> digits{};  // room for any 64-bit number and its sign
  const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  const std::string_view shown(digits.data(), static_cast<std::size_t>(end - digits.data()));
  // An unchanged number returns here, before a string is built or the text is touched.
  if (text->text() == shown) return;
  text->SetText(std::string(shown));
}

void MenuState::Sound(ScreenCue cue) {
  // Cues are played by the battle object; without one the request is dropped silently.
  if (root_->battle) root_->battle->PlaySoundState(cue);
}

bool MenuState::EnableUi(engine::GameObject* panel) {
  return root_->canvasGroupManager && root_->canvasGroupManager->EnableUi(panel);
}

bool MenuState::Online() const { return MenuSystem::CheckInternetConnection(ctx().global, ctx().reachability); }

void MenuState::ChangeState(StateID id, bool fromback) {
  if (root_->menuSystem) root_->menuSystem->changeState(id, fromback);
}

void MenuState::NavigButtonTapped() {
  ctx().analytics.flurry.SendEvent(EventName::Navig_Button_Tapped, P().param5.CurrentScreen(), P().param6.Button());
}

void MenuState::NavigScreenShown() {
  ctx().analytics.flurry.SendEvent(EventName::Navig_Screen_Shown, P().param5.CurrentScreen(),
                                   P().param6.SourceScreen());
}

bool MenuState::FtueStep(int step) {
  // The range test comes first, so a step of -1 is refused before the cast could turn it into a
  // huge index. A step already flagged as sent also returns false.
  if (step < 0 || step >= Global::kFtueEventCount || ctx().global.ftueEventCalled[static_cast<size_t>(step)])
    return false;
  return ctx().analytics.flurry.ReportFtueStep(step);
}

// The first four values are the same for every run event; only the last is the caller's choice.
void MenuState::RunEvent(EventName name, const Slot& param9) {
  ctx().analytics.flurry.SendEvent(name, P().param5.TopScore(), P().param6.UnlockedTill(), P().param7.LocationNumber(),
                                   P().param8.CurrentScore(), param9);
}

}  // namespace ir::game
