/*
 * Lets the screens run in a real engine scene while everything around them is replaced by
 * recorders and settable answers. Build stores the start mode and loads the scene; the load runs
 * BuildScene, which creates a new ScreenRoot, points it at the fakes and connects panels, states
 * and the state machine. A test then calls a screen or changes state through root and reads what
 * the fakes noted. The fakes belong to the fixture, not the scene, so their records and settings
 * carry over a reload, while root and the panel pointers are replaced by it.
 */
#pragma once
// A small main scene for the screen tests: every screen of this folder with
// plain panels (each focusable panel with a button), a fake battle that
// records what the screens ask of it, and the state, analytics and trace the
// screens report to. Build() loads it; a castle choice or retry reloads it.
#include <memory>
#include <string>
#include <vector>

#include "../state/state_fixture.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/sprite_renderer.h"
#include "engine/text.h"
#include "game/analytics/analytics.h"
#include "game/screens/canvas_group_manager.h"
#include "game/screens/death_menu_state.h"
#include "game/screens/in_game_state.h"
#include "game/screens/level_selection.h"
#include "game/screens/main_menu_state.h"
#include "game/screens/menu_system.h"
#include "game/screens/pause_menu_state.h"
#include "game/screens/toast.h"
#include "game/screens/watch_video_state.h"
#include "platform/random_source.h"
#include "platform/wall_clock.h"

namespace ir::game::testing {

// Keeps each trace event in the order it arrived, and reports itself enabled so that code which
// asks first still writes its events.
struct CaptureTrace : platform::Trace {
  struct Entry {
    std::string type;
    nlohmann::json fields;
  };
  std::vector<Entry> events;
  // Type and fields are copied, because the view and the reference need not outlive the call.
  void Event(std::string_view type, const nlohmann::json& fields) override {
    events.push_back({std::string(type), fields});
  }
  bool Enabled() const override { return true; }
  int Count(std::string_view type) const {
    int n = 0;
    for (const auto& e : events) n += e.type == type;
    return n;
  }
  // A seam is an event of type "seam" whose `call` field names the function that would have been
  // reached. Entries without that field read as an empty text and so do not match a real name.
  int CountSeam(std::string_view call) const {
    int n = 0;
    for (const auto& e : events) n += e.type == "seam" && e.fields.value("call", "") == call;
    return n;
  }
};

// Stands in for the battle in two ways: the flags are answers a test sets or a screen changes, and
// the lists keep what was asked, in order. Nothing here resets itself on a scene reload, so a test
// that loads twice sees the calls of both scenes.
struct FakeBattle : BattleLink {
  std::vector<std::string> calls;
  std::vector<std::string> countdownLabels;
  // The defaults describe a running fight: not paused, player alive, pause button available, fight
  // button shown. A test that needs a death sets `dead` itself.
  bool paused = false, enableBtns = true, ready = false, dead = false, pauseAvailable = true, fightShown = true;
  std::vector<ScreenCue> sounds;

  // Both updates are counted apart from `calls`, so running many frames does not bury the named
  // calls.
  void UpdateMe() override { ++updates; }
  void FixedUpdateMe() override { ++fixedUpdates; }
  void ShowFightPopup() override { calls.push_back("ShowFightPopup"); }
  void SetGamePaused(bool p) override { paused = p; }
  bool GamePaused() const override { return paused; }
  void SetEnableInGameBtns(bool e) override { enableBtns = e; }
  // The duration is dropped and no time runs; a test can check which labels were armed, not how
  // long they last.
  void ArmCountdown(double, const std::string& label) override { countdownLabels.push_back(label); }
  void HideCountdownLabel() override { calls.push_back("HideCountdownLabel"); }
  bool isPlayerReady() const override { return ready; }
  bool isPlayerDie() const override { return dead; }
  bool PauseButtonAvailable() const override { return pauseAvailable; }
  std::string DeathMessage() const override { return "Speared!"; }
  void DisableAttackCollisions() override { calls.push_back("DisableAttackCollisions"); }
  void FadeBlastImpact() override { calls.push_back("FadeBlastImpact"); }
  void ClearWaveTexts() override { calls.push_back("ClearWaveTexts"); }
  bool FightButtonShown() const override { return fightShown; }
  // Changes the flag without an entry in `calls`. The button stays hidden through later scene
  // loads until a test sets it again.
  void HideFightButton() override { fightShown = false; }
  void ResetControls() override { calls.push_back("ResetControls"); }
  void OnClickReplay() override { calls.push_back("OnClickReplay"); }
  // Cues have a list of their own, so their order among the battle calls cannot be read from the
  // records.
  void PlaySoundState(ScreenCue cue) override { sounds.push_back(cue); }
  void InGameSoundInterrupt(bool p) override { calls.push_back(p ? "InterruptOn" : "InterruptOff"); }
  void StopDeathLoop() override { calls.push_back("StopDeathLoop"); }
  void ReviveAfterFireBallDeath() override { calls.push_back("ReviveAfterFireBallDeath"); }
  void ResetBombAfterRevive() override { calls.push_back("ResetBombAfterRevive"); }
  // Brings the player back to life as well, so isPlayerDie answers false from this step on.
  // Without that, screens asking after the revive would still find a dead player.
  void ResumeAfterRevive() override {
    calls.push_back("ResumeAfterRevive");
    dead = false;
  }
  // Notes the call and keeps the present state: the order of a revive is read from `calls`, the
  // time the shield stands from `shield`.
  void ShowReviveShield(bool shown) override {
    calls.push_back(shown ? "ShieldOn" : "ShieldOff");
    shield = shown;
  }
  void HideInGameButtons() override { calls.push_back("HideInGameButtons"); }
  void Respawn_From_Death_Animations() override { calls.push_back("Respawn_From_Death_Animations"); }
  bool shield = false;
  int updates = 0, fixedUpdates = 0;
};

// The mission and rank answers a test can set; the rest as no mission
// system serves.
struct TestMissions : AbsentMissions {
  using AbsentMissions::AbsentMissions;
  // Works once per setting: ClearRankUpgrade turns it off again, so a test has to set it anew for
  // a second rank upgrade.
  bool rankUpgrade = false;
  bool IsRankUpgrade() override { return rankUpgrade; }
  // The base version still runs, so whatever it does for an absent mission system is kept.
  void ClearRankUpgrade() override {
    rankUpgrade = false;
    AbsentMissions::ClearRankUpgrade();
  }
  // The revive offer's mission pitch.
  ReviveMissionText mission;
  // Hands out a copy of `mission` at the time of the call, so a test sets it before the offer
  // opens. Left at its default, it gives the offer no mission to pitch.
  ReviveMissionText SetMissionTextForRevive() override { return mission; }
};

// The social login and the cloud leaderboard as the screens see them: a
// logged-in switch, the friend to beat, and what was asked of them.
struct FakeSocial : ISocialLogin {
  bool loggedIn = false;
  int buttonRefreshes = 0;
  void CheckFBButtonStatus() override { ++buttonRefreshes; }
  bool isFacebokLoggedIn() override { return loggedIn; }
  bool FacebookPopupShown() override { return false; }
  void HideFacebookPopup() override {}
};
struct FakeCloud : ICloudLeaderboard {
  UserFriendData friendData;
  std::vector<std::string> pictures;
  std::vector<std::pair<int, int32_t>> runs;
  UserFriendData FriendData() override { return friendData; }
  // Only the address is noted and the image is left untouched, so a test may name a picture that
  // does not exist.
  void LoadFriendPicture(const std::string& url, engine::Image*) override { pictures.push_back(url); }
  void AfterRun(int castle, int32_t runScore) override { runs.emplace_back(castle, runScore); }
};

// The energy system's answer to "may a run start?" a test can set.
struct TestEnergy : AbsentEnergyScreens {
  using AbsentEnergyScreens::AbsentEnergyScreens;
  // True by default, so energy does not stop a run unless a test asks for that.
  bool enoughEnergy = true;
  bool CheckEnergyPoints() override { return enoughEnergy; }
};

// The ad manager as the screens see it: records every request, answers with
// the switches a test sets, and keeps the last rewarded success callback.
struct FakeAds : IAdManager {
  struct Request {
    AdTypes type;
    std::string placement;
  };
  std::vector<Request> requests;
  std::vector<AdTypes> hidden;
  // Handed out by reference, so a switch changed in the middle of a test is seen at the next read
  // without building the scene again.
  AdsLiveOps::Fields values;
  bool adFree = false;
  bool rewardedAvailable = true;
  // Stays set after it has been run and after a scene reload; only another rewarded request
  // replaces it. This is what lets a test pay for a video late, after the offer has closed.
  std::function<void()> lastRewardedSuccess;

  bool IsAdFree() const override { return adFree; }
  const AdsLiveOps::Fields& AdsValues() const override { return values; }
  // True for rewarded videos alone, and only while the test allows them. Banner and interstitial
  // requests are recorded by ShowAds whatever is answered here.
  bool IsAdsAvailable(AdModules, AdTypes type) override { return type == AdTypes::RewardedVideo && rewardedAvailable; }
  // Runs no callback itself. A rewarded success is stored for the test to run; the success
  // callback of other types and every failure callback are dropped, so a failed ad cannot be
  // played out with this fake.
  void ShowAds(AdModules, AdTypes type, const std::string& placement, std::function<void()> onSuccess,
               std::function<void()>) override {
    requests.push_back({type, placement});
    if (type == AdTypes::RewardedVideo) lastRewardedSuccess = std::move(onSuccess);
  }
  void HideAds(AdModules, AdTypes type) override { hidden.push_back(type); }
  // Type and placement must both match in full: a request for "retry_on_pause_menu" does not count
  // as "retry".
  int Count(AdTypes type, std::string_view placement) const {
    int n = 0;
    for (const auto& r : requests) n += r.type == type && r.placement == placement;
    return n;
  }
};

// Pointers to objects of the scene loaded last. BuildScene fills them again on each load, so read
// them from here after a reload and do not keep copies.
struct Panels {
  engine::GameObject* mainMenu = nullptr;
  engine::GameObject* levelScreen = nullptr;
  engine::GameObject* levelInfoPopup = nullptr;
  engine::GameObject* preUnlock = nullptr;
  engine::GameObject* settingPopup = nullptr;
  engine::GameObject* inGameMenu = nullptr;
  engine::GameObject* pauseMenu = nullptr;
  engine::GameObject* deathMenu = nullptr;
  engine::GameObject* itemPopup = nullptr;
  engine::GameObject* castlePopup = nullptr;
  engine::GameObject* plain = nullptr;  // a panel without a controller
  engine::GameObject* revive = nullptr;
};

// The order of the members matters, since C++ constructs them as declared: toasts and missions
// need the trace, the engine needs the random source, and energy needs the engine's scene manager.
// Moving one above what it uses would hand it an object that does not exist yet.
class ScreensFixture : public StateFixture {
public:
  BalanceTables tables;
  AIHandlerStatics ai;
  platform::FakeDeviceInfo device;
  // A fixed seed and a fixed starting instant for the clock keep results from changing between
  // runs.
  platform::RandomSource random{7};
  platform::Reachability reachability;
  platform::FakeWallClock clock{std::chrono::system_clock::time_point{std::chrono::seconds(1'800'000'000)}};
  CaptureTrace trace;
  platform::Toasts toasts{trace};
  engine::Engine engine{logger, random};
  // The two functions read the engine's clocks when analytics calls them, not now: the first gives
  // game time, which a time scale of 0 stops, the second real time.
  Analytics analytics{global,
                      tables,
                      ai,
                      device,
                      [this] { return engine.time().time(); },
                      [this] { return engine.time().realtimeSinceStartup(); },
                      logger};
  // Shared with analytics, which gets it as a sink in the constructor; the fixture keeps its own
  // pointer to read and clear the events.
  std::shared_ptr<CaptureAnalyticsSink> events = std::make_shared<CaptureAnalyticsSink>();
  TestMissions missions{trace};
  FakeAds ads;
  FakeSocial social;
  FakeCloud cloud;
  TestEnergy energy{trace, engine.sceneManager()};
  ScreensStatics statics;
  FakeBattle battle;
  // Handed to the screen context while the scene is built, so set it before Build.
  bool isTV = false;

  // Null until the first Build, and replaced by each scene load.
  ScreenRoot* root = nullptr;
  Panels panels;

  // Registers how the scene is made but does not load it, so a test can still change settings,
  // scores and switches before it calls Build.
  ScreensFixture() {
    analytics.sinks.Add(events);
    tables.LevelSelection.minLevelScore = {20.0f, 40.0f};
    engine.sceneManager().Register("LandscapeScene", [this](engine::Scene& s) { BuildScene(s); });
  }

  // True starts in the battle, false on the map. The choice is saved before the load, so the
  // stored value and the one in memory agree whichever the screens read. The single frame
  // afterwards lets the new scene run once before the test goes on.
  void Build(bool gamePlayState = false) {
    global.isGamePlayState = gamePlayState;
    global.SaveGamePrefs();
    engine.sceneManager().LoadSceneNow("LandscapeScene");
    engine.Frame();
  }
  // A frame is a thirtieth of a second of game time at normal speed: 90 frames make 3 s.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame();
  }
  MenuSystem& fsm() { return *root->menuSystem; }
  StateID current() { return root->menuSystem->CurrentStateID(); }
  // Counts since the last events->Clear(), which Build does not call.
  int EventCount(std::string_view name) const {
    int n = 0;
    for (const auto& e : events->events()) n += e.name == name;
    return n;
  }
  engine::EventSystem& eventSystem() { return *engine.activeScene()->eventSystem(); }

private:
  // Needs root and, for a panel with a controller, the canvasGroupManager to be set already, as
  // the controller is created with the manager and added to its list. The starting visibility is
  // applied last, once the components and the button are in place.
  engine::GameObject& Panel(engine::Scene& s, engine::GameObject* parent, const std::string& name, bool controller,
                            bool active = false) {
    auto& o = s.CreateGameObject(name, parent);
    o.AddComponent<engine::RectTransform>(engine::Vector2{400, 300});
    o.AddComponent<engine::CanvasGroup>();
    if (controller)
      root->canvasGroupManager->_canvasControllers.push_back(
          &o.AddComponent<CanvasGroupController>(*root->canvasGroupManager));
    auto& button = s.CreateGameObject(name + "Button", &o);
    button.AddComponent<engine::RectTransform>(engine::Vector2{100, 50});
    button.AddComponent<engine::Image>();
    button.AddComponent<engine::Button>();
    o.SetActive(active);
    return o;
  }

  // Runs on each load, so a retry started by a screen gets a full new set of objects too. The
  // order follows the dependencies: root and its links, the group manager, the panels, the states
  // that point at the panels, and last the state machine that lists the states.
  void BuildScene(engine::Scene& s) {
    auto& rootObject = s.CreateGameObject("Screens");
    root = &rootObject.AddComponent<ScreenRoot>(ScreenContext{engine, global, tables, ai, analytics, logger,
                                                              reachability, trace, clock, statics, isTV, "1.2.0", &ads,
                                                              nullptr, &missions});
    // These links are filled in before any screen state is created, so a state finds them from its
    // construction on.
    root->ctx.toasts = &toasts;
    root->ctx.social = &social;
    root->ctx.cloud = &cloud;
    root->ctx.energy = &energy;
    root->battle = &battle;
    rootObject.AddComponent<engine::EventSystem>();
    // Has to come before the first Panel call, which dereferences it to register the controller.
    root->canvasGroupManager = &rootObject.AddComponent<CanvasGroupManager>(*root);
    auto& canvas = s.CreateGameObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& toastObject = s.CreateGameObject("Toast", &canvas);
    auto& toast = toastObject.AddComponent<Toast>(toasts);
    auto& toastPanel = s.CreateGameObject("ToastPanel", &toastObject);
    toast.panel = &toastPanel;
    toast.label = &toastPanel.AddComponent<engine::Text>();
    toastPanel.SetActive(false);
    root->toast = &toast;

    // Starts active, as the plain panel does; the other panels start hidden and appear only when
    // something shows them.
    panels.mainMenu = &Panel(s, &canvas, "MainMenu", true, true);
    panels.levelScreen = &Panel(s, &canvas, "LevelScreen", true);
    panels.levelInfoPopup = &Panel(s, &canvas, "LevelInfoPopup", true);
    panels.preUnlock = &Panel(s, &canvas, "LevelInfoPopupPreUnlock", true);
    panels.settingPopup = &Panel(s, &canvas, "SettingPopup", true);
    panels.inGameMenu = &Panel(s, &canvas, "InGameMenu", true);
    panels.pauseMenu = &Panel(s, &canvas, "PauseMenu", true);
    panels.deathMenu = &Panel(s, &canvas, "DeathMenu", true);
    panels.itemPopup = &Panel(s, &canvas, "ItemUnlockPopup", true);
    panels.castlePopup = &Panel(s, &canvas, "LevelUnlockPopup", true);
    panels.plain = &Panel(s, &canvas, "Plain", false, true);

    auto& screens = s.CreateGameObject("ScreenStates");
    auto& main = screens.AddComponent<MainMenuState>(*root);
    main.mainMenu = panels.mainMenu;
    auto& map = screens.AddComponent<LevelSelection>(*root);
    map.levelScreen = panels.levelScreen;
    map.levelInfoPopup = panels.levelInfoPopup;
    map.levelInfoPopupPreUnlock = panels.preUnlock;
    map.settingPopup = panels.settingPopup;
    map.deathScreen = panels.deathMenu;
    // The glows are children of the level screen, so they cannot show while that panel is hidden,
    // whatever their own state is.
    for (int i = 0; i < 3; ++i) {
      auto& glow = s.CreateGameObject("Glow" + std::to_string(i), panels.levelScreen);
      map.levelGlow[static_cast<size_t>(i)] = &glow;
    }
    map.levelScreenScrollRect = &s.CreateGameObject("Scroll", panels.levelScreen);
    auto& game = screens.AddComponent<InGameState>(*root);
    game.inGameMenu = panels.inGameMenu;
    auto& pause = screens.AddComponent<PauseMenuState>(*root);
    pause.pauseMenu = panels.pauseMenu;
    // The pause state gets the in-game panel as well as its own, the same object InGameState
    // holds, so a change by either is seen by both.
    pause.inGameMenu = panels.inGameMenu;
    auto& death = screens.AddComponent<DeathMenuState>(*root);
    death.deathMenu = panels.deathMenu;
    death.itemUnlockPopup = panels.itemPopup;
    death.levelUnlockPopup = panels.castlePopup;

    auto& revive = screens.AddComponent<WatchVideoState>(*root);
    panels.revive = &Panel(s, &canvas, "BuyReviveMenu", true);
    revive.buyReviveMenu = panels.revive;
    // Creates a text under the revive panel, so panels.revive must be set before the first use.
    // The scene owns the object; the returned pointer is good for as long as that scene lives.
    auto text = [&](const char* name) {
      auto& o = s.CreateGameObject(name, panels.revive);
      o.AddComponent<engine::RectTransform>(engine::Vector2{300, 40});
      return &o.AddComponent<engine::Text>();
    };
    revive.buyReviveMenuText = text("RevivePitch");
    revive.toCompleteMissionText = text("RevivePitchLine");
    // The starting height matters: the revive tests expect the line at 20 in the ordinary layout
    // and at 55 in the big one.
    revive.toCompleteMissionText->transform().SetLocalPosition(engine::Vector2{0, 20});
    revive.playerScore = text("RevivePlayerScore");
    revive.buyReviveButtonText = text("RevivePrice");
    revive.reviveMenuFbFriendName = text("ReviveFriendName");
    // Bare objects are enough for the friend box and the two video buttons, since the revive tests
    // read just whether they are active and call the click handlers directly.
    revive.reviveMenuFbFriend = &s.CreateGameObject("ReviveFriend", panels.revive);
    revive.watchVideoButton = &s.CreateGameObject("ReviveWatchVideoButton", panels.revive);
    revive.noAdsButton = &s.CreateGameObject("ReviveNoVideoButton", panels.revive);

    auto& fsmObject = s.CreateGameObject("MenuSystem");
    auto& fsm = fsmObject.AddComponent<MenuSystem>(*root);
    // The list holds addresses of the state components made above, so a new state has to be
    // created before this line and added here for the state machine to have it.
    fsm.states = {&main, &map, &game, &pause, &death, &revive};
  }
};

}  // namespace ir::game::testing
