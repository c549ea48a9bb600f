/*
 * Makes the energy side of the game once per process and ties it to each main scene. EnsureEnergy
 * builds the parts in dependency order, each later one handed those it works with, and publishes
 * them through the service registry. BuildEnergyScene fetches that process, gathers what the
 * panels need into one input and builds the counter, the popups and the heart layer on their own
 * canvas. ReminderFocus then passes the scene's start, frames, focus changes and quit on to the
 * reminders, sharing the inBackground flag with them.
 */
#include "content/energy/energy_process.h"

#include "content/energy/energy_panels.h"
#include "content/purchases/purchases_process.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "game/ads/i_ad_manager.h"
#include "game/core/game.h"
#include "platform/log.h"

namespace ir::content {

using engine::GameObject;

namespace {

// The hooks hold references to the game's analytics and resolver, so the game must outlive the
// energy system. Analytics values are read when an event is sent, not when the hook is made.
game::EnergySystem::Hooks MakeHooks(game::Game& game) {
  game::EnergySystem::Hooks hooks;
  game::Analytics& analytics = game.analytics();
  hooks.report = [&analytics](game::EventName name) {
    game::ParamSlots& p = analytics.params;
    analytics.flurry.SendEvent(name, p.param5.TopScore(), p.param6.UnlockedTill(), p.param7.LocationNumber(),
                               p.param8.CurrentScore(), p.param9.CurrentEnergy(), p.param10.CurrentScreen());
  };
  game::DependencyResolver& resolver = game.services().resolver;
  // The ad manager is looked up at each call instead of being kept, so the answer follows whatever
  // is registered at that moment. No manager counts as no video.
  hooks.rewardedAvailable = [&resolver] {
    auto ads = game::ResolveAdManager(resolver);
    return ads && ads->RewardedVideoAvailable();
  };
  hooks.showRewarded = [&resolver](std::function<void()> onSuccess) {
    // Without an ad manager onSuccess is dropped uncalled.
    if (auto ads = game::ResolveAdManager(resolver)) ads->ShowRewardedVideo("energy_popup", std::move(onSuccess));
  };
  return hooks;
}

std::unique_ptr<platform::DesktopReminders> MakeReminders(game::Game& game) {
  const auto& options = game.options();
  const std::filesystem::path file =
      options.dataDir.empty() ? std::filesystem::path() : options.dataDir / "reminders.json";
  // A headless run never reaches the desktop (tests move the clock freely).
  const std::string notifier = options.headless ? std::string() : platform::FindProgramOnPath("notify-send");
  return std::make_unique<platform::DesktopReminders>(game.wallClock(), game.trace(), game.log(), file, notifier,
                                                      platform::DesktopReminders::Runner{}, &game.fileWrites());
}

}  // namespace

EnergyProcess& EnsureEnergy(game::Game& game) {
  game::DependencyResolver& resolver = game.services().resolver;
  if (auto existing = resolver.Resolve<EnergyProcess>()) return *existing;
  auto process = std::make_shared<EnergyProcess>();
  process->system =
      std::make_shared<game::EnergySystem>(game.global(), game.balanceTables(), game.wallClock(), game.log(),
                                           game.trace(), game.engine().sceneManager(), MakeHooks(game));
  // Needs the energy system by reference, so the system must already exist.
  process->daily = std::make_unique<game::DailyRewardSystem>(game.global(), game.balanceTables(), game.wallClock(),
                                                             game.log(), game.trace(), *process->system);
  process->reminders = MakeReminders(game);
  game::Analytics& analytics = game.analytics();
  auto report = [&analytics](const std::string& content) {
    game::ParamSlots& p = analytics.params;
    analytics.flurry.SendEvent(game::EventName::Notif_Gamelaunch, p.param5.TopScore(), p.param6.UnlockedTill(),
                               p.param7.NotificationContent(content), p.param8.NotificationType());
  };
  process->notifications = std::make_unique<game::NotificationManager>(
      game.global(), game.balanceTables(), game.wallClock(), game.log(), *process->reminders, *process->system,
      game::DefaultNotificationLists(), std::move(report));
  resolver.Register<EnergyProcess>(process);
  // These two pointers share ownership of the whole EnergyProcess while pointing at its system, so
  // a holder of either interface keeps the daily reward and reminders alive too.
  resolver.Register<game::IEnergy>(std::shared_ptr<game::IEnergy>(process, process->system.get()));
  resolver.Register<game::IEnergyScreens>(std::shared_ptr<game::IEnergyScreens>(process, process->system.get()));
  return *process;
}

void ReminderFocus::Start() { process_.notifications->StartUp(); }

// Runs in every frame, in front or behind; the flag tells Poll which it is.
void ReminderFocus::Update() { process_.reminders->Poll(process_.inBackground); }

void ReminderFocus::OnApplicationFocus(bool hasFocus) {
  // Set before the manager is told, so both agree on the new state.
  process_.inBackground = !hasFocus;
  if (hasFocus)
    process_.notifications->OnForeground();
  else
    process_.notifications->OnBackground();
}

// A quit is handled like going to the background.
void ReminderFocus::OnApplicationQuit() { process_.notifications->OnBackground(); }

void BuildEnergyScene(engine::Scene& scene, game::Game& game, const screens::Screens& built, game::SoundManager* sound,
                      std::function<int32_t()> pendingMissionReward) {
  EnergyProcess& process = EnsureEnergy(game);
  PurchasesProcess& purchases = EnsurePurchases(game);
  EnergySceneInput in;
  in.screens = &built;
  GameObject& layer = scene.CreateGameObject("EnergyCanvas");
  layer.AddComponent<engine::Canvas>().sortingOrder = 50;
  in.canvas = &layer;
  in.global = &game.global();
  in.sound = sound;
  in.purchases = purchases.purchase.get();
  in.dailyRewards = game.balanceTables().DailyRewardSystem.dailyRewardEnergyPoints;
  EnergyHud& hud = BuildEnergyHud(scene, *process.system, in);
  hud.pendingMissionReward = std::move(pendingMissionReward);
  BuildDailyRewardPopup(scene, *process.daily, in);
  BuildHeartLayer(scene, in, hud);
  game::EnergySystem& system = *process.system;
  // Set again at every scene build. It captures the system, which belongs to the process, so it
  // stays valid when the scene is replaced.
  purchases.purchase->scene().addEffect = [&system](int32_t points, const std::string& screen) {
    system.ShowAddEffect(points, screen, {});
  };
  scene.CreateGameObject("Reminders").AddComponent<ReminderFocus>(process);
}

}  // namespace ir::content
