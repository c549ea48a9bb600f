// Where the battle's readings sit: a bot plays each castle while the hero
// and every shown projectile are boxed on the canvas, frame by frame; the
// wave banners, the resume countdown, the death message, the tutorial's key
// hints and the HUD's score, pause button and dragon bar must meet none of
// those boxes (the bombs' arcs top out beside the score), and the dragon must stay inside
// the view's top edge and off its own health bar while it hovers.
#include <vector>

#include "content/battle/dragon_world.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "game/battle/player_bot.h"
#include "unit/content/battle/battle_harness.h"
#include "unit/content/layout_boxes.h"

namespace ir::content::testing {
namespace {

class BattleLayout : public ::testing::TestWithParam<int> {};

TEST_P(BattleLayout, ReadingsStayClearOfTheHeroAndTheShots) {
  const int castle = GetParam();
  BattleHarness h;
  game::PlayerBot bot(h.engine(), h.game.seed(), {0, 0});
  h.stage.afterFrame.push_back([&] { bot.Update(); });
  h.StartRun(castle);
  engine::Scene& scene = *h.engine().activeScene();
  const engine::Camera& camera = *scene.mainCamera();
  engine::GameObject& hero = *scene.Find("Hero");
  engine::GameObject* dragon = h.ai().dragon;
  const engine::Rect healthBar = UiBox(*h.ai().dragonHealthBarParent);

  std::vector<engine::Rect> heroBoxes, shotBoxes;
  int dragonFrames = 0, hoverFrames = 0;
  h.stage.afterFrame.push_back([&] {
    if (auto b = TreeBox(hero, camera)) heroBoxes.push_back(*b);
    for (engine::Transform* shot : h.ai().aiObjects)
      if (auto b = TreeBox(shot->gameObject(), camera)) shotBoxes.push_back(*b);
    if (!dragon || !dragon->activeInHierarchy()) return;
    auto b = TreeBox(*dragon, camera);
    if (!b) return;
    ++dragonFrames;
    EXPECT_LE(b->yMax, engine::Canvas::kHeight / 2) << "the dragon is cut at the top: " << Show(*b);
    if (std::abs(std::abs(dragon->transform().position().x) - dragon_layout::kHoverX) < 0.01f) {
      ++hoverFrames;
      EXPECT_FALSE(Meet(*b, healthBar)) << "the hovering dragon " << Show(*b) << " under its bar " << Show(healthBar);
    }
  });
  h.RunUntil([&] { return h.ai().isPlayerDie; }, castle == 2 ? 150 : 60);
  ASSERT_FALSE(h.ai().isPlayerDie);
  ASSERT_GT(shotBoxes.size(), 100u);
  if (castle == 2) {
    ASSERT_GT(dragonFrames, 0) << "no dragon came";
    ASSERT_GT(hoverFrames, 0);
  }

  struct Reading {
    const char* name;
    engine::Rect box;
  };
  std::vector<Reading> readings = {{"WaveTextHead", UiBox(h.ai().waveTextHead->gameObject())},
                                   {"WaveTextSubHead", UiBox(h.ai().waveTextSubHead->gameObject())},
                                   {"CountdownLabel", UiBox(h.ai().countdown_lable->gameObject())},
                                   {"DeathLabel", UiBox(h.ai().Death_Label->gameObject())}};
  for (const char* hand : {"HandLeft", "HandRight", "HandJump"}) {
    engine::GameObject* key = scene.Find(std::string("Canvas/") + hand + "/KeyHint");
    ASSERT_NE(key, nullptr) << hand << " has no key hint";
    readings.push_back({hand, UiBox(*key)});
    readings.push_back({hand, UiBox(*key->children().back())});
  }
  // The HUD's top row too: the score, the pause button and the dragon's bar.
  readings.push_back({"ScoreLabel", UiBox(*scene.Find("Canvas/ScoreLabel"))});
  readings.push_back({"PauseButton", UiBox(*scene.Find("Canvas/PauseButton"))});
  readings.push_back({"DragonHealthBar", healthBar});
  readings.push_back({"DragonHealthBar", UiBox(*h.ai().dragonHealthBarParent->Find("Caption"))});
  for (const Reading& r : readings) {
    for (const engine::Rect& b : heroBoxes)
      ASSERT_FALSE(Meet(r.box, b)) << r.name << " " << Show(r.box) << " covers the hero " << Show(b);
    for (const engine::Rect& b : shotBoxes)
      ASSERT_FALSE(Meet(r.box, b)) << r.name << " " << Show(r.box) << " covers a projectile " << Show(b);
  }
}

INSTANTIATE_TEST_SUITE_P(EachCastle, BattleLayout, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace ir::content::testing
