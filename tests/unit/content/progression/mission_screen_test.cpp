// The mission screen inside the real main scene: the statistics panel, the
// rank-progress texts, the ladder pictures and reward badge, the popups of
// the castle map and the run start, and the results screen's announcement
// chain after a rank-up mission.
#include <gtest/gtest.h>

#include <set>

#include "content/landscape_scene.h"
#include "content/progression/progression_scene.h"
#include "content/scene_registry.h"
#include "content/social/play_services_process.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "game/analytics/analytics_sink.h"
#include "game/foundation/dependency_resolver.h"
#include "game/progression/i_missions.h"
#include "game/progression/mission_ladder.h"
#include "game/screens/menu_system.h"
#include "game/screens/mission_menu_state.h"
#include "unit/game/battle/trace_recorder.h"
#include "unit/game/core/game_fixture.h"

namespace ir::content {
namespace {

using game::MissionHandler;
using game::MissionLadder;
using game::MissionMenuState;
using game::StateID;

// Drives the mission screen through a whole game: each test writes prefs and globals, calls Load
// to build the main scene from them, then clicks buttons or changes menu states and reads the
// resulting texts, pictures and prefs. Setup has to come before Load, because the scene derives
// its state, such as the player's rank, from the stored completion flags. Prefs outlive a reload,
// so a test can load again and see what the previous run left behind. Mission m is slot m % 6 of
// castle m / 6, and each third mission raises the rank.
class MissionScreenTest : public ::testing::Test {
protected:
  game::testing::TestGame test;
  // Bound to the game that `test` owns, so it has to stay declared after it.
  game::Game& g = *test.game;

  MissionScreenTest() {
    // Targets 10 + m, rewards 1 + m: every slot told apart; mission 2 raises the rank.
    for (int m = 0; m < MissionLadder::kMissionCount; ++m)
      MissionLadder::CastleTable(g.balanceTables().MissionHandler, m / 6)[static_cast<size_t>(m % 6)] =
          game::MissionData(10 + m, 1 + m);
    RegisterScenes(g);
    // The scene's process-wide values without the synthesised sounds (a
    // silent battle builds in a fraction of the time).
    auto process = std::make_shared<LandscapeProcess>();
    g.services().resolver.Register<LandscapeProcess>(process);
  }

  // Brings up the castle map, or the battle when `battle` is true. The two frames after the
  // immediate load let the new scene settle before a test looks at it.
  void Load(bool battle = false) {
    g.global().isGamePlayState = battle;
    g.global().SaveGamePrefs();
    g.engine().sceneManager().LoadSceneNow(std::string(kMainSceneName));
    Frames(2);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) g.engine().Frame();
  }
  // Frames that also let the outside services' stand-ins answer.
  void GameFrames(int n) {
    for (int i = 0; i < n; ++i) g.Frame();
  }
  engine::Scene& scene() { return *g.engine().activeScene(); }
  MissionMenuState& screen() { return *scene().Find("MissionMenuState")->GetComponent<MissionMenuState>(); }
  ProgressionScene& parts() { return *scene().Find("Progression")->GetComponent<ProgressionScene>(); }
  game::MenuSystem& fsm() { return *screen().root().menuSystem; }
  // Looks the name up anew on each call, so the same name still works after Load has replaced the
  // scene.
  engine::GameObject& Object(const std::string& name) {
    engine::GameObject* o = scene().Find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  std::string TextOf(const std::string& name) { return Object(name).GetComponent<engine::Text>()->plainText(); }
  // True only if the object and its parents are all active. Tests that care about an object's own
  // switch, whatever its parents do, read activeSelf instead.
  bool Active(const std::string& name) { return Object(name).activeInHierarchy(); }
  void Click(const std::string& name) { EXPECT_TRUE(Object(name).GetComponent<engine::Button>()->Click()) << name; }

  // Marks the first `done` slots of a castle complete and writes an explicit false to the others,
  // so a later call also clears what an earlier one set. StoreFlags(0, 4) completes missions 0 to
  // 3 and leaves 4 and 5 open. The values are encrypted with the game's own key object, as the
  // stored flags are expected to be.
  void StoreFlags(int castle, int done) {
    for (int slot = 0; slot < 6; ++slot)
      g.prefs().SetString(MissionHandler::MissionCompletedKey(castle, slot),
                          g.global().aesEncryption().EncryptBool(slot < done));
  }
  void SetInt(const char* key, int32_t v) { g.prefs().SetInt(key, v); }
  int32_t Int(const char* key, int32_t fallback = 0) { return g.prefs().GetInt(key, fallback); }
};

TEST_F(MissionScreenTest, StatisticsPanelShowsInitiateAndPlayTimeWithinTheDay) {
  // 25 h 3 min 4 s: the panel drops the whole day, so the expected text is 01:03:04 and not
  // 25:03:04.
  SetInt("TotalGameplayTimeAllCastel", 25 * 3600 + 3 * 60 + 4);
  SetInt("TotalKillsAllCastel", 321);
  Load();
  screen().OnClickMissionButton();
  EXPECT_EQ(fsm().CurrentStateID(), StateID::MissionMenuState);
  Click("StatisticsButton");
  EXPECT_TRUE(Active("StatisticsScreen"));
  EXPECT_EQ(TextOf("StatisticsValue0"), "INITIATE");
  EXPECT_EQ(TextOf("StatisticsValue1"), "321");
  EXPECT_EQ(TextOf("StatisticsValue11"), "01:03:04");
  // Rank 0 leaves the screen's rank name and number as the scene set them.
  EXPECT_EQ(TextOf("PlayerRankName"), "INITIATE");
  EXPECT_EQ(TextOf("PlayerRankNumber"), "1");

  // Back closes the panel first, then leaves for the castle map.
  screen().OnBackButtonUsed();
  EXPECT_FALSE(Active("StatisticsScreen"));
  EXPECT_EQ(fsm().CurrentStateID(), StateID::MissionMenuState);
  screen().OnBackButtonUsed();
  EXPECT_EQ(fsm().CurrentStateID(), StateID::LevelSelectionState);
}

TEST_F(MissionScreenTest, RankProgressTextsFollowCastleAndRank) {
  struct Case {
    int castle, done0, done1;
    const char* text;
  } cases[] = {{0, 6, 3, "3/3"}, {1, 0, 0, "1/5"}, {2, 6, 6, "5/7"}};
  // The expected texts fit rank + 1 over the castle's count of 3, 5 or 7, capped at that count.
  // Nine missions done give rank 3, so castle 0 shows 3/3 rather than 4/3; twelve give rank 4, so
  // castle 2 shows 5/7.
  for (const auto& c : cases) {
    StoreFlags(0, c.done0);
    StoreFlags(1, c.done1);
    // The prefs carry over from one case to the next, so the rank saved by the previous case is
    // reset before the scene works it out again.
    SetInt("PlayerRank", 0);
    g.global().levelId = c.castle;
    Load();
    EXPECT_EQ(TextOf("PlayerRankTextInGame"), c.text) << c.castle;
    EXPECT_EQ(TextOf("PlayerRankTextDeathMenu"), c.text) << c.castle;
  }
}

TEST_F(MissionScreenTest, LadderShowsFoundCurrentAndLockedPicturesAndTheReward) {
  StoreFlags(0, 4);  // rank 1, mission 4 current
  g.global().set_isEnergyEnabled(true);
  Load();
  screen().OnClickMissionButton();
  // Compares picture pointers, so a match means the image shows that very picture and not one that
  // looks alike.
  auto art = [&](int m) { return Object("Mission" + std::to_string(m)).GetComponent<engine::Image>()->art; };
  const auto& mc = screen().missionCollectibles;
  for (int m = 0; m < 4; ++m) EXPECT_EQ(art(m), mc[static_cast<size_t>(m)].collectibleUnlockedSprite) << m;
  EXPECT_EQ(art(4), mc[4].collectibleCurrentSprite);
  EXPECT_EQ(art(5), mc[5].collectibleLockedSprite);
  EXPECT_EQ(Object("MissionEnergyPoints").parent(), &Object("Mission4"));
  // Mission 4 pays 1 + 4 = 5, and the badge hangs on the current mission's picture.
  EXPECT_EQ(TextOf("MissionEnergyPointsText"), "+5");
  // Row 0 covers missions 0 to 2, all done, and shows its insignia. Row 1 covers 3 to 5, so it
  // still lists the current mission with its target of 10 + 4 = 14.
  EXPECT_EQ(TextOf("RankRow0Text"), "ALL MISSIONS OF THIS RANK COMPLETE");
  EXPECT_EQ(Object("RankRow0Insignia").GetComponent<engine::Image>()->art, screen().playerRankDetail[0].rankSprite);
  EXPECT_NE(Object("RankRow1Insignia").GetComponent<engine::Image>()->art, screen().playerRankDetail[1].rankSprite);
  EXPECT_NE(TextOf("RankRow1Text").find("Defeat 14 enemies. 0/14"), std::string::npos);
  EXPECT_EQ(TextOf("PlayerRankName"), "NEOPHYTE");
  // The number shown is rank + 1, while the name comes from index rank - 1.
  EXPECT_EQ(TextOf("PlayerRankNumber"), "2");
}

TEST_F(MissionScreenTest, AllMissionsCompleteHidesBadgeMapPopupAndRunStartPopup) {
  for (int c = 0; c < 3; ++c) StoreFlags(c, 6);
  g.global().set_isEnergyEnabled(true);
  Load();
  // No rank was stored here: loading the scene worked out 6 from the 18 completion flags.
  EXPECT_EQ(Int("PlayerRank"), 6);
  EXPECT_FALSE(Active("MissionProgressPopup"));
  screen().OnClickMissionButton();
  EXPECT_FALSE(Object("MissionEnergyPoints").activeSelf());
  // With no mission left, the run start has nothing to announce in any castle, so each one is
  // loaded as a battle.
  for (int castle = 0; castle < 3; ++castle) {
    g.global().levelId = castle;
    Load(true);
    EXPECT_FALSE(Object("CurrentMissionPopup").activeSelf()) << castle;
  }
}

TEST_F(MissionScreenTest, MapPopupSitsOnTheCastleOfTheRank) {
  StoreFlags(0, 6);  // rank 2: castle 1's first mission
  Load();
  engine::GameObject& popup = Object("MissionProgressPopup");
  EXPECT_TRUE(popup.activeInHierarchy());
  EXPECT_EQ(popup.parent(), &Object("Castle1"));
  EXPECT_FLOAT_EQ(popup.transform().localPosition().y, 224);
  // Mission 6 is castle 1's first slot, hence the target 10 + 6 = 16.
  EXPECT_NE(TextOf("LevelScreenMissionText").find("Defeat 16 Cannoneers in a single run."), std::string::npos);
}

TEST_F(MissionScreenTest, RankUpRunAnnouncesItemThenRankThenShowsResults) {
  StoreFlags(0, 2);  // mission 2 (dodge 12 crossbow attacks, reward 3) raises the rank
  // Two short of mission 2's target of 10 + 2 = 12, so the single check below completes it.
  SetInt("DodgeCounterTotal", 10);
  SetInt("EnergyPoints", 20);
  Load(true);
  EXPECT_TRUE(Object("CurrentMissionPopup").activeSelf());
  EXPECT_EQ(g.screensStatics().pauseMissionIndex, 2);

  parts().seams->CheckMission(2);  // an answered chariot attack: +2 dodges
  // The pref holds the next mission's index: mission 2 is done, so it reads 3.
  EXPECT_EQ(Int("SpearFearCurrentMisssion"), 2 + 1);
  EXPECT_EQ(Int("PlayerRank"), 1);
  // 20 + 3: the reward is paid when the mission completes, before any popup appears.
  EXPECT_EQ(Int("EnergyPoints"), 23);  // granted at completion
  EXPECT_TRUE(screen().anyItemUnlocked());

  // The results state is requested, but the announcements come first: the DeathMenu object stays
  // hidden until both popups are clicked away.
  fsm().changeState(StateID::DeathMenuState, false);
  EXPECT_TRUE(Active("ItemUnlockPopup"));
  EXPECT_EQ(TextOf("ItemUnlockTitle"), "NEW ITEM FOUND");
  EXPECT_EQ(Object("ItemUnlockStar").GetComponent<engine::Image>()->art,
            screen().missionCollectibles[2].collectibleUnlockedSprite);
  EXPECT_FALSE(Active("DeathMenu"));

  // The same popup object is reused: this click swaps the item for the rank, and the next one
  // closes it.
  Click("CollectibleButton");
  EXPECT_TRUE(Active("ItemUnlockPopup"));
  EXPECT_EQ(TextOf("ItemUnlockTitle"), "RANK UP");
  EXPECT_EQ(TextOf("CollectibleText"), "NEOPHYTE");
  EXPECT_EQ(Object("ItemUnlockStar").GetComponent<engine::Image>()->art, screen().playerRankDetail[0].rankSprite);
  // 23 + 3: the rank announcement pays mission 2's reward a second time.
  EXPECT_EQ(Int("EnergyPoints"), 26);  // and again for the rank announcement
  EXPECT_FALSE(g.missionHandlerStatics().isRankUpgrade);

  Click("CollectibleButton");
  EXPECT_FALSE(Active("ItemUnlockPopup"));
  EXPECT_TRUE(Active("DeathMenu"));

  // The next run's battle screen plays the helmet change once.
  EXPECT_EQ(Int("IsHelmetUpgrade"), 1);
  Load(true);
  EXPECT_TRUE(Object("HelmetUpgradeParticle").activeSelf());
  // The flag is spent as the battle loads, so a further run would not play the effect again.
  EXPECT_EQ(Int("IsHelmetUpgrade"), 0);
  Frames(120);
  EXPECT_FALSE(Object("HelmetUpgradeParticle").activeSelf());
}

TEST_F(MissionScreenTest, PauseShowsTheRunsMissionAndLeavesItTickedOnceFound) {
  StoreFlags(0, 0);
  // One short of mission 0's target of 10.
  SetInt("TotalAll", 9);
  Load(true);
  fsm().changeState(StateID::PauseMenuState, false);
  EXPECT_TRUE(Object("CurrentMissionPopup").activeSelf());
  EXPECT_FALSE(Object("TickCompleted").activeSelf());
  EXPECT_NE(TextOf("InGameMissionText").find("Defeat 10 enemies. 9/10"), std::string::npos);
  fsm().changeState(StateID::InGameMenuState, false);

  parts().seams->CheckMission(0);  // the tenth enemy completes mission 0
  EXPECT_TRUE(screen().anyItemUnlocked());
  // Pausing and resuming once more refreshes the popup, which then keeps its tick and the found
  // picture.
  fsm().changeState(StateID::PauseMenuState, false);
  fsm().changeState(StateID::InGameMenuState, false);
  EXPECT_TRUE(Object("TickCompleted").activeSelf());
  EXPECT_EQ(Object("InGameMissionImage").GetComponent<engine::Image>()->art,
            screen().missionCollectibles[0].collectibleUnlockedSprite);

  // The next cleared wave flies the found item up once (on game time).
  g.engine().time().SetTimeScale(1);
  parts().seams->ShowCollectibles();
  EXPECT_TRUE(Object("CollectibleParticle").activeSelf());
  EXPECT_EQ(Object("CollectibleParticlePicture").GetComponent<engine::Image>()->art,
            screen().missionCollectibles[0].collectibleUnlockedSprite);
  Frames(90);
  EXPECT_FALSE(Object("CollectibleParticle").activeSelf());
  // The find was used up by the first call, so a second cleared wave shows nothing.
  parts().seams->ShowCollectibles();
  EXPECT_FALSE(Object("CollectibleParticle").activeSelf());
}

TEST_F(MissionScreenTest, ResultsScreenRecordsDeathAchievementsAndPlayTime) {
  // One short of the fifty deaths that achievement 9 needs; entering the results screen adds the
  // last.
  g.global().set_deathCounter(49);
  Load(true);
  g.engine().time().SetTimeScale(1);
  GameFrames(300);  // ten seconds of the run; the play services sign in meanwhile
  fsm().changeState(StateID::DeathMenuState, false);
  // The results are reported through the play services, which answer only in game frames, so a few
  // are run before the checks.
  GameFrames(10);
  EXPECT_EQ(Int("achivementCompletedUpdated9"), 1);  // Die_50_times
  EXPECT_EQ(Int("achivementCompletedUpdated10"), 0);
  EXPECT_EQ(EnsurePlayServices(g).service->UnlockedAchievements(),
            (std::set<std::string>{g.achievementManager().achievementIds[9]}));
  // The run lasted about ten seconds; one second either way allows for loading and rounding.
  EXPECT_GE(Int("TotalGameplayTimeAllCastel"), 9);
  EXPECT_LE(Int("TotalGameplayTimeAllCastel"), 11);
}

// A visit to the mission screen and back re-enters the results screen: the
// run's end is counted and reported once all the same.
TEST_F(MissionScreenTest, ResultsCountTheRunOnceWhateverScreensAreVisited) {
  auto capture = std::make_shared<game::CaptureAnalyticsSink>();
  g.analytics().sinks.Add(capture);
  game::testing::TraceRecorder trace;
  g.trace().AddListener(&trace);
  // With a threshold of two, counting this one record run twice would wrongly complete achievement
  // 8.
  g.balanceTables().AchievementManager.achievementUnlockValue[8] = 2;  // beat the best twice
  Load(true);
  GameFrames(30);                             // signed in to the games service
  g.global().beatenHighScoreThisGame = true;  // this run set a record
  fsm().changeState(StateID::DeathMenuState, false);
  Frames(2);
  // Two round trips enter the results screen three times in all, so counting on each entry would
  // give 3 instead of 1.
  for (int visit = 0; visit < 2; ++visit) {
    Click("ResultsMissionButton");
    ASSERT_EQ(fsm().CurrentStateID(), StateID::MissionMenuState);
    Click("MissionBackButton");
    ASSERT_EQ(fsm().CurrentStateID(), StateID::DeathMenuState);
    Frames(2);
  }
  // The recorder is a local that dies before the game does, so it is detached here.
  g.trace().RemoveListener(&trace);
  auto count = [&](std::string_view name) {
    int n = 0;
    for (const auto& e : capture->events()) n += e.name == name;
    return n;
  };
  EXPECT_EQ(g.global().deathCounter(), 1);
  EXPECT_EQ(g.global().beatHighScoreCounter(), 1);
  EXPECT_EQ(Int("achivementCompletedUpdated8"), 0);  // one record run is not two
  EXPECT_EQ(count("game_over"), 1);
  EXPECT_EQ(count("performance_gameplay_over"), 1);
  int scores = 0;
  // Adds one for each games event whose "event" field is ReportScore; events without that field
  // compare as an empty string.
  for (const auto& e : trace.Of("games")) scores += e.fields.value("event", "") == "ReportScore";
  EXPECT_EQ(scores, 1);
}

TEST_F(MissionScreenTest, MissionButtonReportsTheRankScreenAndItsFirstTapOnce) {
  auto capture = std::make_shared<game::CaptureAnalyticsSink>();
  g.analytics().sinks.Add(capture);
  Load();
  auto count = [&](std::string_view name) {
    int n = 0;
    for (const auto& e : capture->events()) n += e.name == name;
    return n;
  };
  for (int i = 0; i < 2; ++i) {
    Click("MapMissionButton");
    EXPECT_EQ(fsm().CurrentStateID(), StateID::MissionMenuState);
    Click("MissionBackButton");
    EXPECT_EQ(fsm().CurrentStateID(), StateID::LevelSelectionState);
  }
  // Two visits show the screen twice, but the first-tap event belongs to the first visit only.
  EXPECT_EQ(count("ftue_funnel_progressionscreen_informationbutton_tapped"), 1);
  EXPECT_EQ(count("navig_screen_shown"), 2);
  const game::CaptureAnalyticsSink::Event* shown = nullptr;
  // Without a break the loop keeps the last match, so the second visit is the one examined.
  for (const auto& e : capture->events())
    if (e.name == "navig_screen_shown") shown = &e;
  ASSERT_NE(shown, nullptr);
  ASSERT_NE(shown->Find("current_screen"), nullptr);
  EXPECT_EQ(*shown->Find("current_screen"), "rank_screen");
  EXPECT_EQ(*shown->Find("source_screen"), "locationscreen");
}

// The screens reach the missions registered in the service registry, and a
// reload leaves them attached to the new scene's parts (the old scene's end
// must not detach what the new build attached).
TEST_F(MissionScreenTest, TheScreensReachTheRegisteredMissionsAcrossAReload) {
  Load();
  // Holding the pointer across the reload lets the checks below compare against the same missions
  // object.
  const std::shared_ptr<game::IMissions> registered = game::ResolveMissions(g.services().resolver);
  ASSERT_NE(registered, nullptr);
  EXPECT_EQ(&screen().root().missions(), registered.get());

  Load(true);
  EXPECT_EQ(&screen().root().missions(), registered.get());
  // Set through the new scene's model and read through the handle taken before the reload. Both
  // values are tried, so a flag stuck at either one would fail.
  parts().model->set_anyItemUnlocked(true);
  EXPECT_TRUE(registered->AnyItemUnlocked());
  parts().model->set_anyItemUnlocked(false);
  EXPECT_FALSE(registered->AnyItemUnlocked());
}

}  // namespace
}  // namespace ir::content
