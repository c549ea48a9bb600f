#pragma once
// A fresh game state, analytics capture and mission tables for the
// progression tests. The ladder's targets are 10 + index and its rewards
// 1 + index, so every slot is told apart.
#include <memory>

#include <gtest/gtest.h>

#include "game/analytics/analytics.h"
#include "game/progression/mission_handler.h"
#include "game/progression/mission_ladder.h"
#include "game/progression/mission_menu_model.h"
#include "game/state/ai_handler_statics.h"
#include "game/state/balance_tables.h"
#include "platform/device_info.h"
#include "unit/game/state/state_fixture.h"

namespace ir::game::testing {

struct ProgressionFixture : StateFixture, ::testing::Test {
  BalanceTables tables;
  AIHandlerStatics ai;
  platform::FakeDeviceInfo device;
  Analytics analytics{global, tables, ai, device, [] { return 1.0; }, [] { return 2.0; }, logger};
  std::shared_ptr<CaptureAnalyticsSink> capture = std::make_shared<CaptureAnalyticsSink>();
  MissionHandlerStatics statics;
  MissionMenuModel menu{
      global, tables, analytics, {"Neophyte", "Gladiator", "Legionnaire", "Lieutenant", "Captain", "Centurion"}};

  ProgressionFixture() {
    analytics.sinks.Add(capture);
    for (int m = 0; m < MissionLadder::kMissionCount; ++m)
      MissionLadder::CastleTable(tables.MissionHandler, m / 6)[static_cast<std::size_t>(m % 6)] =
          MissionData(10 + m, 1 + m);
  }

  // A handler as the scene creates it, wired to the menu model.
  std::unique_ptr<MissionHandler> NewHandler() {
    auto h = std::make_unique<MissionHandler>(global, tables.MissionHandler, statics, analytics, &menu);
    menu.missionHandler = h.get();
    return h;
  }

  void SetTarget(int m, int32_t target) {
    MissionLadder::CastleTable(tables.MissionHandler, m / 6)[static_cast<std::size_t>(m % 6)].values = target;
  }

  // Stores completion flags (sealed) for one castle.
  void StoreFlags(int castle, std::initializer_list<bool> flags) {
    int slot = 0;
    for (bool f : flags)
      prefs.SetString(MissionHandler::MissionCompletedKey(castle, slot++), global.aesEncryption().EncryptBool(f));
  }
  bool StoredFlag(int castle, int slot) {
    return global.aesEncryption().DecryptBool(prefs.GetString(MissionHandler::MissionCompletedKey(castle, slot), ""));
  }
  int Count(std::string_view event) const {
    int n = 0;
    for (const auto& e : capture->events()) n += e.name == event ? 1 : 0;
    return n;
  }
};

}  // namespace ir::game::testing
