/*
 * Runs the revive offer from entry to outcome. OnEnter puts the second text line back to its home
 * layout, EnableReviveMenu chooses the buttons, and SetReviveText picks one pitch: a friend's
 * score first, then a mission, then the player's own best. The pick is kept in reviveFlurryEvent,
 * which CloseButton and ReviveNow read later to send the matching fail or success event. A
 * finished video and a bought revive both end in ReviveNow, which does nothing unless the screen
 * is still active.
 */
#include "game/screens/watch_video_state.h"

#include <charconv>

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "game/screens/menu_system.h"

namespace ir::game {

namespace {

// The pitch names double as keys: CloseButton and ReviveNow compare reviveFlurryEvent with them to
// find the outcome event, so the three texts must stay different from each other.
constexpr const char* kSelfPitch = "Self High Score";
constexpr const char* kMissionPitch = "Beat Mission";
constexpr const char* kSocialPitch = "Social High Score";
// Opens a rich text colour; a text that uses it has to close it with </color> itself.
constexpr const char* kYellow = "<color=#FFF804FF>";

// Changes only the ASCII letters a to z, whatever the locale; the bytes of accented or non-Latin
// letters in a friend's name pass through unchanged.
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// A decimal text as the leaderboard keeps it; nothing when it is not one.
std::optional<int64_t> ScoreOf(const std::string& text) {
  // from_chars stops at the first character that does not fit, so the end check is what rejects
  // trailing text: "120" gives 120, while "12a", "120 " and the empty text give nothing.
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

WatchVideoState::WatchVideoState(ScreenRoot& root) : MenuState(root) { stateID = StateID::WatchVideoState; }

void WatchVideoState::Awake() {
  MenuState::Awake();
  // Fills the root's slot only while it is empty, so a screen registered earlier keeps it.
  if (!root().watchVideo) root().watchVideo = this;
  auto& h = scene().handlers();
  h.Register("WatchVideoState.OnClickWatchVideo", [this] { OnClickWatchVideo(); });
  h.Register("WatchVideoState.OnClickBuyRevive", [this] { OnClickBuyRevive(); });
  h.Register("WatchVideoState.CloseButton", [this] { CloseButton(); });
}

void WatchVideoState::OnEnter() {
  MenuState::OnEnter();
  SetEnabled(true);
  if (toCompleteMissionText) {
    // The home position of the second line, before any pitch moved it.
    if (!positionRecorded_) toCompleteMissionTextPosition = toCompleteMissionText->transform().localPosition();
    positionRecorded_ = true;
    // Undoes what BigScoreLayout did on an earlier visit; the pitches that use the normal layout
    // do not set position or size themselves.
    toCompleteMissionText->transform().SetLocalPosition(toCompleteMissionTextPosition);
    toCompleteMissionText->fontSize = 20;
  }
  // Has to be cleared before EnableReviveMenu, because the pitch chosen in there may turn the big
  // layout on again.
  bigScoreLayout_ = false;
  EnableReviveMenu();
  AIHandlerStatics& ai = ctx().aiHandler;
  // The subtraction is done in double and only the result is narrowed, so a long engine uptime
  // does not coarsen the engine's side of it.
  ai.GamePlayDuration = static_cast<float>(ctx().engine.time().time() - static_cast<double>(ai.GamePlayStartTime));
  SetText(playerScore, "YOU SCORED " + std::to_string(ctx().global.currentScore));
}

void WatchVideoState::OnExit() {
  MenuState::OnExit();
  SetEnabled(false);
}

void WatchVideoState::OnBackButtonUsed() {
  if (IgnoreInactiveBack()) return;
  CloseButton();
}

void WatchVideoState::EnableReviveMenu() {
  Show(buyReviveMenu, true);
  EnableUi(buyReviveMenu);
  const std::string& price = ctx().global.localizedPriceValue[2];
  // With no price known the button keeps the text it already has.
  if (!price.empty()) SetText(buyReviveButtonText, price);
  IAdManager& ads = Ads();
  const AdsLiveOps::Fields& values = ads.AdsValues();
  const bool video = (numberOfReviveUsed < values.reviveAdWatchCounter && ads.RewardedVideoAvailable()) ||
                     values.showRewardedVideoAdsInPlacement.continuePlaying;
  Show(watchVideoButton, video);
  // The two buttons are exact opposites, so one of them is on offer at a time.
  Show(noAdsButton, !video);
  SetReviveText();
}

void WatchVideoState::SetReviveText() {
  Show(reviveMenuFbFriend, false);
  ICloudLeaderboard& cloud = root().cloud();
  Global& g = ctx().global;
  if (root().social().isFacebokLoggedIn()) {
    // The friend pitch uses only the first line. If no friend qualifies, CheckMissionAndHighScore
    // shows this second line again.
    if (toCompleteMissionText) Show(&toCompleteMissionText->gameObject(), false);
    const UserFriendData friendData = cloud.FriendData();
    // The score list is indexed by castle 0 to 2, so levelId is clamped before it becomes an
    // index.
    const size_t castle = static_cast<size_t>(std::clamp(g.levelId, 0, 2));
    const std::string& score = friendData.score[castle];
    // "-1" is taken as no score for this castle and passes on to the next pitch without the
    // warning that unreadable text gets.
    if (score != "-1") {
      const std::optional<int64_t> friendScore = ScoreOf(score);
      if (!friendScore) {
        ctx().log.Warning(fmt::format("WatchVideoState: the friend's score \"{}\" is not a number", score));
      } else {
        const int64_t gap = *friendScore - static_cast<int64_t>(g.currentScore);
        // Both bounds are strict. With the friend at 1200 and the player at 1100 the gap is 100,
        // which is pitched only if friendScoreDifference is above 100; an equal score gives 0 and
        // a beaten friend a negative gap, and both fall through to the mission check.
        if (gap < g.friendScoreDifference && gap > 0) {
          Show(reviveMenuFbFriend, true);
          if (buyReviveMenuText) Show(&buyReviveMenuText->gameObject(), true);
          SetText(buyReviveMenuText, fmt::format("NEED {}{}</color> TO BEAT", kYellow, gap));
          reviveFlurryEvent = kSocialPitch;
          PitchEvent(EventName::Pitch_Revive_Social_High_Score);
          cloud.LoadFriendPicture(friendData.picURL, reviveMenuFbFriendPic);
          SetText(reviveMenuFbFriendName, Upper(friendData.name));
          // Leaving here keeps the mission and high score pitches from overwriting the friend's
          // text and sending a second pitch event.
          return;
        }
      }
    }
  }
  CheckMissionAndHighScore();
}

void WatchVideoState::CheckMissionAndHighScore() {
  const ReviveMissionText mission = Missions().SetMissionTextForRevive();
  missionOneType = mission.missionOneType;
  differenceInMissionValueOne = mission.differenceInMissionValueOne;
  // SetMissionText takes its number from differenceInMissionValue, so the copy must be made before
  // it is called.
  differenceInMissionValue = differenceInMissionValueOne;
  Global& g = ctx().global;
  engine::GameObject* second = toCompleteMissionText ? &toCompleteMissionText->gameObject() : nullptr;
  engine::GameObject* first = buyReviveMenuText ? &buyReviveMenuText->gameObject() : nullptr;
  // A difference of 0 means there is no mission to pitch, and one at or above
  // missionScoreDifference counts as too far away; both go on to the player's own score.
  if (differenceInMissionValue != 0 && differenceInMissionValue < g.missionScoreDifference) {
    Show(second, true);
    SetText(toCompleteMissionText, "TO COMPLETE MISSION");
    Show(first, true);
    SetMissionText(missionOneType);
    return;
  }
  // Set and reported before the scores are compared, so the offer counts as the own-score pitch
  // even when it ends up showing only "YOU SCORED". The true argument sends parameters 5 and 6 as
  // empty texts.
  reviveFlurryEvent = kSelfPitch;
  PitchEvent(EventName::Pitch_Revive_Self_High_Score, true);
  Show(first, true);
  Show(second, true);
  g.LoadLevelHighScore();
  const int64_t best = g.levelHighestScore[static_cast<size_t>(std::clamp(g.levelId, 0, 2))];
  const int64_t score = g.currentScore;
  // A best score below the minimum is not held up as a goal; the player's score is shown large
  // instead and the first line is hidden.
  if (best < g.minimumScoreForReviveMenu) {
    BigScoreLayout();
    Show(first, false);
  } else {
    const int64_t d = best - score;
    // The 64-bit difference is squeezed into the 32-bit field for storage only; the test and the
    // text below use the full value.
    differenceInMissionValue = static_cast<int32_t>(std::clamp<int64_t>(d, INT32_MIN, INT32_MAX));
    // With a best of 500 and a score of 420, d is 80 and the line reads "NEED 80 TO BEAT",
    // provided highScoreDifference is above 80. A run that equals or passes the best gives d of 0
    // or less and gets the big score layout.
    if (d > 0 && d < g.highScoreDifference) {
      SetText(buyReviveMenuText, fmt::format("NEED {}{}</color> TO BEAT", kYellow, d));
      SetText(toCompleteMissionText, "YOUR OWN HIGHSCORE");
      return;
    }
    Show(first, false);
    BigScoreLayout();
  }
  SetText(toCompleteMissionText, fmt::format("YOU SCORED {}{}</color>", kYellow, score));
}

void WatchVideoState::BigScoreLayout() {
  bigScoreLayout_ = true;
  if (!toCompleteMissionText) return;
  // Starts from the recorded home position, not the current one, so repeated calls give the same
  // place; only the height changes.
  const engine::Vector3 p = toCompleteMissionTextPosition;
  toCompleteMissionText->transform().SetLocalPosition(engine::Vector3{p.x, 55.0f, p.z});
  toCompleteMissionText->fontSize = 40;
}

void WatchVideoState::SetMissionText(const std::string& missionType) {
  reviveFlurryEvent = kMissionPitch;
  PitchEvent(EventName::Pitch_Revive_Beat_Mission);
  const int32_t n = differenceInMissionValue;
  // Only a count of exactly 1 takes the singular. The nouns carry their own leading space because
  // the colour tag closes right after the number: "DRAGON" with 3 reads "DEFEAT 3 DRAGONS", and
  // "WAVE" with 1 reads "CLEAR 1 WAVE".
  const bool one = n == 1;
  const char* verb = "DEFEAT ";
  const char* noun = nullptr;
  if (missionType == "ENEMY") {
    noun = one ? " ENEMY" : " ENEMIES";
  } else if (missionType == "SPEARMAN") {
    noun = one ? " SPEARMAN" : " SPEARMEN";
  } else if (missionType == "CANNONEER") {
    noun = one ? " CANNONEER" : " CANNONEERS";
  } else if (missionType == "CROSSBOWMEN") {
    noun = one ? " CROSSBOWMAN" : " CROSSBOWMEN";
  } else if (missionType == "DRAGON") {
    noun = one ? " DRAGON" : " DRAGONS";
  } else if (missionType == "WAVE") {
    verb = "CLEAR ";
    noun = one ? " WAVE" : " WAVES";
  }
  if (noun) SetText(buyReviveMenuText, fmt::format("{}{}{}</color>{}", verb, kYellow, n, noun));
}

void WatchVideoState::PitchEvent(EventName name, bool empty) {
  ParamSlots& p = P();
  const bool iap = ctx().aiHandler.showIAPRevive;
  p.param5.parameterPassed = "iap_available";
  p.param6.parameterPassed = "ad_available";
  // Both texts come from the one showIAPRevive flag and are opposites: when it is set, parameter 5
  // is "true" and parameter 6 is "false".
  const Slot five = empty ? Slot(std::string()) : Slot(std::string(iap ? "true" : "false"));
  const Slot six = empty ? Slot(std::string()) : Slot(std::string(iap ? "false" : "true"));
  ctx().analytics.flurry.SendEvent(name, five, six, p.param7.Chosen_Conversion(), Param8::EMPTY, Param9::EMPTY,
                                   Param10::EMPTY);
}

void WatchVideoState::OnClickWatchVideo() {
  Sound(ScreenCue::UI_BTN);
  ++numberOfReviveUsed;
  if (Ads().AdsValues().showRewardedVideoAdsInPlacement.continuePlaying)
    Ads().ShowRewardedVideo("continue_playing", [this] { ReviveNow(); });
}

// The purchase of the revive product; the purchase service calls ReviveNow
// on success (after setting isReviveByIAP).
void WatchVideoState::OnClickBuyRevive() {
  Sound(ScreenCue::UI_BTN);
  Purchases().ProceedToPurchase(kRevivePrice);
}

void WatchVideoState::CloseButton() {
  Sound(ScreenCue::UI_BTN);
  // The outcome event is sent before the popups close and the state changes, while the pitch of
  // this visit is still the current one.
  if (reviveFlurryEvent == kSelfPitch) {
    PitchEvent(EventName::Pitch_Revive_Self_High_Score_Cta_Tapped_Conversion_Fail);
  } else if (reviveFlurryEvent == kMissionPitch) {
    PitchEvent(EventName::Pitch_Revive_Beat_Mission_Cta_Tapped_Conversion_Fail);
  } else if (reviveFlurryEvent == kSocialPitch) {
    PitchEvent(EventName::Pitch_Revive_Social_High_Score_Cta_Tapped_Conversion_Failed);
  }
  CloseBuyRevivePopUp();
  CloseRevivePopup();
}

void WatchVideoState::CloseBuyRevivePopUp() {
  if (Ads().AdsValues().showInterstitialAdsInPlacements.reviveMenuClose) Ads().ShowInterstitial("revive_menu_close");
  Show(buyReviveMenu, false);
}

void WatchVideoState::CloseRevivePopup() {
  OnExit();
  if (root().battle) root().battle->HideInGameButtons();
  ChangeState(StateID::DeathMenuState);
}

void WatchVideoState::ReviveNow() {
  // A video that completes after the player left the offer revives nothing.
  if (!IsStateActive()) {
    ctx().log.Warning("WatchVideoState: a revive arrived while the offer is closed; ignored");
    return;
  }
  if (reviveFlurryEvent == kSelfPitch) {
    PitchEvent(EventName::Pitch_Revive_Self_High_Score_Cta_Tapped_Conversion_Success);
  } else if (reviveFlurryEvent == kMissionPitch) {
    PitchEvent(EventName::Pitch_Revive_Beat_Mission_Cta_tapped_Conversion_Success);
  } else if (reviveFlurryEvent == kSocialPitch) {
    PitchEvent(EventName::Pitch_Revive_Social_High_Score_Cta_Tapped_Conversion_Success);
  }
  ParamSlots& p = P();
  p.param10.parameterPassed = "revive_by";
  ctx().analytics.flurry.SendEvent(EventName::Game_Revive, p.param5.TopScore(), p.param6.UnlockedTill(),
                                   p.param7.LocationNumber(), p.param8.CurrentScore(), p.param9.ReviveCount(),
                                   Slot(std::string(isReviveByIAP ? "iap" : "incent_vid")));
  // Cleared only after the event above has read it; left set, a later video revive would be
  // reported as "iap".
  isReviveByIAP = false;
  BattleLink* battle = root().battle;
  if (battle) {
    battle->ReviveAfterFireBallDeath();
    battle->ResetBombAfterRevive();
  }
  ctx().analytics.flurry.SendFlurryData(FlurryRecord::GAMEPLAY_REVIVE);
  Global& g = ctx().global;
  g.skipInterstitial_IfReviveVideoWatched = true;
  if (g.sound()) {
    // With the sound switched off the listener's pause is left as it is.
    ctx().engine.audio().SetListenerPause(false);
    if (battle) battle->StopDeathLoop();
  }
  Show(buyReviveMenu, false);
  ChangeState(StateID::InGameMenuState);
  g.videoAdWatched = true;
  // The hero lives, Global.isRevived, and the director waits for the next
  // wave under "You're back?" / "*giggles*".
  if (battle) battle->ResumeAfterRevive();
  Sound(ScreenCue::REVIVE);
  if (battle) {
    battle->Respawn_From_Death_Animations();
    battle->FadeBlastImpact();
  }
  // The screen is disabled once it is left: the shield's count runs on the
  // scene's screen root, which stays enabled.
  root().StartCoroutine(ShowReviveCounter());
  Missions().AddTotalRevive();
  if (ctx().trace.Enabled()) ctx().trace.Event("revive_shield", {{"shown", true}});
}

engine::Coroutine WatchVideoState::ShowReviveCounter() {
  if (root().battle) root().battle->ShowReviveShield(true);
  // The count is tested after it drops, so 5 lasts six waits: it goes 4, 3, 2, 1, 0, and the sixth
  // wait brings -1 and ends the loop.
  reviveCounter = 5;
  while (true) {
    co_await engine::WaitForSeconds(1.0f);
    --reviveCounter;
    if (reviveCounter < 0) break;
  }
  // The battle is looked up again rather than held across the waits, since the root's link may
  // have changed or gone in the meantime.
  if (root().battle) root().battle->ShowReviveShield(false);
  if (ctx().trace.Enabled()) ctx().trace.Event("revive_shield", {{"shown", false}});
}

}  // namespace ir::game
