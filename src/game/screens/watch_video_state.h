#pragma once
// The revive offer (WatchVideoState), shown right after the hero dies when
// the battle director decides that the run deserves a second chance. It
// offers to continue the same run by watching a rewarded video or by buying
// the revive product "game_revive", with one of three pitches: a Facebook
// friend's score within reach, an almost completed mission, or the player's
// own best score within reach. Declining (the close button or the back
// press) leads to the results screen; a granted revive returns to the battle
// with a six-second shield (game time).
#include <string>

#include "engine/math.h"
#include "game/screens/menu_state.h"

namespace ir::engine {
class Image;
}

namespace ir::game {

class WatchVideoState : public MenuState {
public:
  static constexpr const char* kRevivePrice = "game_revive";
  explicit WatchVideoState(ScreenRoot& root);

  // Scene references.
  engine::GameObject* buyReviveMenu = nullptr;
  engine::Text* buyReviveButtonText = nullptr;
  engine::Text* buyReviveMenuText = nullptr;
  engine::Text* toCompleteMissionText = nullptr;
  engine::Text* playerScore = nullptr;
  engine::GameObject* watchVideoButton = nullptr;
  engine::GameObject* noAdsButton = nullptr;
  engine::GameObject* reviveMenuFbFriend = nullptr;
  engine::Text* reviveMenuFbFriendName = nullptr;
  engine::Image* reviveMenuFbFriendPic = nullptr;

  // The battle director offers a revive while numberOfReviveUsed is at most this.
  int maxAdWatchCounttoRevive = 2;
  // Video revives asked for in this run; the results screen sets it to 0.
  int numberOfReviveUsed = 0;
  // The pitch shown: "Self High Score", "Beat Mission" or "Social High Score".
  std::string reviveFlurryEvent;
  int32_t differenceInMissionValueOne = 0;
  int32_t differenceInMissionValue = 0;
  std::string missionOneType;
  engine::Vector3 toCompleteMissionTextPosition{};
  int reviveCounter = 0;
  // InAppPurchase.isReviveByIAP, set by the purchase service before it calls
  // ReviveNow for a bought revive.
  bool isReviveByIAP = false;

  void OnEnter() override;
  void OnExit() override;
  void OnBackButtonUsed() override;
  const char* ClassName() const override { return "WatchVideoState"; }

  void EnableReviveMenu();
  void SetReviveText();
  void CheckMissionAndHighScore();
  void SetMissionText(const std::string& missionType);
  void OnClickWatchVideo();
  void OnClickBuyRevive();
  void CloseButton();
  void CloseBuyRevivePopUp();
  void CloseRevivePopup();
  void ReviveNow();

  // The second line's layout (font size, position) as the pitch left it.
  bool bigScoreLayout() const { return bigScoreLayout_; }

protected:
  void Awake() override;

private:
  void BigScoreLayout();
  // Parameters 5-7 of the pitch events: iap_available, ad_available (empty
  // texts when `empty`) and the chosen conversion.
  void PitchEvent(EventName name, bool empty = false);
  engine::Coroutine ShowReviveCounter();

  bool positionRecorded_ = false;
  bool bigScoreLayout_ = false;
};

}  // namespace ir::game
