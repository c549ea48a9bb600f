/*
 * Connects the social login dialog and the leaderboard panel of a scene to the services behind
 * them. Awake registers the button handlers and attaches the hooks, Update polls the login service
 * for a pending request, and Cover takes the focus while one is waiting. An answer goes to the
 * login service, and the dialog then follows the service's state.
 */
#include "content/social/social_dialog.h"

#include "engine/event_system.h"
#include "engine/game_object.h"
#include "engine/input_action.h"
#include "engine/input_action_asset.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "game/screens/battle_link.h"
#include "game/screens/canvas_group_manager.h"
#include "game/screens/screen_context.h"

namespace ir::content {

void SocialDialog::Awake() {
  engine::HandlerRegistry& h = scene().handlers();
  h.Register("SocialDialog.Allow", [this] { Answer(true); });
  h.Register("SocialDialog.Cancel", [this] { Answer(false); });
  h.Register("FacebookManger.OnClickFBLogin", [this] { facebook_.OnClickFBLogin(); });
  h.Register("FacebookManger.OnClickLoginLogout", [this] { facebook_.OnClickLoginLogout(); });
  h.Register("FacebookManger.OnClickFriendInviteButton", [this] { facebook_.OnClickFriendInviteButton(); });
  h.Register("App42LeaderBoard.ShowPanel", [this] {
    board_.ShowPanel();
    if (root_ && root_->canvasGroupManager && panel.panel) root_->canvasGroupManager->EnableUi(panel.panel);
  });
  // Clears the flag that the leaderboardAskedFor hook sets, so closing the panel also ends the
  // request for it.
  h.Register("App42LeaderBoard.HidePanel", [this] {
    if (panel.playButtonSound) panel.playButtonSound();
    board_.HidePanel();
    if (root_) root_->ctx.statics.isShowApp42LeaderboardCalled = false;
  });
  h.Register("App42LeaderBoard.onClickTodayBtn", [this] { board_.onClickTodayBtn(); });
  h.Register("App42LeaderBoard.onClickAllTimeBtn", [this] { board_.onClickAllTimeBtn(); });
  h.Register("App42LeaderBoard.onClickFBLeaderbord", [this] { board_.onClickFBLeaderbord(); });
  h.Register("App42LeaderBoard.onClickGlobalLeaderbord", [this] { board_.onClickGlobalLeaderbord(); });
  // Registered by name so that Invoke in the showNoInternet hook can call it after its delay.
  RegisterMethod("HideSocialNoInternetPopup", [this] {
    if (noInternetPopup) noInternetPopup->SetActive(false);
  });

  game::ScreenRoot* root = root_;
  // Captures the root and not the dialog, because the same function is copied into both the hooks
  // and the panel.
  auto cue = [root] {
    if (root && root->battle) root->battle->PlaySoundState(game::ScreenCue::UI_BTN);
  };
  hooks.playButtonSound = cue;
  panel.playButtonSound = cue;
  hooks.showNoInternet = [this] {
    // A popup that is already up is left alone, so repeated calls don't queue more hide timers.
    if (!noInternetPopup || noInternetPopup->activeSelf()) return;
    noInternetPopup->SetActive(true);
    Invoke("HideSocialNoInternetPopup", 1.0f);
  };
  hooks.leaderboardAskedFor = [root] {
    if (root) root->ctx.statics.isShowApp42LeaderboardCalled = true;
  };
  hooks.hideApp42LeaderbordImage = [this] { board_.HidePanel(); };
  // Both sides get the same rows object, so what one of them writes there the other sees.
  hooks.rows = &rows;
  hooks.sceneAlive = alive_;
  panel.rows = &rows;
  panel.sceneAlive = alive_;
  facebook_.Attach(hooks);
  board_.Attach(panel);
}

void SocialDialog::Start() {
  if (engine::EventSystem* events = scene().eventSystem()) {
    std::weak_ptr<bool> alive = alive_;
    events->onCancel.push_back([this, alive] {
      if (auto token = alive.lock(); token && *token && covering_) Answer(false);
    });
  }
  facebook_.Start();
  Refresh();
}

void SocialDialog::OnDestroy() {
  *alive_ = false;
  // The reset must come before Cover(false): Cover reads an empty alive_ as teardown and passes no
  // event system to the focus code.
  alive_.reset();
  facebook_.Detach();
  board_.Detach();
  focus_.Forget();
  Cover(false);
}

void SocialDialog::Answer(bool allow) {
  // An answer counts only while a request is covering the screen, so a late press is ignored.
  if (covering_) login_.AnswerLogin(allow);
  Refresh();
}

void SocialDialog::Update() { Refresh(); }

void SocialDialog::Refresh() {
  const std::optional<platform::SocialLoginRequest> request = login_.Request();
  // Cover runs before the check for a dialog object, so the focus follows the request even in a
  // scene without one.
  if (request.has_value() != covering_) Cover(request.has_value());
  if (!dialog) return;
  dialog->SetActive(request.has_value());
  if (!request || !permissions) return;
  std::string asked;
  // Joins the names with commas: "email" and "user_friends" become "email, user_friends".
  for (const std::string& p : request->permissions) asked += (asked.empty() ? "" : ", ") + p;
  permissions->SetText("Iron Rampart asks for: " + asked);
}

void SocialDialog::Cover(bool cover) {
  if (cover == covering_) return;
  // Set before the coroutine starts, since KeepFocus loops only while it is true.
  covering_ = cover;
  engine::EventSystem* events = alive_ ? scene().eventSystem() : nullptr;
  if (cover) {
    focus_.Take(gameActions_, events);
    StartCoroutine(KeepFocus());
    return;
  }
  focus_.Give(gameActions_, events, {allowButton, cancelButton});
}

// While the dialog is up the focus stays on one of its buttons (Allow unless
// Cancel was chosen), whatever a screen below did.
engine::Coroutine SocialDialog::KeepFocus() {
  while (covering_) {
    co_await engine::EndOfFrame();
    if (!covering_) break;
    ModalFocus::KeepOn(scene().eventSystem(), allowButton, cancelButton);
    co_await engine::NextFrame();
  }
}

}  // namespace ir::content
