#include "app/bot_screen_walker.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/button.h"
#include "engine/scene.h"
#include "unit/game/core/game_fixture.h"

namespace ir::app {
namespace {

// A scene with the buttons the walker looks for; each click is noted.
struct WalkerWorld {
  WalkerWorld() {
    engine::SceneManager& scenes = t.game->engine().sceneManager();
    scenes.Register("LandscapeScene", [this](engine::Scene& scene) {
      for (const char* name : {"Castle0", "Castle1", "LevelUnlockContinue", "ResultsRetryButton"}) {
        auto& button = scene.CreateGameObject(name).AddComponent<engine::Button>();
        button.onClick.AddListener([this, name] { clicked.emplace_back(name); });
      }
    });
    scenes.LoadSceneNow("LandscapeScene");
  }
  engine::GameObject& Object(const char* name) { return *t.game->engine().activeScene()->Find(name); }
  // Frames of 1/30 s, the walker after each.
  void Run(BotScreenWalker& walker, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 30); ++i) {
      t.game->engine().Frame();
      walker.Update();
    }
  }
  game::testing::TestGame t;
  std::vector<std::string> clicked;
};

TEST(BotScreenWalker, PicksTheCastleThenTakesTheAnnouncementBeforeTheRetry) {
  WalkerWorld w;
  BotScreenWalker walker(*w.t.game, nullptr);
  w.t.game->global().currentStateID = game::StateID::InGameMenuState;
  w.Run(walker, 5);
  EXPECT_TRUE(w.clicked.empty());  // the battle is the bot's

  w.t.game->global().currentStateID = game::StateID::LevelSelectionState;
  w.Run(walker, 1.5);
  EXPECT_TRUE(w.clicked.empty());  // the map is still settling
  w.Run(walker, 1);
  EXPECT_EQ(w.clicked, std::vector<std::string>{"Castle0"});

  w.clicked.clear();
  w.t.game->global().currentStateID = game::StateID::DeathMenuState;
  w.Run(walker, 2.5);
  EXPECT_EQ(w.clicked, std::vector<std::string>{"LevelUnlockContinue"});
  // Once the announcement is gone, the retry; hidden buttons are never pressed.
  w.Object("LevelUnlockContinue").SetActive(false);
  w.Run(walker, 2.5);
  EXPECT_EQ(w.clicked, (std::vector<std::string>{"LevelUnlockContinue", "ResultsRetryButton"}));
  EXPECT_EQ(walker.clicks(), 3);
}

}  // namespace
}  // namespace ir::app
