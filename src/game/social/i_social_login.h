#pragma once
// How the screens reach the social network's login: ISocialLogin, registered
// in the game's service registry by the FacebookManger that implements it.
// The castle map and the main menu refresh its buttons on entry, the results
// screen and the revive offer ask whether the player is logged in, and the
// results screen's back press closes its permission popups.
//
// AbsentSocialLogin is what the game does while no social login serves: the
// player is never logged in, there are no buttons or popups to refresh, and
// each call is recorded as a "seam" trace event naming it.
#include <memory>

namespace ir::platform {
class Trace;
}

namespace ir::game {

class DependencyResolver;

class ISocialLogin {
public:
  virtual ~ISocialLogin() = default;

  // The connect / disconnect buttons and the sign-in energy badges.
  virtual void CheckFBButtonStatus() = 0;
  // The network's own logged-in state (not the stored "fbloggedin").
  virtual bool isFacebokLoggedIn() = 0;
  // The permission or permission-denied popup; hiding closes the first shown.
  virtual bool FacebookPopupShown() = 0;
  virtual void HideFacebookPopup() = 0;
};

class AbsentSocialLogin final : public ISocialLogin {
public:
  explicit AbsentSocialLogin(platform::Trace& trace) : trace_(trace) {}

  void CheckFBButtonStatus() override;
  bool isFacebokLoggedIn() override;
  bool FacebookPopupShown() override;
  void HideFacebookPopup() override;

private:
  platform::Trace& trace_;
};

// The social login registered in `resolver`, or null.
std::shared_ptr<ISocialLogin> ResolveSocialLogin(DependencyResolver& resolver);

}  // namespace ir::game
