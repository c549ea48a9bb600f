/*
 * Tests construct a BootFixture, call Load() to run BuildScene, then fire signals on bus() and
 * advance with Frame(). The constructor only registers the scene builder, so the handler and the
 * widget pointers stay null until Load(). The handler's outward actions go through callbacks that
 * write into the fixture's counters and lists, where tests read them along with the trace.
 */
#pragma once
// A loading scene with only the ServerDataHandler in it, on a headless engine
// with a memory store: the start-up signals are fired by hand, scene loads
// and quits are recorded, and Frame() drains the main-thread queue the way
// the game loop does.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "game/boot/server_data_handler.h"
#include "game/foundation/services.h"
#include "game/foundation/signal_manager.h"
#include "game/input/input_controller.h"
#include "platform/build_settings.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "platform/random_source.h"

namespace ir::game::testing {

inline std::filesystem::path AssetsDir() { return std::filesystem::path(IR_SOURCE_DIR) / "assets"; }

// Keeps every trace event.
struct RecordingTrace : platform::Trace {
  void Event(std::string_view type, const nlohmann::json& fields) override {
    events.push_back({std::string(type), fields});
  }
  bool Enabled() const override { return true; }
  // The "step" of every "preload" event, in order.
  std::vector<std::string> Steps() const {
    // Relies on each "preload" event having a "step" string; at() throws when the key is absent.
    std::vector<std::string> out;
    for (const auto& [type, fields] : events)
      if (type == "preload") out.push_back(fields.at("step").get<std::string>());
    return out;
  }
  std::vector<std::pair<std::string, nlohmann::json>> events;
};

// Member order matters here: global, services and engine are built from members declared above
// them.
struct BootFixture {
  explicit BootFixture(
      std::string sheet = ReadShippedSheet(),
      platform::NetworkReachability network = platform::NetworkReachability::ReachableViaLocalAreaNetwork)
      : reachability(network), sheetText(std::move(sheet)) {
    log.AddSink(capture, platform::LogLevel::Debug);
    std::string error;
    input = InputController::Load((AssetsDir() / "input_controller.json").string(), error);
    // Google Test does not allow ASSERT in a constructor because it returns, so the load is
    // checked with EXPECT.
    EXPECT_TRUE(input) << error;
    engine->input().Add(input->asset());
    // The builder keeps a pointer to this fixture, so the fixture must stay at the same address
    // while the engine lives.
    engine->sceneManager().Register("ParserScene", [this](engine::Scene& scene) { BuildScene(scene); });
  }
  // Tears the engine down before any member goes. Otherwise loads and sheetFailures, declared
  // after the engine, would be destroyed while scene components still hold callbacks that write to
  // them.
  ~BootFixture() { engine.reset(); }

  // A file that cannot be opened gives an empty string, not an error.
  static std::string ReadShippedSheet() {
    std::ifstream in(AssetsDir() / "balance_sheet.json");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Static because it initialises the settings member. A failed load marks the test as failed and
  // carries on with default settings.
  static platform::BuildSettings ShippedSettings() {
    auto result = platform::LoadBuildSettings((AssetsDir() / "build_settings.json").string());
    EXPECT_TRUE(result.settings) << result.error;
    return result.settings ? *result.settings : platform::BuildSettings{};
  }

  void BuildScene(engine::Scene& scene) {
    ServerDataHandlerContext context{services, global, tables, prefs, reachability, trace};
    context.backButton = &input->MenuSystem().backButton;
    // Quitting is only counted, so the test process lives on and a repeated quit can be seen.
    context.quit = [this] { ++quits; };
    context.loadScene = [this](const std::string& name) { loads.push_back(name); };
    context.onSheetFailed = [this](const std::string& message) { sheetFailures.push_back(message); };
    engine::GameObject& bar = scene.CreateGameObject("LoadingBar");
    barImage = &bar.AddComponent<engine::Image>();
    barImage->type = engine::ImageType::Filled;
    barImage->SetFillAmount(0.0f);
    text = &scene.CreateGameObject("LoadingText").AddComponent<engine::Text>();
    permission = &scene.CreateGameObject("PermissionPopup");
    handler = &scene.CreateGameObject("ServerDataHandler").AddComponent<ServerDataHandler>(std::move(context));
    // The sheet text is read when the scene is built, so a change to sheetText counts only if made
    // before Load().
    handler->serverDataAsset = {"balance_sheet.json", sheetText, ""};
    handler->loadingBarImage = barImage;
    handler->loadingText = text;
    handler->permissionPopup = permission;
    handler->loadingTextData = {{"one", 1}, {"two", 1}, {"three", 1}, {"four", 1}, {"five", 1}};
  }

  void Load() { engine->sceneManager().LoadSceneNow("ParserScene"); }
  void Frame(int n = 1) {
    // Draining after each engine frame runs the work queued during that frame before the next one
    // begins.
    for (int i = 0; i < n; ++i) {
      engine->Frame();
      services.mainThread.Drain();
    }
  }
  SignalManager& bus() { return SignalManager::Me(services); }
  // Needs Load() first, as it dereferences the handler.
  const PreloadProgress& progress() const { return handler->progress(); }
  // The four online signals in the documented order.
  void FireOnlineSteps() {
    bus().Fire(FirebaseInitSignal{true, "Available"});
    bus().Fire(LiveOpsDataActivated{{"force_update_liveops"}});
    bus().Fire(ForceUpdateCheckFinishSignal{});
  }

  platform::Logger log;
  std::shared_ptr<platform::CaptureSink> capture = std::make_shared<platform::CaptureSink>();
  // The fixed seed keeps random choices the same from run to run.
  platform::RandomSource random{1};
  platform::MemoryPreferenceStore prefs;
  platform::BuildSettings settings = ShippedSettings();
  Global global{prefs, settings, log};
  BalanceTables tables;
  Services services{log, AssetsDir()};
  platform::Reachability reachability;
  RecordingTrace trace;
  std::string sheetText;
  std::unique_ptr<InputController> input;
  std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>(log, random);

  // These point at objects the scene owns. A second Load() builds new ones and overwrites the
  // pointers, so copies taken earlier should not be kept.
  ServerDataHandler* handler = nullptr;
  engine::Image* barImage = nullptr;
  engine::Text* text = nullptr;
  engine::GameObject* permission = nullptr;
  int quits = 0;
  std::vector<std::string> loads;
  std::vector<std::string> sheetFailures;
};

}  // namespace ir::game::testing
