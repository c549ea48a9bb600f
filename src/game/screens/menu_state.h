#pragma once
// The base of every screen of the main scene. A screen is a component whose
// object holds its panels; the MenuSystem makes exactly one screen current
// and calls OnEnter / OnExit as it switches. A screen is created disabled
// (its per-frame work does not run) and its OnEnter enables it.
//
// The base also carries what the screens share: the back-press entry point
// with the inactive-screen log line, the exit double press, the no-internet
// notice, the sound switch, showing panels and handing them the UI focus.
#include <array>
#include <string>
#include <string_view>

#include "engine/behaviour.h"
#include "game/screens/screen_context.h"
#include "game/state/state_id.h"

namespace ir::engine {
class GameObject;
class Text;
}  // namespace ir::engine

namespace ir::game {

// The three pairs of sound-button objects a screen carries.
struct SoundSwitch {
  std::array<engine::GameObject*, 3> on{};
  std::array<engine::GameObject*, 3> off{};
};

class MenuState : public engine::Behaviour {
public:
  explicit MenuState(ScreenRoot& root);

  StateID stateID = StateID::NullStateID;
  StateID backID = StateID::NullStateID;

  bool IsStateActive() const { return isStateActive_; }
  void SetIsStateActive(bool value) { isStateActive_ = value; }
  StateID ID() const { return stateID; }

  virtual void OnEnter();
  virtual void OnExit();
  virtual void OnBack() {}
  virtual void OnApplicationPause() {}
  // The back action of the input map, delivered to every screen at once.
  virtual void OnBackButtonUsed();
  // The class name written in the inactive-screen log line.
  virtual const char* ClassName() const = 0;
  // "<ClassName>: Back Button Received, but state is not active".
  void LogInactiveBack();

  // A short toast drawn in the window (AndroidNative.ShowToast).
  void showToast(const std::string& msg);

  ScreenRoot& root() const { return *root_; }
  ScreenContext& ctx() const { return root_->ctx; }
  IAdManager& Ads() const { return root_->ads(); }
  IEnergyScreens& Energy() const { return root_->energy(); }
  IInAppPurchase& Purchases() const { return root_->purchases(); }
  IMissions& Missions() const { return root_->missions(); }

protected:
  void Awake() override;

  // Writes "<ClassName>: Back Button Received, but state is not active"
  // and returns true when the screen is not active.
  bool IgnoreInactiveBack();

  // --- Shared rules -------------------------------------------------------------
  // The exit double press; castle map: the debug line and UI_BTN at both presses.
  void ExitDoublePress(bool castleMap);
  int exitValue = 0;
  // The no-internet notice: source screen, Misc_Nointernet, the popup, and
  // DisableNoInternetPopup after timeDelay seconds of game time.
  void NoInternetNotice(const std::string& sourceScreen);
  // The games-service sign-in button of the map and the results: signs in,
  // finishes a pending check, or starts the service; offline, the notice.
  void GamesServiceButton(const std::string& sourceScreen);
  virtual void DisableNoInternetPopup();
  engine::GameObject* noInternetPopup_ = nullptr;
  float timeDelay = 1.0f;

  void checkSound();
  // Returns the new state of the switch (true: sound on).
  bool ToggleSound();
  SoundSwitch soundSwitch;

  // --- Helpers ------------------------------------------------------------------------
  static void Show(engine::GameObject* object, bool shown);
  static bool Shown(const engine::GameObject* object);
  static void SetText(engine::Text* text, std::string value);
  // The number in decimal; the text is left alone when it already shows it
  // (the battle sets its counters every fixed step).
  static void SetNumber(engine::Text* text, int64_t value);
  void Sound(ScreenCue cue);
  bool EnableUi(engine::GameObject* panel);
  bool Online() const;
  void ChangeState(StateID id, bool fromback = false);
  // Common analytics: Navig_Button_Tapped (CurrentScreen, Button),
  // Navig_Screen_Shown (CurrentScreen, SourceScreen), a funnel step, and the
  // run form (TopScore, UnlockedTill, LocationNumber, CurrentScore, extra).
  void NavigButtonTapped();
  void NavigScreenShown();
  bool FtueStep(int step);
  void RunEvent(EventName name, const Slot& param9 = Param9::EMPTY);
  ParamSlots& P() const { return ctx().analytics.params; }

private:
  ScreenRoot* root_;
  bool isStateActive_ = false;

public:
  // Scene references the builder sets (the sound switch, the popup).
  void SetSoundSwitch(const SoundSwitch& s) { soundSwitch = s; }
  void SetNoInternetPopup(engine::GameObject* popup) { noInternetPopup_ = popup; }
  int ExitValue() const { return exitValue; }
};

}  // namespace ir::game
