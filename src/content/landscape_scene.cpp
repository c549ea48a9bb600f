/*
 * Assembles the main scene from the battle world, the screens, the overlays, the energy objects
 * and the mission screen. EnsureLandscapeProcess prepares what outlasts a scene: the sound clips
 * and the version text. BuildLandscapeScene then runs the steps in a fixed order, since each one
 * uses what the earlier ones made: the battle yields the link and the world, the screens are built
 * from those, and the later parts attach to the finished screens. The battle wiring lives in the
 * LandscapeProcess and is replaced at every build, so callbacks reach it through the process.
 */
#include "content/landscape_scene.h"

#include <fmt/format.h>

#include "content/ads/ad_overlay.h"
#include "content/ads/ads_process.h"
#include "content/audio/clip_synthesis.h"
#include "content/battle/battle_world.h"
#include "content/energy/energy_process.h"
#include "content/progression/mission_screen.h"
#include "content/progression/progression_scene.h"
#include "content/purchases/purchases_process.h"
#include "content/purchases/store_dialog.h"
#include "content/screens/battle_link_adapter.h"
#include "content/screens/rate_us_panel.h"
#include "content/screens/revive_offer_panel.h"
#include "content/screens/screens_scene.h"
#include "content/screens/store_panel.h"
#include "content/social/bridge_process.h"
#include "content/social/games_overlay.h"
#include "content/social/play_services_process.h"
#include "content/social/social_dialog.h"
#include "content/social/social_process.h"
#include "content/texts/battle_texts.h"
#include "engine/event_system.h"
#include "engine/scene.h"
#include "engine/sprite_renderer.h"
#include "game/battle/ai_handler.h"
#include "game/battle/input_handler.h"
#include "game/battle/sound_manager.h"
#include "game/core/game.h"
#include "game/liveops/build_info.h"
#include "game/screens/menu_system.h"
#include "game/screens/store_menu_state.h"
#include "game/screens/watch_video_state.h"
#include "game/social/tv_check.h"
#include "game/state/play_clock.h"
#include "platform/build_id.h"
#include "platform/memory.h"

namespace ir::content {

namespace {

// Copies each view into a string of its own, so the result doesn't depend on how long the source
// list lives.
std::vector<std::string> Texts(auto&& list) {
  std::vector<std::string> out;
  for (std::string_view t : list) out.emplace_back(t);
  return out;
}

}  // namespace

// A registered synthesis means the work has already been started, so a second call does nothing.
void StartSoundSynthesis(game::Game& game) {
  game::DependencyResolver& resolver = game.services().resolver;
  if (resolver.Resolve<ClipSynthesis>()) return;
  // A headless game is never heard: its clips keep only their lengths, which
  // is all the sources' timing needs (and nothing is cached for it).
  const bool heard = !game.options().headless;
  ClipCacheSettings cache;
  // The cache settings keep their defaults in a headless run or without a cache folder.
  if (heard && !game.options().cacheDir.empty()) cache = {game.options().cacheDir, platform::ExecutableBuildId()};
  resolver.Register<ClipSynthesis>(std::make_shared<ClipSynthesis>(heard ? ClipSamples::Keep : ClipSamples::LengthOnly,
                                                                   ClipSynthesis::DefaultWorkers(), std::move(cache)));
}

// The first call does the slow work and later scene builds get the same object back.
// StartSoundSynthesis is called here too, but it changes nothing when the app has already started
// it.
LandscapeProcess& EnsureLandscapeProcess(game::Game& game) {
  if (auto existing = game.services().resolver.Resolve<LandscapeProcess>()) return *existing;
  auto process = std::make_shared<LandscapeProcess>();
  EnsureAds(game);
  StartSoundSynthesis(game);
  auto synthesis = game.services().resolver.Resolve<ClipSynthesis>();
  // Reached once per process, since the early return above skips it from then on. The clips stay
  // in the process for every later scene.
  process->clips = synthesis->Take();
  // The synthesis's buffers are gone; its threads' arenas would keep them.
  // A headless game's clips are lengths only: nothing large was freed, and
  // trimming would only hand back pages the next allocations fault in again.
  if (!game.options().headless) platform::ReturnFreedMemory();
  for (const ClipSynthesis::Note& note : synthesis->notes()) game.log().Log(note.level, note.line);
  const auto build = game::LoadBuildInfo((game.options().assetsDir / "build_info.json").string());
  // A missing or unreadable build file does not stop the scene: the error is logged and
  // clientVersion stays empty.
  if (build.info) {
    process->clientVersion = build.info->clientVersion;
  } else {
    game.log().Error("LandscapeScene: the version for the settings popup is unknown: " + build.error);
  }
  // Registered last, so a lookup can't find a process whose clips or version are still to be
  // filled in.
  game.services().resolver.Register<LandscapeProcess>(process);
  return *process;
}

namespace {

// What the battle step leaves to the later steps.
struct LandscapeBattle {
  // Points into LandscapeProcess::seams, which owns the object; good until the next scene build
  // replaces it. Its root is filled in once the screens exist.
  ScreenBattleSeams* seams = nullptr;
  // Set by BuildLandscapeBattle before it returns; BuildLandscapeScene dereferences it without a
  // check.
  ProgressionScene* progression = nullptr;
  BattleWorld world;
};

// The battle of the chosen castle, with its requests answered by the screens.
LandscapeBattle BuildLandscapeBattle(engine::Scene& scene, game::Game& game, LandscapeProcess& process) {
  game::InputController& input = game.inputController();
  LandscapeBattle battle;
  auto seams = std::make_unique<ScreenBattleSeams>(game.trace());
  battle.seams = seams.get();
  // The previous scene's wiring goes in the reverse of the order it was made: link, context, then
  // the seams replaced below. This keeps the old context from outlasting the seams behind it.
  process.battleLink.reset();
  process.battleContext.reset();
  process.seams = std::move(seams);
  // Missions and achievements answer their requests first and pass the rest
  // on to the screens' seams; the mission handler repairs the ladder here.
  ProgressionScene& progression =
      BuildProgressionParts(scene, game, process.seams.get(), &game.screensStatics().pauseMissionIndex);
  battle.progression = &progression;
  // The context gets the progression's seams and not the screens' own, which is what puts missions
  // and achievements first in line for the battle's requests.
  process.battleContext = std::make_unique<game::BattleContext>(
      game::BattleContext{game.global(), game.balanceTables(), game.aiHandlerStatics(), game.trace(), game.random(),
                          game.reachability(), *progression.seams});
  BattleWorldOptions options;
  // The clips are not moved out of the process, because the next scene build needs them again.
  options.clips = process.clips;
  options.waveEndHeadlines = Texts(WaveEndHeadlines());
  options.waveEndSubLines = Texts(WaveEndSubLines());
  options.deathMsgs = Texts(DeathMsgs());
  options.move = &input.MenuSystem().move;
  options.jump = &input.MenuSystem().jump;
  options.flurry = &game.analytics().flurry;
  options.analyticsLive = &game.analytics().live;
  options.device = &game.device();
  battle.world = BuildBattleWorld(scene, *process.battleContext, options);
  const BattleWorld& world = battle.world;
  // The link needs all three parts. If one is absent, battleLink stays null from the reset above,
  // so users of the link have to allow for null.
  if (world.aiHandler && world.inputHandler && world.sound)
    process.battleLink = std::make_unique<BattleLinkAdapter>(*world.aiHandler, *world.inputHandler, *world.sound);
  return battle;
}

// One event system drives the UI from the "UI" map: pointer, navigation, submit.
// (Components are not enabled while the scene builds: look them up by type.)
void BindUiEvents(engine::Scene& scene, game::InputController& input) {
  const auto found = scene.FindObjectsOfType<engine::EventSystem>();
  engine::EventSystem* events = found.empty() ? nullptr : found.front();
  // An event system already in the scene is reused; a new one is made only when none is found,
  // which keeps the scene to a single driver of the UI.
  if (!events) events = &scene.CreateGameObject("EventSystem").AddComponent<engine::EventSystem>();
  events->BindActions(input.asset(), "UI");
}

// What the screens are given from the scene: the battle, the HUD's parts, the
// back and scroll actions.
screens::ScreensInput LandscapeScreensInput(engine::Scene& scene, game::Game& game, LandscapeProcess& process,
                                            const BattleWorld& world) {
  game::InputController& input = game.inputController();
  screens::ScreensInput in;
  // Null when the battle lacks a part the link needs.
  in.battle = process.battleLink.get();
  // The canvas and the sky are looked up by object name, so renaming either one breaks this wiring
  // with no compile error. The battle world has been built by this point.
  in.hud.canvas = scene.Find("Canvas");
  in.hud.camera = scene.mainCamera();
  in.hud.background = scene.Find("Sky");
  in.hud.scoreLabel = world.scoreLabel;
  in.hud.castle = game.global().levelId;
  in.backAction = &input.MenuSystem().backButton;
  in.scrollWheel = &input.UI().ScrollWheel;
  return in;
}

// The services the screens reach, each ensured in this order.
game::ScreenContext LandscapeScreenContext(game::Game& game, LandscapeProcess& process) {
  EnsureEnergy(game);
  // Items in a braced list are evaluated left to right, so the Ensure calls inside it run in the
  // order written. Moving an entry, or turning the list into later assignments, changes the order
  // in which services are first made.
  game::ScreenContext context{game.engine(),
                              game.global(),
                              game.balanceTables(),
                              game.aiHandlerStatics(),
                              game.analytics(),
                              game.log(),
                              game.reachability(),
                              game.trace(),
                              game.wallClock(),
                              game.screensStatics(),
                              game::TVCheck(game.device()).IsTv(),
                              process.clientVersion,
                              EnsureAds(game).manager.get(),
                              EnsurePurchases(game).purchase.get(),
                              &EnsureMissions(game),
                              EnsurePlayServices(game).play.get(),
                              &game.achievementManager()};
  EnsureBridge(game);
  // The context takes plain pointers here and below; the services themselves are owned elsewhere
  // and must live at least as long as the screens that use them.
  context.rating = game::ResolveRatingAndSharing(game.services().resolver).get();
  context.toasts = &game.toasts();
  context.social = EnsureSocial(game).facebook.get();
  context.cloud = EnsureSocial(game).leaderboard.get();
  // Finds the interface that EnsureEnergy registered at the top of this function.
  context.energy = game::ResolveEnergyScreens(game.services().resolver).get();
  return context;
}

// The revive offer and the store screen, then the overlays of the ads, the
// store, the games service and the social login.
void BuildOffersAndOverlays(engine::Scene& scene, game::Game& game, LandscapeProcess& process,
                            screens::Screens& built) {
  game::InputController& input = game.inputController();
  // Both states join the menu system that BuildScreens has already made, so this step can't run
  // before the screens are built.
  built.menuSystem->AddState(&screens::BuildReviveOffer(scene, built));
  built.menuSystem->AddState(&screens::BuildStoreScreen(scene, built));
  AdsProcess& ads = EnsureAds(game);
  // Captures the process and not the link. The link is replaced with each scene, and reading it
  // through the process at call time always gives the current one, or null when there is none.
  ads.soundInterrupt = [&process](bool isPause) {
    if (process.battleLink) process.battleLink->InGameSoundInterrupt(isPause);
  };
  BuildAdOverlay(scene, *ads.network, ads.manager->currentSystem(), &input.MenuSystem().Get(), &input.UI().Navigate);
  PurchasesProcess& purchases = EnsurePurchases(game);
  BuildStoreDialog(scene, *purchases.store, *purchases.purchase, built.root, &input.MenuSystem().Get(),
                   &input.UI().Navigate);
  BuildGamesOverlay(scene, *EnsurePlayServices(game).service, game.global().leaderBoardIds,
                    game::IronRampartIds::InIndexOrder(), &input.MenuSystem().Get(), &game.trace());
  SocialProcess& social = EnsureSocial(game);
  BuildSocialDialog(scene, *social.login, *social.facebook, *social.leaderboard, built.root, &input.MenuSystem().Get(),
                    game.balanceTables().EnergySystem.fbLoginEP);
}

// The mission screen (progression), over the screens and the HUD.
void BuildLandscapeMissionScreen(engine::Scene& scene, ProgressionScene& progression, screens::Screens& built,
                                 screens::ScreensInput& in, game::SoundManager* sound) {
  // The screens and HUD pointers lead to locals of BuildLandscapeScene, so this input is meant for
  // the build call only and must not be stored.
  MissionScreenInput mission;
  mission.parts = &progression;
  mission.screens = &built;
  mission.hud = &in.hud;
  mission.seams = progression.seams.get();
  // Without a sound manager the callback stays empty.
  if (sound) mission.deathSoundInterrupt = [sound](bool isPause) { sound->DeathSoundInterrupt(isPause); };
  BuildMissionScreen(scene, mission);
}

}  // namespace

void BuildLandscapeScene(engine::Scene& scene, game::Game& game) {
  LandscapeProcess& process = EnsureLandscapeProcess(game);
  game::InputController& input = game.inputController();
  input.Enable();

  // Comes before the screens, whose input reads the battle link and the score label made here.
  LandscapeBattle battle = BuildLandscapeBattle(scene, game, process);
  ProgressionScene& progression = *battle.progression;
  BindUiEvents(scene, input);

  screens::ScreensInput in = LandscapeScreensInput(scene, game, process, battle.world);
  game::ScreenContext context = LandscapeScreenContext(game, process);
  screens::Screens built = screens::BuildScreens(scene, context, in);
  screens::BuildRatingAndSharing(scene, game, built);
  scene.CreateGameObject("PlayClock").AddComponent<game::PlayClockBehaviour>(game.global());
  // The seams were made before any screen existed, so they receive the screens' root only now.
  battle.seams->root = built.root;

  BuildOffersAndOverlays(scene, game, process, built);
  // Evaluated each time it is called, so it follows the missions as they change. It answers 0 when
  // the mission model or handler is absent or no item has been unlocked; otherwise the handler
  // gives the current mission's energy points.
  BuildEnergyScene(scene, game, built, battle.world.sound, [&progression]() -> int32_t {
    if (!progression.model || !progression.handler || !progression.model->anyItemUnlocked()) return 0;
    return progression.handler->GetCurrentMissionEnergyPoints(false);
  });
  BuildLandscapeMissionScreen(scene, progression, built, in, battle.world.sound);
}

}  // namespace ir::content
