/*
 * Builds the popup that offers to continue a run, along with the state component behind it. The
 * component goes on the shared ScreenStates object and the popup on the screens' canvas, linked by
 * the pointers stored in the component. Several texts start empty, and the friend block and the
 * no-video notice start hidden, so the state can fill or reveal them for each offer.
 */
#include "content/screens/revive_offer_panel.h"

#include "content/screens/screen_widgets.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/text.h"
#include "game/screens/watch_video_state.h"

namespace ir::content::screens {

using namespace palette;

game::WatchVideoState& BuildReviveOffer(engine::Scene& s, const Screens& screens) {
  game::ScreenRoot& root = *screens.root;
  GameObject* states = s.Find("ScreenStates");
  // Reuses the ScreenStates object when the scene has one and creates it otherwise, so this works
  // whether or not other states were built before.
  auto& offer = (states ? *states : s.CreateGameObject("ScreenStates")).AddComponent<game::WatchVideoState>(root);
  GameObject* board = nullptr;
  GameObject& menu = Popup(s, *root.canvasGroupManager, "BuyReviveMenu", screens.canvas, {820, 560}, {}, &board);
  offer.buyReviveMenu = &menu;

  Label(s, "ReviveTitle", board, {0, 225}, {700, 76}, "SECOND CHANCE?", 58, kGold, kGoldDark, 4);
  offer.playerScore = &BoardText(s, "RevivePlayerScore", board, {0, 165}, {700, 40}, "", 30);
  offer.buyReviveMenuText = &Label(s, "RevivePitch", board, {0, 105}, {740, 64}, "", 46, Color::white(), kTeal, 3);
  offer.toCompleteMissionText = &BoardText(s, "RevivePitchLine", board, {0, 50}, {740, 56}, "", 20);

  GameObject& friendBlock = Ui(s, "ReviveFriend", board, {0, -20}, {420, 80});
  offer.reviveMenuFbFriendPic = &Picture(s, "ReviveFriendPic", &friendBlock, {-150, 0}, {72, 72}, Star());
  offer.reviveMenuFbFriendName = &BoardText(s, "ReviveFriendName", &friendBlock, {40, 0}, {320, 50}, "", 30);
  // Hiding the block hides picture and name together; the pointers to both stay usable.
  friendBlock.SetActive(false);
  offer.reviveMenuFbFriend = &friendBlock;

  offer.watchVideoButton = &MenuButton(s, board,
                                       {"ReviveWatchVideoButton",
                                        {-165, -130},
                                        {300, 110},
                                        "WATCH",
                                        IconPlay(),
                                        "WatchVideoState.OnClickWatchVideo",
                                        ButtonLook::Positive,
                                        40})
                                .gameObject();
  // Takes exactly the place and size of the watch button, so one can stand in for the other
  // without moving the layout; only one of them should be active at a time.
  GameObject& noVideo =
      MenuButton(s, board,
                 {"ReviveNoVideoButton", {-165, -130}, {300, 110}, "NO VIDEO", nullptr, "", ButtonLook::Quiet, 34})
          .gameObject();
  // With an empty handler and interactable off, this is a notice in the shape of a button.
  if (auto* button = noVideo.GetComponent<engine::Button>()) button->interactable = false;
  noVideo.SetActive(false);
  offer.noAdsButton = &noVideo;
  auto& buy = MenuButton(s, board,
                         {"BuyReviveButton",
                          {165, -130},
                          {300, 110},
                          "REVIVE",
                          IconBag(),
                          "WatchVideoState.OnClickBuyRevive",
                          ButtonLook::Primary,
                          36});
  // MenuButton returns the button, not its label, so the label is searched for among the children,
  // inactive ones included.
  offer.buyReviveButtonText = buy.gameObject().GetComponentInChildren<engine::Text>(/*includeInactive=*/true);
  BoardText(s, "ReviveHint", board, {0, -225}, {700, 36}, "Continue this run where you fell", 24);
  // The board reaches 410 and 280 from its centre; an 80 wide button at 370, 240 fits flush into
  // the corner.
  MenuButton(s, board, {"ReviveCloseButton", {370, 240}, {80, 80}, "", IconClose(), "WatchVideoState.CloseButton"});
  // Looked up by name, so the popup must already be in the scene when this runs.
  offer.SetNoInternetPopup(s.Find("NoInternetConnectionPopup"));
  return offer;
}

}  // namespace ir::content::screens
