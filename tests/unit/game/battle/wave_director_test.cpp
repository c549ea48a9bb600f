#include <set>

#include "unit/game/battle/battle_fixture.h"

namespace ir::game::testing {
namespace {

using WaveDirector = BattleFixture;

TEST_F(WaveDirector, ThirdKillEndsTheFirstWaveAndTheNextAttackComesThreeSecondsLaterAtStepOne) {
  StartRun(0);
  ai->scriptedKind = kRightSpear;
  Frames(1);
  ASSERT_EQ(trace.Count("attack"), 1u);
  ReleaseAndKill();
  ReleaseAndKill();
  EXPECT_FALSE(ai->wait_For_Wave);
  EXPECT_EQ(trace.Count("attack"), 3u);
  Release();
  Kill();
  const double waveEnd = Now();
  EXPECT_TRUE(ai->wait_For_Wave);
  EXPECT_EQ(ai->Total_Enemies_Killed, 3);
  ASSERT_EQ(trace.Count("wave_end"), 1u);
  // Nothing is chosen during the gap.
  RunSeconds(2.9);
  EXPECT_EQ(trace.Count("attack"), 3u);
  RunSeconds(0.2);
  auto attacks = trace.Of("attack");
  ASSERT_EQ(attacks.size(), 4u);
  EXPECT_NEAR(attacks[3].t - waveEnd, 3.0, 1.5 / 30);
  EXPECT_GT(attacks[3].t - waveEnd, 3.0);
  EXPECT_EQ(attacks[3].fields["step"], 1);
  EXPECT_EQ(attacks[3].fields["wave"], 2);
  EXPECT_EQ(ai->difficulty_ID, 1);
  EXPECT_EQ(ai->Enemies_Killed_in_curr_wave, 0);
}

// Past the last difficulty step the trace still says which wave ended at
// which step, and which wave the hero died in; the reports' "current_wave"
// follows the director's wave counter.
TEST_F(WaveDirector, LateWavesAreTracedWithTheirWaveAndStepAndReportedAsTheCurrentWave) {
  StartRun(0);
  AnalyticsLiveValues live;
  ai->analyticsLive = &live;
  ai->scriptedKind = kRightSpear;
  // Wave 29, played at the last step, one kill short of its quota.
  ai->difficulty_ID = 19;
  ai->waveNumber = 29;
  Frames(1);
  ai->Enemies_Killed_in_curr_wave = tables.AIHandler.maxEnemies_Array[19] - 1;
  ReleaseAndKill();
  auto ends = trace.Of("wave_end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].fields["wave"], 29);
  EXPECT_EQ(ends[0].fields["step"], 19);
  EXPECT_EQ(live.inGameWaveCounter, ai->inGameWaveCounter);
  EXPECT_EQ(live.inGameWaveCounter, 2);
  ai->GameOver(kRightSpear);
  auto deaths = trace.Of("death");
  ASSERT_EQ(deaths.size(), 1u);
  EXPECT_EQ(deaths[0].fields["wave"], 29);
}

TEST_F(WaveDirector, NoBombComesTwiceFromOneSideButEitherMayFollowASpear) {
  StartRun(1);
  std::set<std::pair<int, int>> followers;
  int prev = -1;
  for (int i = 0; i < 400; ++i) {
    Frames(1);
    int kind = ai->currentAINumber;
    if (kind >= kRightBomb) {
      EXPECT_NE(kind, prev) << "attack " << i;
    }
    if (prev >= 0) followers.insert({prev, kind});
    prev = kind;
    ai->ResetArrows(
        kProjectileNames[static_cast<size_t>(kind == kChariots ? 2 : (kind >= kRightBomb ? kind + 1 : kind))]);
  }
  for (int spear : {kRightSpear, kLeftSpear}) {
    EXPECT_TRUE(followers.count({spear, kRightBomb})) << spear;
    EXPECT_TRUE(followers.count({spear, kLeftBomb})) << spear;
  }
  EXPECT_TRUE(followers.count({kRightBomb, kLeftBomb}));
  EXPECT_TRUE(followers.count({kLeftBomb, kRightBomb}));
}

TEST_F(WaveDirector, ASpeedUpWaveShowsItsBannerAndConsumesNoText) {
  StartRun(0);
  ai->scriptedKind = kLeftSpear;
  // Wave 1 ends with an ordinary text pair.
  Frames(1);
  for (int k = 0; k < 3; ++k) ReleaseAndKill();
  EXPECT_EQ(ai->random_wave_txt_id_counter, 1);
  EXPECT_EQ(ai->waveTextHead->text().rfind("Head ", 0), 0u) << ai->waveTextHead->text();
  // The end of wave 4 (step 3) comes before a speed-up step.
  RunSeconds(3.2);
  ai->difficulty_ID = 3;
  ai->Enemies_Killed_in_curr_wave = 0;
  for (int k = 0; k < 6; ++k) ReleaseAndKill();
  EXPECT_EQ(ai->waveTextHead->text(), "<color=#E21212FF>SPEED UP!</color>");
  EXPECT_EQ(ai->waveTextSubHead->text(), "ENEMY GETTING FASTER...");
  EXPECT_EQ(ai->random_wave_txt_id_counter, 1);
  EXPECT_TRUE(ai->isBlink);
  // The banner blinks at 0.4 s and is gone when the next wave begins.
  RunSeconds(0.5);
  EXPECT_EQ(ai->waveTextHead->text(), "");
  RunSeconds(2.7);
  EXPECT_FALSE(ai->isBlink);
  EXPECT_EQ(ai->difficulty_ID, 4);
  EXPECT_EQ(ai->waveTextHead->text(), "");
}

TEST_F(WaveDirector, AScorePassing25CheersOnceAtTheWaveEndNotAtTheKill) {
  StartRun(0);
  ai->scriptedKind = kChariots;        // 2 points a kill
  global.levelHighestScore[0] = 1000;  // no celebration in the way
  ai->difficulty_ID = 19;              // 15 kills a wave
  ai->Total_Enemies_Killed = 20;
  Frames(1);
  for (int k = 0; k < 14; ++k) {
    ReleaseAndKill();
    ASSERT_EQ(ai->counter, 1) << "cheered at kill " << k + 1 << " with " << ai->Total_Enemies_Killed;
  }
  EXPECT_GE(ai->Total_Enemies_Killed, 25);
  EXPECT_FALSE(hero->IsCurrentState("EXCITEMENT"));
  Release();
  Kill();
  EXPECT_EQ(ai->counter, 2);
  EXPECT_FLOAT_EQ(hero->speed, 1.3f);
  EXPECT_EQ(trace.Sounds("CHEER"), 1u);
  Frames(1);
  EXPECT_TRUE(hero->IsCurrentState("EXCITEMENT"));
}

TEST_F(WaveDirector, HighScoreCelebrationNeedsTheWaveEndingKillToPassTheBestHeldThen) {
  struct Case {
    const char* what;
    int64_t best;
    bool tutorialRun;
    bool celebrates;
  } cases[] = {
      {"the last kill passes the best", 2, false, true},
      {"the best was passed earlier in the wave (the screen raised it)", 3, false, false},
      {"a tutorial run never celebrates", 2, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartRun(0);
    trace.Clear();
    ai->scriptedKind = kRightSpear;
    driver->raiseBestScore = false;
    global.levelHighestScore[0] = c.best;
    if (c.tutorialRun) ai->canBeatHighScore = false;
    Frames(1);
    for (int k = 0; k < 3; ++k) ReleaseAndKill();
    EXPECT_EQ(ai->isExiteAnimPlayed, c.celebrates);
    EXPECT_EQ(trace.Sounds("HIGH_SCORE"), c.celebrates ? 1u : 0u);
    EXPECT_EQ(ai->HighScoreText->gameObject().activeSelf(), c.celebrates);
    if (c.celebrates) {
      RunSeconds(0.8);  // 0.05 a step, a step at most every 0.015 s
      EXPECT_FLOAT_EQ(ai->HighScoreText->localScale().x, 1.0f);
      std::string label = ai->highScoreLabel->text();
      EXPECT_TRUE(label == "NEW HIGH SCORE!" || label == "HIGH SCORE BEATEN!") << label;
      // Once per run: the next wave end passes the best again but does not celebrate.
      RunSeconds(2.5);
      EXPECT_FALSE(ai->HighScoreText->gameObject().activeSelf());
      for (int k = 0; k < 4; ++k) ReleaseAndKill();
      EXPECT_EQ(trace.Sounds("HIGH_SCORE"), 1u);
    }
  }
}

TEST_F(WaveDirector, ResumeCountdownShowsThreeTwoOneGoOnePerRealSecond) {
  StartRun(0);
  Frames(5);
  // The pause screen stopped the clock; its resume button arms the countdown.
  engine.time().SetTimeScale(0);
  ai->isGamePaused = true;
  global.isGamePaused = false;
  std::vector<std::pair<std::string, double>> shown;
  const double start = engine.time().realtimeSinceStartup();
  bool backAt = false;
  double controlsBack = -1;
  for (int f = 0; f < 6 * 30 && ai->isGamePaused; ++f) {
    engine.Frame();
    std::string text = ai->countdown_lable->gameObject().activeSelf() ? ai->countdown_lable->text() : "";
    if (!text.empty() && (shown.empty() || shown.back().first != text))
      shown.emplace_back(text, engine.time().realtimeSinceStartup() - start);
    if (!backAt && ai->InGameButtons[0]->interactable && !ai->isGamePaused) {
      backAt = true;
      controlsBack = engine.time().realtimeSinceStartup() - start;
    }
    // The controls are off for the whole countdown.
    if (ai->isGamePaused) {
      EXPECT_FALSE(ai->InGameButtons[0]->interactable);
    }
  }
  ASSERT_EQ(shown.size(), 4u);
  const char* expected[] = {"3", "2", "1", "GO"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(shown[i].first, expected[i]);
    EXPECT_NEAR(shown[i].second - shown[0].second, static_cast<double>(i), 1.5 / 30) << expected[i];
  }
  ASSERT_TRUE(backAt);
  EXPECT_NEAR(controlsBack - shown[3].second, 1.0, 1.5 / 30);
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f);
  EXPECT_FALSE(ai->countdown_lable->gameObject().activeSelf());
}

TEST_F(WaveDirector, WaveTextPoolIsUsedUpThenReshuffled) {
  StartRun(0);
  ai->scriptedKind = kRightSpear;
  driver->raiseBestScore = false;
  global.levelHighestScore[0] = 1000000;
  const int pool = ai->wave_end_txt_range;
  ASSERT_EQ(pool, 33);          // castle 0: ids 0..32 of 100 pairs
  global.set_waveCounter(100);  // away from the 15th wave's switch to the whole pool
  std::set<std::string> seen;
  Frames(1);
  for (int w = 0; w < pool; ++w) {
    ai->difficulty_ID = 0;  // wave of 3 kills, no speed-up after it
    ai->Enemies_Killed_in_curr_wave = 0;
    for (int k = 0; k < 3; ++k) ReleaseAndKill();
    seen.insert(ai->waveTextHead->text());
    RunSeconds(3.2);
  }
  EXPECT_EQ(seen.size(), static_cast<size_t>(pool));
  for (const auto& s : seen) EXPECT_LT(std::stoi(s.substr(5)), 33) << s;
  EXPECT_EQ(ai->random_wave_txt_id_counter, 0);
}

}  // namespace
}  // namespace ir::game::testing
