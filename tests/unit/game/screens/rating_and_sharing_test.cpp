// The rating prompt over the results, the share component and the link
// control, reached as the results screen reaches them: through the rating
// and sharing service.
#include <gtest/gtest.h>

#include "game/screens/general_sharing.h"
#include "game/screens/rate_us.h"
#include "game/screens/rating_and_sharing.h"
#include "game/screens/url_handler.h"
#include "game/social/android_native.h"
#include "platform/desktop_sides.h"
#include "platform/url_opener.h"
#include "screens_fixture.h"

namespace ir::game {
namespace {

// These addresses serve both as the opener's allow list and as the prompt's settings, so what the
// prompt asks for is what the opener accepts.
constexpr const char* kStore = "https://store.example/iron-rampart";
constexpr const char* kMail = "help@rampart.example";

class RatingTest : public ::testing::Test, public testing::ScreensFixture {
protected:
  // Only what the build settings name may open, as in the game.
  platform::RecordingUrlOpener opener{platform::UrlAllowList({kStore}, {kMail})};
  RatingAndSharing service{trace};
  platform::MemoryClipboard clipboard;
  // The clipboard is passed as a function that is called when needed. It captures this fixture,
  // and the clipboard is declared first, so it is still alive when this member is destroyed.
  AndroidNative native{AndroidNativeParts{
      toasts, trace, logger, [this]() -> platform::Clipboard& { return clipboard; }, {}, {}, {}, nullptr}};
  // Both pointers refer to objects owned by the scene. Each call of Die builds a new scene and
  // sets them again, so they must not be kept across it.
  RateUs* rateUs = nullptr;
  engine::GameObject* popup = nullptr;

  // The results of a run, with the prompt and the share component in the scene.
  void Die() {
    Build(true);
    // The service is connected after the build and both components are attached before the change
    // of state, because the results screen asks for the prompt on entry. Without the service that
    // request ends as a traced seam.
    root->ctx.rating = &service;
    engine::Scene& s = *engine.activeScene();
    auto& holder = s.CreateGameObject("RatingAndSharing");
    rateUs = &holder.AddComponent<RateUs>(*root, opener, RateUsSettings{kStore, kMail, "Iron Rampart"});
    popup = &s.CreateGameObject("RateUsPopup");
    popup->SetActive(false);
    rateUs->rateUsPopup = popup;
    rateUs->deathMenu = panels.deathMenu;
    for (int i = 0; i < 5; ++i) rateUs->GoldStars[static_cast<size_t>(i)] = &s.CreateGameObject("Gold", popup);
    service.Attach(rateUs);
    service.Attach(&holder.AddComponent<GeneralSharing>(native, global, logger, std::filesystem::path()));
    battle.dead = true;
    fsm().changeState(StateID::DeathMenuState, false);
  }
  // The argument is in seconds, so callers multiply their minutes by 60.
  void PlayMinutes(int seconds) { global.set_GameDurationForRatingPitch(seconds); }
};

TEST_F(RatingTest, OpensOnlyAfterThePlayTimeThresholdAndOncePerProcess) {
  PlayMinutes(30 * 60);  // not more than 30 minutes: no prompt
  Die();
  EXPECT_FALSE(popup->activeSelf());
  // Play time below the limit is kept and goes on adding up. Once the prompt has been shown it
  // starts again from 0.
  EXPECT_EQ(global.GameDurationForRatingPitch(), 30 * 60);

  PlayMinutes(30 * 60 + 1);
  Die();
  EXPECT_TRUE(popup->activeSelf());
  EXPECT_EQ(global.GameDurationForRatingPitch(), 0);
  EXPECT_EQ(EventCount("misc_ratingpitch_shown"), 1);

  PlayMinutes(31 * 60);  // the same process: not again
  Die();
  EXPECT_FALSE(popup->activeSelf());
  EXPECT_EQ(EventCount("misc_ratingpitch_shown"), 1);
}

// Any number of stars leads to the store, even one. The events are not cleared between rows, so
// the totals are 2 for the star rows and 3 for all the ways together.
TEST_F(RatingTest, EveryWayToTheStoreOpensItsPageAndMarksTheGameRated) {
  struct Case {
    const char* what;
    int stars;  // 0: the store button
  };
  for (const Case& c : {Case{"one star", 1}, Case{"five stars", 5}, Case{"the store button", 0}}) {
    SCOPED_TRACE(c.what);
    // Wiping the preferences removes the rated mark of the row before, and clearing showAppRater
    // lifts the limit of one prompt per process. Without both, later rows could find no prompt to
    // act on.
    prefs.DeleteAll();
    opener.opened.clear();
    global.showAppRater = false;
    PlayMinutes(31 * 60);
    Die();
    ASSERT_TRUE(popup->activeSelf());
    if (c.stars > 0)
      rateUs->ClickedOnStar(c.stars);
    else
      rateUs->GoToStore();
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_EQ(opener.opened, std::vector<std::string>{kStore});
    EXPECT_EQ(prefs.GetInt(RateUs::kRatedKey), 1);
    // The star at index i is lit when i is below the number chosen: one star lights index 0, five
    // light them all, and the store button lights none.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(rateUs->GoldStars[static_cast<size_t>(i)]->activeSelf(), i < c.stars);
    EXPECT_EQ(current(), StateID::DeathMenuState);
  }
  EXPECT_EQ(EventCount("misc_ratinggate_rated"), 2);
  EXPECT_EQ(EventCount("misc_ratingpitch_succeed"), 3);
}

// The prompt uses up the first press, so the results screen behind it must not act on it. Putting
// the prompt off stores neither key, which leaves a later process free to ask again.
TEST_F(RatingTest, BackPressIsTheLaterButtonAndStopsThere) {
  PlayMinutes(31 * 60);
  Die();
  ASSERT_TRUE(popup->activeSelf());
  fsm().DeliverBackPress();
  EXPECT_FALSE(popup->activeSelf());
  EXPECT_EQ(current(), StateID::DeathMenuState) << "the press must not reach the results screen";
  EXPECT_EQ(EventCount("misc_ratingpitch_fail"), 1);
  EXPECT_EQ(EventCount("misc_ratingpitch_maybelater"), 1);
  EXPECT_FALSE(prefs.HasKey(RateUs::kRatedKey));
  EXPECT_FALSE(prefs.HasKey(RateUs::kNeverKey));
  fsm().DeliverBackPress();  // the prompt is gone: the results screen goes home
  EXPECT_EQ(current(), StateID::LevelSelectionState);
}

TEST_F(RatingTest, NeverIsStoredAndKeepsLaterProcessesFromAsking) {
  PlayMinutes(31 * 60);
  Die();
  rateUs->NeverClicked();
  EXPECT_FALSE(popup->activeSelf());
  EXPECT_EQ(prefs.GetInt(RateUs::kNeverKey), 1);
  // A later process (the flags are read again when the prompt first runs).
  global.showAppRater = false;
  PlayMinutes(60 * 60);
  Die();
  EXPECT_TRUE(rateUs->isNeverClicked);
  EXPECT_FALSE(popup->activeSelf());
  EXPECT_EQ(EventCount("misc_ratingpitch_shown"), 1);
}

// The subject is percent-encoded, the address is not. An "&" or "=" left as it is in the subject
// would be read as the start of another mail field, so they become %26 and %3D.
TEST_F(RatingTest, FeedbackMailIsAnAddressTheOpenerAccepts) {
  PlayMinutes(31 * 60);
  Die();
  rateUs->GiveFeedBack();
  EXPECT_FALSE(popup->activeSelf());
  EXPECT_TRUE(opener.refused.empty());
  EXPECT_EQ(opener.opened,
            std::vector<std::string>{"mailto:help@rampart.example?subject=Feedback%3A%20Iron%20Rampart"});
  EXPECT_EQ(RateUs::FeedbackAddress("a.b@c.example", "x&y=z"), "mailto:a.b@c.example?subject=Feedback%3A%20x%26y%3Dz");
}

TEST_F(RatingTest, ShareHandsThePreparedTextToTheClipboardAfterAFifthOfASecond) {
  Die();
  root->deathMenu->OnClickIntentShare();
  EXPECT_TRUE(clipboard.text().empty());
  // Eight frames last about 0.27 s, which passes the 0.2 s delay; the check before the loop shows
  // that nothing is copied at once.
  for (int i = 0; i < 8; ++i) engine.Frame();
  EXPECT_EQ(clipboard.text(), global.ShareText);
  // rfind with position 0 can match only at the beginning, so this tests the prefix and leaves the
  // link after it open.
  EXPECT_EQ(clipboard.text().rfind("My high score is 0 in Iron Rampart. Can you beat it?\n", 0), 0u);
  ASSERT_NE(toasts.current(), nullptr);
  EXPECT_EQ(toasts.current()->text, AndroidNative::kShareToast);
  EXPECT_TRUE(log->Contains("Media Share"));
}

// Build is called directly, so no rating service is connected. The results screen then has to
// record each request in the trace and carry on without a null access.
TEST_F(RatingTest, WithoutAServiceTheCallsAreSeams) {
  Build(true);
  PlayMinutes(31 * 60);
  battle.dead = true;
  fsm().changeState(StateID::DeathMenuState, false);
  EXPECT_EQ(trace.CountSeam("RateUs.EnableRateUsPopup"), 1);
  root->deathMenu->OnClickIntentShare();
  EXPECT_EQ(trace.CountSeam("GeneralSharing.OnAndroidMediaSharingClick"), 1);
}

// An empty address never reaches the opener and is only logged. One on the allow list is opened,
// and any other is passed on but ends among the refused ones.
TEST_F(RatingTest, LinkControlOpensItsAddressOrOnlyLogs) {
  Build(true);
  auto& object = engine.activeScene()->CreateGameObject("Link");
  auto& link = object.AddComponent<UrlHandler>(opener, logger, trace);
  link.OnClick();
  EXPECT_TRUE(log->Contains("URL is not provided."));
  EXPECT_TRUE(opener.opened.empty());
  EXPECT_TRUE(opener.refused.empty());
  link.url = kStore;
  link.OnClick();
  EXPECT_EQ(opener.opened, std::vector<std::string>{kStore});
  link.url = "https://elsewhere.example/";
  link.OnClick();
  EXPECT_EQ(opener.refused, std::vector<std::string>{"https://elsewhere.example/"});
}

}  // namespace
}  // namespace ir::game
