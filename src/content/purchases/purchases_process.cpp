/*
 * Assembles the purchase chain from the store up to the game's purchase object, registers it and
 * starts it. Each layer holds a reference to the one below, so the order of construction matters.
 * A later call finds the registered process and returns it without starting purchasing again.
 */
#include "content/purchases/purchases_process.h"

#include "game/ads/i_ad_manager.h"
#include "game/core/game.h"
#include "game/energy/i_energy_screens.h"

namespace ir::content {

namespace {

platform::StoreCatalogue ReadCatalogue(game::Game& game) {
  const auto path = game.options().assetsDir / "store_catalogue.json";
  platform::StoreCatalogueResult read = platform::LoadStoreCatalogue(path);
  // A failed read is logged and yields an empty catalogue instead of stopping the game.
  if (read.catalogue) return *read.catalogue;
  game.log().Error("Engine IAP: the sandbox store has no catalogue: " + read.error);
  return {};
}

// No settings file is a normal case and gives the defaults silently; a file that fails to load
// gives the same defaults but logs the reason.
platform::SandboxStoreSettings ReadStoreSettings(game::Game& game) {
  if (game.options().storeFile.empty()) return {};
  platform::SandboxStoreSettingsResult read = platform::LoadSandboxStoreSettings(game.options().storeFile);
  if (read.settings) return *read.settings;
  game.log().Error("Engine IAP: the sandbox store's built-in behaviour serves: " + read.error);
  return {};
}

}  // namespace

PurchasesProcess& EnsurePurchases(game::Game& game) {
  game::DependencyResolver& resolver = game.services().resolver;
  if (auto existing = resolver.Resolve<PurchasesProcess>()) return *existing;
  auto process = std::make_shared<PurchasesProcess>();

  // An empty data folder must give an empty path: joining the file name to it would name a file in
  // the working directory.
  const std::filesystem::path ownedFile =
      game.options().dataDir.empty() ? std::filesystem::path() : game.options().dataDir / "sandbox_store.json";
  process->store = std::make_shared<platform::SandboxStore>(game.serviceScheduler(), ReadCatalogue(game),
                                                            ReadStoreSettings(game), ownedFile);
  if (!process->store->LoadError().empty())
    game.log().Error("Engine IAP: the sandbox store starts with nothing owned: " + process->store->LoadError());
  process->core = std::make_shared<game::EngineIAPCore>(*process->store, game.services().mainThread, game.log());
  process->manager = std::make_shared<game::IAPManager>(*process->core, game.log());

  game::InAppPurchase::ProcessHooks hooks;
  // The ad and energy services are looked up when the hook runs, not now, so they may be
  // registered later; if one is missing the hook does nothing.
  hooks.hideBanner = [&resolver] {
    if (auto ads = game::ResolveAdManager(resolver)) ads->HideBanner();
  };
  hooks.addEnergy = [&resolver](int32_t points) {
    if (auto energy = game::ResolveEnergyScreens(resolver)) energy->AddEnergyPoints(points);
  };
  hooks.checkForMapUpdate = &game.screensStatics().checkForMapUpdate;
  process->purchase =
      std::make_shared<game::InAppPurchase>(*process->manager, game.global(), game.reachability(), game.log(),
                                            game.trace(), &game.analytics(), std::move(hooks));

  resolver.Register<PurchasesProcess>(process);
  // The interface keeps the whole process alive (the facade outlives its subscriber).
  resolver.Register<game::IInAppPurchase>(std::shared_ptr<game::IInAppPurchase>(process, process->purchase.get()));
  // Comes after both registrations, so code reached from here can already find the service in the
  // registry.
  process->purchase->InitIAPSystem();
  return *process;
}

}  // namespace ir::content
