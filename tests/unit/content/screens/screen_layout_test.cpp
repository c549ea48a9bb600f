// The main scene's layout on the 1280 x 720 canvas: the castle map at its
// default scroll shows each castle's name, best score and help button
// inside the view, clear of the bars' buttons, with the mission popup above
// the focus frame; the battle's opening popup and its celebrations never
// cover the hero, the score or the banner; the HUD's corners keep apart; and
// the results' rank tag holds its two texts. (The canvas scales as a whole
// with the window, so the canvas layout holds at every window size.)
#include <gtest/gtest.h>

#include "content/landscape_scene.h"
#include "content/progression/mission_screen.h"
#include "content/scene_registry.h"
#include "engine/event_system.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "game/battle/player_bot.h"
#include "game/screens/menu_system.h"
#include "game/state/config_response.h"
#include "unit/content/layout_boxes.h"
#include "unit/content/main_scene_setup.h"
#include "unit/game/core/game_fixture.h"

namespace ir::content {
namespace {

using testing::Inside;
using testing::Meet;
using testing::Show;
using testing::UiBox;

const engine::Rect kView{-640, -360, 640, 360};

class ScreenLayout : public ::testing::Test {
protected:
  game::testing::TestGame test;

  ScreenLayout() {
    game::Game& g = *test.game;
    testing::PrepareMainScene(g);
  }
  game::Game& game() { return *test.game; }
  engine::Scene& scene() { return *game().engine().activeScene(); }
  engine::GameObject& Object(const char* name) {
    engine::GameObject* o = scene().Find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  engine::Rect Box(const char* name) { return UiBox(Object(name)); }
  void Start() {
    game().engine().sceneManager().LoadSceneNow(kMainSceneName);
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) game().engine().Frame();
  }
  // The drawn frame reaches 4 % of its rect beyond each side (FocusFrame art).
  engine::Rect FrameBox(engine::GameObject& castle) {
    engine::Rect r = UiBox(*castle.Find("Focus"));
    const float dx = 0.04f * r.width(), dy = 0.04f * r.height();
    return {r.xMin - dx, r.yMin - dy, r.xMax + dx, r.yMax + dy};
  }
};

TEST_F(ScreenLayout, MapShowsEveryCastleWholeAtTheDefaultScrollAndThePopupAboveItsFrame) {
  game().global().levelsUnlocked = {true, true};
  game().global().levelHighestScore = {500, 500, 500};
  game().global().SaveLevelHighScore();
  Start();
  ASSERT_EQ(game().global().currentStateID, game::StateID::LevelSelectionState);
  ASSERT_FLOAT_EQ(Object("MapContent").transform().localPosition().x, 280);
  const char* bars[] = {"MapMissionButton", "SettingsButton", "SignInButton", "MapTitle", "MapHint"};
  for (int i = 0; i < 3; ++i) {
    for (const std::string part : {"CastleName", "Best", "Help"}) {
      const std::string name = part + std::to_string(i);
      ASSERT_TRUE(Object(name.c_str()).activeInHierarchy()) << name;
      const engine::Rect r = Box(name.c_str());
      // Castle 0 is the leftmost and may be cut only on the left of the view.
      EXPECT_TRUE(Inside(r, kView)) << name << " " << Show(r) << " runs off the view";
      for (const char* bar : bars)
        EXPECT_FALSE(Meet(r, Box(bar))) << name << " " << Show(r) << " under " << bar << " " << Show(Box(bar));
    }
    // The mission popup sits on the castle of the current rank, at the same
    // place on each: above the focus frame, under the top bar.
    engine::GameObject& castle = Object(("Castle" + std::to_string(i)).c_str());
    engine::GameObject& popup = Object("MissionProgressPopup");
    const engine::Vector3 local = popup.transform().localPosition();
    popup.SetParent(&castle);
    popup.transform().SetLocalPosition(local);
    const engine::Rect p = UiBox(popup);
    EXPECT_FALSE(Meet(p, FrameBox(castle)))
        << "castle " << i << ": popup " << Show(p) << " clips the focus frame " << Show(FrameBox(castle));
    EXPECT_LE(p.yMax, Box("MapTopBar").yMin) << "castle " << i << ": popup under the top bar";
  }
}

TEST_F(ScreenLayout, BattleOpeningPopupAndCelebrationsLeaveTheHeroScoreAndBannerClear) {
  game().global().isGamePlayState = true;
  game().global().SaveGamePrefs();
  Start();
  Frames(3);
  ASSERT_EQ(game().global().currentStateID, game::StateID::InGameMenuState);
  ASSERT_TRUE(Object("CurrentMissionPopup").activeInHierarchy()) << "a fresh player has a mission";
  const engine::Camera& camera = *scene().mainCamera();
  const auto hero = testing::TreeBox(Object("Hero"), camera);
  ASSERT_TRUE(hero.has_value());
  const engine::Rect score = Box("ScoreLabel");
  const engine::Rect popup = Box("CurrentMissionPopup");
  EXPECT_FALSE(Meet(popup, *hero)) << "popup " << Show(popup) << " covers the hero " << Show(*hero);
  EXPECT_FALSE(Meet(popup, score)) << "popup " << Show(popup) << " covers the score " << Show(score);
  EXPECT_TRUE(Inside(popup, kView));

  // The found item and the helmet change, over their whole play (picture
  // and rays), beside the banner.
  const engine::Rect banner[] = {Box("WaveTextHead"), Box("WaveTextSubHead")};
  for (const char* name : {"CollectibleParticle", "HelmetUpgradeParticle"}) {
    auto* effect = Object(name).GetComponent<PopEffect>();
    ASSERT_NE(effect, nullptr) << name;
    effect->Play(nullptr);
    for (int f = 0; f < 90 && Object(name).activeSelf(); ++f) {
      for (engine::GameObject* part : {&effect->picture->gameObject(), effect->rays}) {
        const engine::Rect r = UiBox(*part);
        ASSERT_FALSE(Meet(r, *hero)) << name << " " << Show(r) << " covers the hero " << Show(*hero);
        ASSERT_FALSE(Meet(r, score)) << name << " covers the score";
        for (const engine::Rect& b : banner) ASSERT_FALSE(Meet(r, b)) << name << " " << Show(r) << " hides the banner";
        ASSERT_TRUE(Inside(r, kView)) << name << " " << Show(r);
      }
      Frames(1);
    }
  }

  // The HUD: the dragon's labelled bar top left, the pause button top
  // right, the coins bottom right beside the right control; none over
  // another, over the controls or over a projectile of a bot-played Cannon
  // Kaboom run (the bombs' arcs cross the top row).
  const engine::Rect bar = Box("DragonHealthBar");
  const engine::Rect caption = UiBox(*Object("DragonHealthBar").Find("Caption"));
  const engine::Rect hud[] = {bar, caption, Box("CoinCounter"), Box("PauseButton"), score};
  for (const engine::Rect& r : hud) ASSERT_TRUE(Inside(r, kView)) << Show(r);
  for (size_t i = 0; i < std::size(hud); ++i) {
    for (size_t j = i + 1; j < std::size(hud); ++j) EXPECT_FALSE(Meet(hud[i], hud[j])) << Show(hud[i]) << Show(hud[j]);
    for (const char* control : {"LeftButton", "RightButton", "JumpButton"})
      EXPECT_FALSE(Meet(hud[i], Box(control))) << Show(hud[i]) << " on " << control;
  }
}

TEST_F(ScreenLayout, HudStaysOffTheProjectilesPaths) {
  game().global().levelId = 1;
  game().global().levelsUnlocked = {true, false};
  game().global().isGamePlayState = true;
  game().global().SaveGamePrefs();
  Start();
  game::PlayerBot bot(game().engine(), game().seed(), {0, 0});
  const engine::Camera& camera = *scene().mainCamera();
  const engine::Rect hud[] = {Box("DragonHealthBar"), UiBox(*Object("DragonHealthBar").Find("Caption")),
                              Box("CoinCounter"), Box("PauseButton"), Box("ScoreLabel")};
  int shots = 0;
  for (int f = 0; f < 30 * 40; ++f) {
    Frames(1);
    bot.Update();
    for (const char* name : {"TowerRightArrow", "TowerLeftArrow", "ChariotLeftArrow", "ChariotRightArrow",
                             "TowerRightBomb", "TowerLeftBomb"})
      if (auto b = testing::TreeBox(Object(name), camera)) {
        ++shots;
        for (const engine::Rect& r : hud) ASSERT_FALSE(Meet(r, *b)) << Show(r) << " over " << name << " " << Show(*b);
      }
  }
  EXPECT_EQ(game().global().currentStateID, game::StateID::InGameMenuState);
  EXPECT_GT(shots, 300);
}

TEST_F(ScreenLayout, PausePutsTheMissionPopupAboveItsBoard) {
  game().global().isGamePlayState = true;
  game().global().SaveGamePrefs();
  Start();
  Frames(3);
  engine::GameObject& popup = Object("CurrentMissionPopup");
  engine::GameObject& pause = Object("PauseMenu");
  pause.SetActive(true);
  popup.SetActive(false);
  popup.SetActive(true);
  EXPECT_FALSE(Meet(UiBox(popup), Box("PauseBoard"))) << Show(UiBox(popup)) << " on " << Show(Box("PauseBoard"));
  EXPECT_TRUE(Inside(UiBox(popup), kView));
}

TEST_F(ScreenLayout, ResultsRankTagHoldsItsLabelAndTheRank) {
  Start();
  const engine::Rect tag = Box("ResultsRankTag");
  const engine::Rect label = Box("ResultsRankLabel"), rank = Box("PlayerRankTextDeathMenu");
  EXPECT_TRUE(Inside(label, tag)) << Show(label) << " in " << Show(tag);
  EXPECT_TRUE(Inside(rank, tag)) << Show(rank) << " in " << Show(tag);
  EXPECT_FALSE(Meet(label, rank));
  EXPECT_FALSE(Meet(tag, Box("ResultsMissionButton")));
  EXPECT_TRUE(Inside(tag, kView));
}

// The map lives: its clouds, birds and flags move on (the window's picture
// changes from second to second), the focus frame pulses from full alpha;
// with reduced motion all of it holds its built pose.
TEST_F(ScreenLayout, MapMovesUnlessMotionIsReduced) {
  for (bool reduced : {false, true}) {
    game().engine().SetReducedMotion(reduced);
    Start();
    auto pose = [&] {
      std::vector<float> v;
      for (const char* name : {"MapCloud0", "MapCloud3", "MapBird0"})
        v.push_back(Object(name).transform().localPosition().x);
      v.push_back(Object("Castle0").Find("Flag")->transform().localScale().x);
      v.push_back(Object("Castle0").Find("Focus")->GetComponent<engine::Image>()->color.a);
      return v;
    };
    // The keys show the focus (a mouse player sees no frame): the first
    // arrow selects castle 0.
    engine::EventSystem& events = *scene().eventSystem();
    game().engine().inputFeed().Press("<Keyboard>/downArrow");
    Frames(1);
    game().engine().inputFeed().Release("<Keyboard>/downArrow");
    ASSERT_EQ(events.currentSelectedGameObject(), &Object("Castle0"));
    Frames(44);
    const std::vector<float> early = pose();
    Frames(135);
    const std::vector<float> late = pose();
    for (size_t i = 0; i < early.size(); ++i) {
      if (reduced) {
        EXPECT_EQ(early[i], late[i]) << "piece " << i << " moved with reduced motion";
      } else if (i < 3) {
        EXPECT_GT(std::abs(late[i] - early[i]), 20.0f) << "piece " << i << " stood still";
      }
    }
    if (reduced) {
      EXPECT_EQ(late[4], 1.0f);
      EXPECT_EQ(late[3], 1.0f);
    }
    // The pulse starts at full alpha whenever the frame shows again, then dims.
    engine::GameObject& frame = *Object("Castle0").Find("Focus");
    events.SetSelectedGameObject(nullptr);
    Frames(1);
    EXPECT_FALSE(frame.activeSelf());
    events.SetSelectedGameObject(&Object("Castle0"));
    Frames(1);
    ASSERT_TRUE(frame.activeSelf());
    EXPECT_GT(frame.GetComponent<engine::Image>()->color.a, 0.99f);
    Frames(10);
    if (!reduced) {
      EXPECT_LT(frame.GetComponent<engine::Image>()->color.a, 0.9f);
    }
  }
}

}  // namespace
}  // namespace ir::content
