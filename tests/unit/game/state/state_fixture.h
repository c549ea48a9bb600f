#pragma once
// A fresh game state over an in-memory store, with test sealing settings and
// a logger whose lines the test can read.
#include <memory>

#include "game/state/global.h"
#include "platform/build_settings.h"
#include "platform/log.h"
#include "platform/preference_store.h"

namespace ir::game::testing {

inline platform::BuildSettings TestSettings() {
  platform::BuildSettings s;
  s.sealingPassword = "Pass1234567";     // 11 characters
  s.sealingSalt = "SaltSaltSalt12345";   // 17 characters
  s.sealingVector = "Vector1234567890";  // 16 characters
  s.scrambleMask = 0x2A5F3C91u;          // bit 31 clear
  s.analyticsKey = "ABCDEFGHIJKLMNOPQRS1";
  s.storePageUrl = "https://store.example/iron-rampart";
  s.leaderboardIds = {"LB_SPEAR", "LB_CANNON", "LB_DRAGON"};
  return s;
}

struct StateFixture {
  platform::MemoryPreferenceStore prefs;
  platform::BuildSettings settings = TestSettings();
  platform::Logger logger;
  std::shared_ptr<platform::CaptureSink> log = std::make_shared<platform::CaptureSink>();
  Global global{prefs, settings, logger};

  StateFixture() { logger.AddSink(log); }
};

}  // namespace ir::game::testing
