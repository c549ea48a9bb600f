// The revive offer (WatchVideoState): the pitch chosen on entry with its
// texts and event, the video offer, declining (button and back press), the
// watched video's revive in its order and the six-second shield on game
// time.
#include <gtest/gtest.h>

#include "screens_fixture.h"

namespace ir::game::testing {
namespace {

// offer() goes through root on every call and so finds the component of the scene loaded last. A
// reference kept across a second Open would still mean the earlier scene's component.
struct ReviveOfferTest : ScreensFixture, ::testing::Test {
  WatchVideoState& offer() { return *root->watchVideo; }

  // A run of `score` on castle 0 whose best is `best` ends in the offer.
  void Open(int32_t score, int64_t best, int32_t minimum = 9) {
    // The best score is stored before the scene loads, the run's score and the minimum after it,
    // so nothing done during loading can overwrite those two. All of them must be in place before
    // the state change, because the texts are checked right after it.
    global.levelHighestScore = {best, 0, 0};
    global.SaveLevelHighScore();
    Build(true);
    global.currentScore = score;
    global.minimumScoreForReviveMenu = minimum;
    // Drops what loading the scene reported, so event counts taken after Open concern this one
    // offer even when a test opens several. The battle's calls and the ad requests are not cleared
    // here; a test that counts those clears them itself or allows for the sum.
    events->Clear();
    battle.dead = true;
    fsm().changeState(StateID::WatchVideoState, false);
  }
  std::string Pitch() const { return root->watchVideo->buyReviveMenuText->text(); }
  std::string Line() const { return root->watchVideo->toCompleteMissionText->text(); }
  bool PitchShown() const { return root->watchVideo->buyReviveMenuText->gameObject().activeSelf(); }
  // The loop has no break, so the newest event of that name wins; null means there was none. The
  // pointer leads into the sink's own list, so use it before more events are logged or the list is
  // cleared.
  const CaptureAnalyticsSink::Event* Last(std::string_view name) const {
    const CaptureAnalyticsSink::Event* found = nullptr;
    for (const auto& e : events->events())
      if (e.name == name) found = &e;
    return found;
  }
  std::string Param(std::string_view event, std::string_view key) const {
    const auto* e = Last(event);
    const std::string* v = e ? e->Find(key) : nullptr;
    return v ? *v : "<none>";
  }
};

// A mission with 3 or 1 left wins although the best of 40 is 28 ahead. With 10 or 0 left it is
// passed over, and a best of 20 gives 20 - 12 = 8 to beat. With no mission, a best of 3 (under the
// minimum of 9), of 12 (gap 0) or of 27 (gap 15) leaves just the score, still reported as the self
// pitch.
TEST_F(ReviveOfferTest, ThePitchFollowsTheMissionAndTheBestScore) {
  struct Case {
    const char* name;
    ReviveMissionText mission;
    int32_t score;
    int64_t best;
    const char* event;
    const char* pitch;  // nullptr: the first line is hidden
    const char* line;
    bool big;
  };
  const Case cases[] = {
      {"mission, plural",
       {"SPEARMAN", 3, 0, ""},
       12,
       40,
       "pitch_revive_beat_mission",
       "DEFEAT <color=#FFF804FF>3</color> SPEARMEN",
       "TO COMPLETE MISSION",
       false},
      {"mission, singular",
       {"WAVE", 1, 0, ""},
       12,
       40,
       "pitch_revive_beat_mission",
       "CLEAR <color=#FFF804FF>1</color> WAVE",
       "TO COMPLETE MISSION",
       false},
      {"mission at the limit is not pitched",
       {"ENEMY", 10, 0, ""},
       12,
       20,
       "pitch_revive_self_high_score",
       "NEED <color=#FFF804FF>8</color> TO BEAT",
       "YOUR OWN HIGHSCORE",
       false},
      {"a mission with 0 left: the self pitch",
       {"ENEMY", 0, 0, ""},
       12,
       20,
       "pitch_revive_self_high_score",
       "NEED <color=#FFF804FF>8</color> TO BEAT",
       "YOUR OWN HIGHSCORE",
       false},
      {"best below the minimum: the score alone",
       {},
       12,
       3,
       "pitch_revive_self_high_score",
       nullptr,
       "YOU SCORED <color=#FFF804FF>12</color>",
       true},
      {"best equalled: big layout",
       {},
       12,
       12,
       "pitch_revive_self_high_score",
       nullptr,
       "YOU SCORED <color=#FFF804FF>12</color>",
       true},
      {"best 15 ahead is too far",
       {},
       12,
       27,
       "pitch_revive_self_high_score",
       nullptr,
       "YOU SCORED <color=#FFF804FF>12</color>",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The mission has to be set before Open. Since Open loads a new scene with new text objects,
    // the position and font size left by a big-layout row cannot leak into the next row.
    missions.mission = c.mission;
    Open(c.score, c.best);
    EXPECT_EQ(EventCount(c.event), 1);
    EXPECT_EQ(PitchShown(), c.pitch != nullptr);
    // A null pitch must not reach the comparison, as a std::string cannot be compared with a null
    // pointer.
    if (c.pitch) {
      EXPECT_EQ(Pitch(), c.pitch);
    }
    EXPECT_EQ(Line(), c.line);
    EXPECT_EQ(offer().bigScoreLayout(), c.big);
    // BuildScene places this line at y 20, which is also the height expected beside a visible
    // pitch. In the big layout it stands at 55 with the font size at 40 instead of 20.
    const float y = offer().toCompleteMissionText->transform().localPosition().y;
    EXPECT_FLOAT_EQ(y, c.big ? 55.0f : 20.0f);
    EXPECT_FLOAT_EQ(offer().toCompleteMissionText->fontSize, c.big ? 40.0f : 20.0f);
    EXPECT_EQ(offer().playerScore->text(), "YOU SCORED " + std::to_string(c.score));
  }
}

TEST_F(ReviveOfferTest, PitchEventsCarryWhatIsOffered) {
  // Two left is enough for the mission pitch, and FakeAds has a rewarded video ready by default,
  // hence the "ad" conversion. Clearing the mission before the second Open makes the best of 20
  // decide, which is the self pitch.
  missions.mission = {"DRAGON", 2, 0, ""};
  Open(12, 40);
  EXPECT_EQ(Param("pitch_revive_beat_mission", "iap_available"), "false");
  EXPECT_EQ(Param("pitch_revive_beat_mission", "ad_available"), "true");
  EXPECT_EQ(Param("pitch_revive_beat_mission", "chosen_conversion"), "ad");
  missions.mission = {};
  Open(12, 20);
  EXPECT_EQ(Param("pitch_revive_self_high_score", "iap_available"), "") << "the self pitch sends empty texts";
  EXPECT_EQ(Param("pitch_revive_self_high_score", "ad_available"), "");
}

TEST_F(ReviveOfferTest, AFriendJustAheadIsPitchedOnlyWithinTheDifference) {
  // The player's own best of 40 is 28 ahead and yields no number to beat, so a number in the pitch
  // can come only from the friend. A friend at 27 is 27 - 12 = 15 ahead and refused; at 26 the gap
  // is 14 and accepted.
  social.loggedIn = true;
  cloud.friendData.name = "Ada";
  cloud.friendData.picURL = "file:///pictures/ada.png";
  cloud.friendData.score = {"27", "-1", "-1"};
  Open(12, 40);  // 15 ahead: exactly friendScoreDifference, so no social pitch
  EXPECT_EQ(EventCount("pitch_revive_social_high_score"), 0);
  EXPECT_EQ(EventCount("pitch_revive_self_high_score"), 1);
  cloud.friendData.score = {"26", "-1", "-1"};
  Open(12, 40);
  EXPECT_EQ(EventCount("pitch_revive_social_high_score"), 1);
  EXPECT_EQ(Pitch(), "NEED <color=#FFF804FF>14</color> TO BEAT");
  EXPECT_EQ(offer().reviveMenuFbFriendName->text(), "ADA");
  EXPECT_TRUE(offer().reviveMenuFbFriend->activeSelf());
  // The list runs over both Opens, so a single entry also shows that the friend who was too far
  // ahead had no picture loaded.
  EXPECT_EQ(cloud.pictures, std::vector<std::string>{"file:///pictures/ada.png"});
}

TEST_F(ReviveOfferTest, TheVideoIsOfferedByTheSwitchOrWhileVideosAreLeft) {
  // With the switch off, the counter alone decides: 0 revives used against a limit of 1 still
  // offers the video, 1 used does not.
  ads.values.showRewardedVideoAdsInPlacement.continuePlaying = false;
  ads.values.reviveAdWatchCounter = 1;
  Open(12, 20);
  EXPECT_TRUE(offer().watchVideoButton->activeSelf());
  EXPECT_FALSE(offer().noAdsButton->activeSelf());
  offer().numberOfReviveUsed = 1;
  fsm().changeState(StateID::DeathMenuState, false);
  EXPECT_EQ(offer().numberOfReviveUsed, 0) << "the results screen starts the count again";
  // Set again by hand because entering the results screen has just put it back to 0; without this
  // the offer would show the video once more.
  offer().numberOfReviveUsed = 1;
  fsm().changeState(StateID::WatchVideoState, false);
  EXPECT_FALSE(offer().watchVideoButton->activeSelf());
  EXPECT_TRUE(offer().noAdsButton->activeSelf());
  // Passing through the results screen resets the count to 0, so the counter would allow a video
  // here and its absence is what hides the button.
  ads.rewardedAvailable = false;
  fsm().changeState(StateID::DeathMenuState, false);
  fsm().changeState(StateID::WatchVideoState, false);
  EXPECT_FALSE(offer().watchVideoButton->activeSelf()) << "no video available";
}

TEST_F(ReviveOfferTest, DecliningByButtonOrBackGoesToTheResultsWithTheSameEvent) {
  for (bool back : {false, true}) {
    SCOPED_TRACE(back ? "back press" : "close button");
    // Ad requests pile up across the rounds, so they are emptied to let each round expect exactly
    // one interstitial.
    ads.requests.clear();
    Open(12, 20);
    if (back) {
      fsm().DeliverBackPress();
    } else {
      offer().CloseButton();
    }
    EXPECT_EQ(current(), StateID::DeathMenuState);
    EXPECT_EQ(EventCount("pitch_revive_self_high_score_cta_tapped_conversion_fail"), 1);
    EXPECT_EQ(ads.Count(AdTypes::Interstitial, "revive_menu_close"), 1);
    EXPECT_FALSE(panels.revive->activeSelf());
    // The battle's calls are not cleared between the rounds. Each round adds one
    // HideInGameButtons, giving 1 after the close button and 2 after the back press, so this check
    // depends on the order of the loop.
    EXPECT_EQ(std::count(battle.calls.begin(), battle.calls.end(), "HideInGameButtons"), back ? 2 : 1);
  }
  ads.values.showInterstitialAdsInPlacements.reviveMenuClose = false;
  ads.requests.clear();
  Open(12, 20);
  offer().CloseButton();
  EXPECT_EQ(ads.Count(AdTypes::Interstitial, "revive_menu_close"), 0) << "the placement switch is off";
}

TEST_F(ReviveOfferTest, AWatchedVideoRevivesInOrderAndTheShieldStandsSixSeconds) {
  Open(12, 20);
  // Entering the offer may already have called the battle; clearing here leaves only what the
  // click and the paid video cause.
  battle.calls.clear();
  offer().OnClickWatchVideo();
  // The use is counted at the click, before the video has paid.
  EXPECT_EQ(offer().numberOfReviveUsed, 1);
  EXPECT_EQ(ads.Count(AdTypes::RewardedVideo, "continue_playing"), 1);
  EXPECT_EQ(current(), StateID::WatchVideoState) << "until the video has paid";
  // Stops the test if no callback was stored, since calling an empty std::function throws.
  ASSERT_TRUE(ads.lastRewardedSuccess);
  ads.lastRewardedSuccess();
  EXPECT_EQ(current(), StateID::InGameMenuState);
  const std::vector<std::string> order = {
      "ReviveAfterFireBallDeath",      "ResetBombAfterRevive", "StopDeathLoop", "ResumeAfterRevive",
      "Respawn_From_Death_Animations", "FadeBlastImpact",      "ShieldOn"};
  // Other battle calls are filtered out, but repeats are kept, so a step that runs twice fails the
  // comparison just as a wrong order does.
  std::vector<std::string> seen;
  for (const std::string& c : battle.calls)
    if (std::find(order.begin(), order.end(), c) != order.end()) seen.push_back(c);
  EXPECT_EQ(seen, order);
  EXPECT_EQ(battle.sounds.back(), ScreenCue::REVIVE);
  EXPECT_TRUE(global.skipInterstitial_IfReviveVideoWatched);
  EXPECT_TRUE(global.videoAdWatched);
  EXPECT_EQ(Param("game_revive", "revive_by"), "incent_vid");
  EXPECT_EQ(EventCount("pitch_revive_self_high_score_cta_tapped_conversion_success"), 1);
  EXPECT_EQ(trace.CountSeam("MissionHandler.TotalRevive"), 1);

  // Six seconds of game time, longer by a pause.
  EXPECT_TRUE(battle.shield);
  // The frames add up at 30 a second: 90 + 80 = 170 make 5.67 s and 12 more make 6.07 s. The 90
  // paused frames do not count; a shield on real time would be gone by the first check, after 8.67
  // s.
  Frames(90);  // 3 s
  engine.time().SetTimeScale(0);
  Frames(90);  // 3 s paused
  engine.time().SetTimeScale(1);
  Frames(80);  // 5.67 s of game time
  EXPECT_TRUE(battle.shield);
  Frames(12);  // 6.07 s
  EXPECT_FALSE(battle.shield);
}

TEST_F(ReviveOfferTest, AVideoThatPaysAfterTheOfferClosedRevivesNothing) {
  Open(12, 20);
  offer().OnClickWatchVideo();
  // The success callback outlives the offer in FakeAds, so it can be run after the close. It must
  // then leave the results screen in place and not resume the battle.
  offer().CloseButton();
  ASSERT_TRUE(ads.lastRewardedSuccess);
  ads.lastRewardedSuccess();
  EXPECT_EQ(current(), StateID::DeathMenuState);
  EXPECT_EQ(std::count(battle.calls.begin(), battle.calls.end(), "ResumeAfterRevive"), 0);
}

TEST_F(ReviveOfferTest, ThePurchaseButtonStartsTheRevivePurchase) {
  // The price is set before Open because the button's text is checked straight after entry.
  global.localizedPriceValue[2] = "$0.99";
  Open(12, 20);
  EXPECT_EQ(offer().buyReviveButtonText->text(), "$0.99");
  offer().OnClickBuyRevive();
  int n = 0;
  // The purchase shows up only as a trace entry. Reading the fields with a default lets entries
  // without a call or product count as no match.
  for (const auto& e : trace.events)
    n += e.type == "seam" && e.fields.value("call", "") == "InAppPurchase.ProceedToPurchase" &&
         e.fields.value("product", "") == "game_revive";
  EXPECT_EQ(n, 1);
  // No purchase completes in this test, so the flag is set by hand and the revive called directly.
  // ReviveNow must report "iap" and clear the flag, or a later revive would start with it still
  // set.
  offer().isReviveByIAP = true;
  offer().ReviveNow();
  EXPECT_EQ(Param("game_revive", "revive_by"), "iap");
  EXPECT_FALSE(offer().isReviveByIAP);
}

}  // namespace
}  // namespace ir::game::testing

namespace ir::game::testing {
namespace {

// Every interstitial placement of the screens, asked for only while its
// placement switch is on.
struct AdPlacementTest : ScreensFixture, ::testing::Test {};

// The handlers are called directly on their screens, without entering the pause or death screen
// first. Each row runs with its switch on and then off, so a request that ignores the switch fails
// the second pass.
TEST_F(AdPlacementTest, EachScreenAsksForItsPlacementWhileItsSwitchIsOn) {
  using Switch = bool InterstitialAdsPlacement::*;
  struct Case {
    const char* placement;
    Switch on;
    bool battle;  // the scene starts in the battle (else on the map)
    std::function<void(ScreenRoot&)> act;
  };
  const std::vector<Case> cases = {
      {"retry_on_pause_menu", &InterstitialAdsPlacement::retryOnPauseMenu, true,
       [](ScreenRoot& r) { r.pauseMenu->OnClickRetryGame(); }},
      {"home_on_pause_menu", &InterstitialAdsPlacement::homeOnPauseMenu, true,
       [](ScreenRoot& r) { r.pauseMenu->onClickHome(); }},
      {"retry", &InterstitialAdsPlacement::retry, true, [](ScreenRoot& r) { r.deathMenu->OnClickReplayGame(); }},
      {"back_button_after_losing_level", &InterstitialAdsPlacement::backButtonAfterLosingLevel, true,
       [](ScreenRoot& r) { r.deathMenu->onClickHome(); }},
      {"Tap_to_continue", &InterstitialAdsPlacement::tapToContinue, true,
       [](ScreenRoot& r) { r.deathMenu->OnClickLevelUnlockedPopup(); }},
      {"closing_settings_UI", &InterstitialAdsPlacement::closingSettingsUI, false,
       [](ScreenRoot& r) { r.levelSelection->OnSettingClose(); }},
  };
  for (const Case& c : cases) {
    for (bool on : {true, false}) {
      SCOPED_TRACE(std::string(c.placement) + (on ? " on" : " off"));
      // Back to the defaults, so a switch set by an earlier pass does not stay behind.
      ads.values = {};
      // The dot binds tighter than the member pointer operator, so c.on is read first and then
      // picks the switch inside the placements struct.
      ads.values.showInterstitialAdsInPlacements.*c.on = on;
      Build(c.battle);
      // Loading the scene can request ads of its own, such as the banner on the map; only what the
      // handler asks for is to be counted.
      ads.requests.clear();
      c.act(*root);
      EXPECT_EQ(ads.Count(AdTypes::Interstitial, c.placement), on ? 1 : 0);
    }
  }
}

TEST_F(AdPlacementTest, TheMapShowsTheBannerAndTheBattleAndLeavingHideIt) {
  Build();
  EXPECT_EQ(ads.Count(AdTypes::Banner, "home_screen"), 1);
  // Forgets anything hidden while the scene loaded, so the count of 2 belongs to the state change
  // alone.
  ads.hidden.clear();
  fsm().changeState(StateID::InGameMenuState, false);
  EXPECT_EQ(std::count(ads.hidden.begin(), ads.hidden.end(), AdTypes::Banner), 2) << "map exit and battle entry";
}

TEST_F(AdPlacementTest, TheMapsVideoButtonAsksForTheUnlockVideo) {
  Build();
  Frames(10);
  root->levelSelection->levelIDForAdWatch = 1;
  root->levelSelection->OnClickWatchAdsToUnlockLevel();
  EXPECT_EQ(ads.Count(AdTypes::RewardedVideo, "new_location_unlock"), 1);
  ASSERT_TRUE(ads.lastRewardedSuccess);
  ads.lastRewardedSuccess();
  EXPECT_EQ(global.adWatchCount(), 1);
  // The switch is read at the click, so turning it off needs no new scene. The requests are not
  // cleared, and a count that stays at 1 means the second click asked for nothing.
  ads.values.showRewardedVideoAdsInPlacement.newLocationUnlock = false;
  root->levelSelection->OnClickWatchAdsToUnlockLevel();
  EXPECT_EQ(ads.Count(AdTypes::RewardedVideo, "new_location_unlock"), 1) << "its switch is off";
}

}  // namespace
}  // namespace ir::game::testing
