#pragma once
// The purchase service of the process, made once (by the first loading or
// main scene) and kept in the game's service registry: the sandbox store
// (the stand-in of the store's purchasing package; its confirmation dialog
// is drawn by StoreDialog), the EngineIAPCore back end, the IAPManager facade
// and the game's InAppPurchase, registered as game::IInAppPurchase - the one
// way the game reaches purchasing. Making it starts purchasing (InitNbIAP),
// as the game's start-up object does.
#include <memory>

#include "game/purchases/engine_iap_core.h"
#include "game/purchases/iap_manager.h"
#include "game/purchases/in_app_purchase.h"
#include "platform/services/app_store.h"

namespace ir::game {
class Game;
}

namespace ir::content {

// Declared in the order of building: destroyed from the game's side down to
// the store.
struct PurchasesProcess {
  std::shared_ptr<platform::SandboxStore> store;
  std::shared_ptr<game::EngineIAPCore> core;
  std::shared_ptr<game::IAPManager> manager;
  std::shared_ptr<game::InAppPurchase> purchase;
};

// The store's catalogue is assets/store_catalogue.json, what the player owns
// is kept in the data folder's sandbox_store.json (memory only without a
// data folder), and the file of --store (checked when the game starts) says
// how the store fails. A catalogue that cannot be read is logged; the store
// then knows no product and its initialisation fails.
PurchasesProcess& EnsurePurchases(game::Game& game);

}  // namespace ir::content
