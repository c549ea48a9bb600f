#pragma once
// What the tests that build the main scene do first: the shipped balance
// sheet, the scene's process-wide values without the synthesised sounds (a
// silent battle builds in a fraction of the time), the castles' tutorials
// done, and the scenes registered.
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "content/landscape_scene.h"
#include "content/scene_registry.h"
#include "game/core/game.h"
#include "game/state/config_response.h"

namespace ir::content::testing {

// `allTutorialsDone` false leaves the bomb and dragon tutorials as they are.
inline void PrepareMainScene(game::Game& g, bool allTutorialsDone = true) {
  const auto sheet = game::LoadBalanceSheetFile(
      (std::filesystem::path(IR_SOURCE_DIR) / "assets" / "balance_sheet.json").string(), g.global(), g.balanceTables());
  EXPECT_FALSE(sheet.error.has_value());
  g.services().resolver.Register<LandscapeProcess>(std::make_shared<LandscapeProcess>());
  g.global().set_isTutorial(false);
  if (allTutorialsDone) {
    g.global().set_isTutorialForBomb(false);
    g.global().set_isTutorialForDragon(false);
  }
  RegisterScenes(g);
}

}  // namespace ir::content::testing
