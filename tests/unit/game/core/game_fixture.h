#pragma once
// Builds a Game for tests: memory store, fixed device, recording URL opener,
// fake wall clock, build settings from the shipped assets, a seed of 1 and a
// log capture.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/core/game.h"

namespace ir::game::testing {

struct TestGame {
  std::shared_ptr<platform::CaptureSink> logs = std::make_shared<platform::CaptureSink>();
  platform::MemoryPreferenceStore* prefs = nullptr;
  std::unique_ptr<Game> game;

  explicit TestGame(GameOptions options = {}) {
    if (!options.seed) options.seed = 1;
    GameParts parts;
    auto store = std::make_unique<platform::MemoryPreferenceStore>();
    prefs = store.get();
    parts.prefs = std::move(store);
    parts.wallClock = std::make_unique<platform::FakeWallClock>();
    parts.device = std::make_unique<platform::FakeDeviceInfo>();
    parts.urlOpener = std::make_unique<platform::RecordingUrlOpener>();
    parts.logSinks.emplace_back(logs, platform::LogLevel::Debug);
    std::string error;
    game = Game::Create(options, std::move(parts), error);
    EXPECT_TRUE(game) << error;
  }
};

}  // namespace ir::game::testing
