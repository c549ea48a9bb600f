#pragma once
// The main scene's side of the social services.
//
// SocialDialog draws the local social login's dialog inside the game window,
// above the game (a canvas of its own, sorting order 205): who asks (the
// game), the permissions asked, Allow and Cancel. While it is up it swallows
// the pointer, the game's own actions are off and the focus stays on its
// buttons (Escape / B cancel). It follows the stand-in's login request each
// frame.
//
// The same component lends the scene's Facebook buttons, sign-in badges,
// popups and the cloud leaderboard panel to FacebookManger and
// App42LeaderBoard while the scene lives (their scene hooks), registers the
// buttons' handlers, and runs FacebookManger's start-up step.
#include <memory>
#include <vector>

#include "content/modal_focus.h"
#include "engine/behaviour.h"
#include "game/social/app42_leader_board.h"
#include "game/social/facebook_manger.h"
#include "platform/services/social_login.h"

namespace ir::engine {
class GameObject;
class InputActionMap;
class Text;
}  // namespace ir::engine
namespace ir::game {
class ScreenRoot;
}

namespace ir::content {

class SocialDialog : public engine::Behaviour {
public:
  SocialDialog(platform::LocalSocialLogin& login, game::FacebookManger& facebook, game::App42LeaderBoard& board,
               game::ScreenRoot* root, engine::InputActionMap* gameActions)
      : login_(login), facebook_(facebook), board_(board), root_(root), gameActions_(gameActions) {}

  engine::GameObject* dialog = nullptr;
  engine::GameObject* allowButton = nullptr;
  engine::GameObject* cancelButton = nullptr;
  engine::Text* permissions = nullptr;
  engine::GameObject* noInternetPopup = nullptr;
  // What the scene lends the two services (filled by the builder).
  game::FacebookManger::SceneHooks hooks;
  game::App42LeaderBoard::PanelView panel;
  std::vector<game::FriendRow> rows;

  // The buttons' handlers ("SocialDialog.Allow", "SocialDialog.Cancel").
  void Answer(bool allow);
  bool covering() const { return covering_; }
  std::shared_ptr<bool> sceneGuard() const { return alive_; }

protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

private:
  void Refresh();
  void Cover(bool cover);
  engine::Coroutine KeepFocus();

  platform::LocalSocialLogin& login_;
  game::FacebookManger& facebook_;
  game::App42LeaderBoard& board_;
  game::ScreenRoot* root_;
  engine::InputActionMap* gameActions_;
  bool covering_ = false;
  ModalFocus focus_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Builds the dialog, the Facebook buttons and badges of the castle map,
// settings and results screens (the badges read "+" and `fbLoginEP`), and
// the cloud leaderboard panel, on the active main scene (after the screens).
SocialDialog& BuildSocialDialog(engine::Scene& scene, platform::LocalSocialLogin& login, game::FacebookManger& facebook,
                                game::App42LeaderBoard& board, game::ScreenRoot* root,
                                engine::InputActionMap* gameActions, int32_t fbLoginEP);

}  // namespace ir::content
