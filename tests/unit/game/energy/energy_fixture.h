/*
 * Wires an EnergySystem to fakes that a test can steer and read back. The test moves the clock or
 * changes stored values, calls the system, and then looks at the view, the trace, the reports or
 * the store. Wall-clock time stands still unless the test advances it, so expected countdowns and
 * date texts can be computed exactly. The state, store and logger come from StateFixture, whose
 * construction comes first.
 */
#pragma once
// The energy system over an in-memory store and a wall clock the test moves,
// with a view that records what the scene would show.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "../state/state_fixture.h"
#include "engine/engine.h"
#include "game/energy/energy_system.h"
#include "game/state/balance_tables.h"
#include "platform/date_time_text.h"
#include "platform/random_source.h"
#include "platform/trace.h"
#include "platform/wall_clock.h"

namespace ir::game::testing {

struct EnergyTrace : platform::Trace {
  std::vector<std::pair<std::string, nlohmann::json>> events;
  void Event(std::string_view type, const nlohmann::json& fields) override { events.emplace_back(type, fields); }
  bool Enabled() const override { return true; }
};

// Plain setters keep only the latest value, while flights, loads and the two sound counters
// accumulate. The counter's -1 marks that nothing has been shown yet.
struct FakeEnergyView : EnergyView {
  int32_t counter = -1;
  bool hud = false, timeBar = true, popup = false, plus = true, login = false, claim = false, settings = false;
  std::string countdown, loginTitle, loginInfo, loginPoints;
  SocialEnergyTexts social;
  std::vector<std::array<std::string, 2>> packs;
  int removes = 0, adds = 0;
  struct Flight {
    std::string origin;
    int32_t first = 0, count = 0;
    // Kept but not called by the fake: a test has to invoke it to play the arrival of a heart.
    std::function<void(int32_t)> landed;
  };
  std::vector<Flight> flights;
  std::vector<float> loads;

  void SetCounter(int32_t shown) override { counter = shown; }
  void ShowHud(bool s) override { hud = s; }
  void ShowTimeBar(bool s) override { timeBar = s; }
  void SetCountdown(const std::string& t) override { countdown = t; }
  void SetPacks(const std::vector<std::array<std::string, 2>>& p) override { packs = p; }
  void SetSocialTexts(const SocialEnergyTexts& t) override { social = t; }
  void SetWatchAd(bool, const std::string&) override {}
  void ShowEnergyPopup(bool s) override { popup = s; }
  bool EnergyPopupShown() const override { return popup; }
  void ShowPlus(bool s) override { plus = s; }
  void ShowLoginPopup(const std::string& title, const std::string& info, const std::string& points) override {
    login = true;
    loginTitle = title;
    loginInfo = info;
    loginPoints = points;
  }
  void HideLoginPopup() override { login = false; }
  bool LoginPopupShown() const override { return login; }
  void EnableClaim(bool e) override { claim = e; }
  bool SettingsPopupShown() const override { return settings; }
  void PlayRemoveEP() override { ++removes; }
  void PlayAddEP() override { ++adds; }
  void FlyHearts(const std::string& origin, int32_t first, int32_t count,
                 std::function<void(int32_t)> landed) override {
    flights.push_back({origin, first, count, std::move(landed)});
  }
  // Only the requested delay is noted; no scene is loaded.
  void LoadSceneAfter(float seconds) override { loads.push_back(seconds); }
  void PlayButtonSound() override {}
};

struct EnergyFixture : StateFixture {
  // 1 March 2026, 09:00:00 local time (UTC + 1).
  platform::FakeWallClock clock{platform::FromDateTime({2026, 3, 1, 9, 0, 0}, 3600), 3600};
  BalanceTables tables;
  EnergyTrace trace;
  platform::RandomSource random{3};
  engine::Engine engine{logger, random};
  std::vector<EventName> reports;
  // Refers to the members above it, so they must stay declared before it. The engine in turn needs
  // random to come first.
  EnergySystem energy{global, tables, clock, logger, trace, engine.sceneManager(), Hooks()};
  FakeEnergyView view;

  EnergyFixture() {
    global.set_isEnergyEnabled(true);
    // The view is declared after energy and does not exist yet when energy is built, so it is
    // attached here in the body.
    energy.AttachView(&view);
  }

  EnergySystem::Hooks Hooks() {
    EnergySystem::Hooks h;
    // Only the report hook is set; the others keep their defaults. The lambda holds this, so a
    // copied or moved fixture would still report into the old one.
    h.report = [this](EventName n) { reports.push_back(n); };
    return h;
  }
  void Advance(std::chrono::seconds s) { clock.Advance(s); }
  std::string Stored(const char* key) const { return prefs.GetString(key); }
  // The local text of the clock's now moved by `by`.
  std::string LocalText(std::chrono::seconds by = std::chrono::seconds(0)) const {
    // The offset of 3600 must match the one given to the clock. At the start this is the text for
    // 09:00:00 on 1 March, and with by set to four minutes the text for 09:04:00.
    return platform::DateTimeText(platform::ToDateTime(clock.Now() + by, 3600));
  }
};

}  // namespace ir::game::testing
