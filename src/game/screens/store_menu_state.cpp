/*
 * Runs the store screen, where each row shows a product's price with a buy button, or its owned
 * mark. A press goes from the handler registered in Awake through OnClickBuy to the purchase
 * service, and no result is awaited here. Instead, Update calls Refresh while the screen is
 * active, which reads ownership, prices and the energy setting again, so a purchase shows once the
 * flags in Global change.
 */
#include "game/screens/store_menu_state.h"

#include "engine/event_system.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "game/screens/death_menu_state.h"

namespace ir::game {

namespace {

constexpr const char* kNoAds = "no_ads_iron_rampart";
constexpr const char* kCastle2 = "ram_level2";
constexpr const char* kCastle3 = "ram_level3";
constexpr const char* kPacks[3] = {"ram_energy_pack1", "ram_energy_pack2", "ram_energy_pack3"};

bool IsEnergyPack(const std::string& sku) { return sku == kPacks[0] || sku == kPacks[1] || sku == kPacks[2]; }

}  // namespace

std::vector<std::string> StoreMenuState::Products() {
  return {kNoAds, kCastle2, kCastle3, kPacks[0], kPacks[1], kPacks[2]};
}

// A button must carry exactly this handler name to reach OnClickBuy, for example
// StoreMenuState.OnClickBuy.ram_level2.
std::string StoreMenuState::BuyHandler(const std::string& sku) { return "StoreMenuState.OnClickBuy." + sku; }

StoreMenuState::StoreMenuState(ScreenRoot& root) : MenuState(root) { stateID = StateID::StoreMenuState; }

void StoreMenuState::Awake() {
  MenuState::Awake();
  auto& h = scene().handlers();
  // The list is a temporary that ends with the loop, so each handler captures its own copy of the
  // SKU.
  for (const std::string& sku : Products()) h.Register(BuyHandler(sku), [this, sku] { OnClickBuy(sku); });
  h.Register("StoreMenuState.OnClickRestore", [this] { OnClickRestore(); });
  h.Register("StoreMenuState.OnBack", [this] { OnBack(); });
}

void StoreMenuState::OnEnter() {
  MenuState::OnEnter();
  SetEnabled(true);
  Show(storeMenu, true);
  // Runs before EnableUi so that the buy buttons of owned products are already hidden when the
  // panel takes the focus.
  Refresh();
  EnableUi(storeMenu);
}

void StoreMenuState::OnExit() {
  MenuState::OnExit();
  Show(storeMenu, false);
  SetEnabled(false);
}

void StoreMenuState::OnBackButtonUsed() {
  if (IgnoreInactiveBack()) return;
  OnBack();
}

// Back to the castle map. Entered from the results, the way home goes
// through the results' own home steps (the death music stopped, the run's
// score cleared), as its home button would.
void StoreMenuState::OnBack() {
  // OnBack is also a button handler, and that path does not pass the inactive check in
  // OnBackButtonUsed.
  if (!IsStateActive()) return;
  if (backID == StateID::DeathMenuState && root().deathMenu) {
    root().deathMenu->onClickHome();
    return;
  }
  Sound(ScreenCue::UI_BTN);
  ChangeState(StateID::LevelSelectionState, false);
}

void StoreMenuState::OnClickBuy(const std::string& sku) {
  // Refuses a second purchase of the ad removal or a castle. Energy packs pass, as Owned is false
  // for them.
  if (!IsStateActive() || Owned(sku)) return;
  // The button cue of the castles (the purchase service plays the others').
  if (sku == kCastle2 || sku == kCastle3) Sound(ScreenCue::UI_BTN);
  Global& g = ctx().global;
  g.currentScreen = "store";
  Purchases().ProceedToPurchase(sku);
}

void StoreMenuState::OnClickRestore() {
  if (!IsStateActive()) return;
  Purchases().RestoreAllTransactions();
}

bool StoreMenuState::Owned(const std::string& sku) const {
  const Global& g = ctx().global;
  if (sku == kNoAds) return g.isAdFree;
  if (sku == kCastle2) return g.isPurchasedLevel2;
  if (sku == kCastle3) return g.isPurchasedLevel3;
  // Energy packs end here: they can be bought repeatedly, so they never count as owned and keep
  // their buy button.
  return false;
}

std::string StoreMenuState::PriceOf(const std::string& sku) const {
  // The service's price comes first, then the values held in Global. If both give nothing the
  // result is empty, and Refresh labels the button BUY.
  std::string price = root().purchases().LocalizedPrice(sku);
  if (!price.empty()) return price;
  const Global& g = ctx().global;
  if (sku == kCastle2) return g.localizedPriceValue[0];
  if (sku == kCastle3) return g.localizedPriceValue[1];
  // The pack's position picks the entry, so ram_energy_pack2 reads energyPackValue[1][1]. The size
  // test covers a list with fewer than three entries.
  for (size_t i = 0; i < 3; ++i)
    if (sku == kPacks[i] && i < g.energyPackValue.size()) return g.energyPackValue[i][1];
  return {};
}

void StoreMenuState::Update() {
  if (IsStateActive()) Refresh();
}

void StoreMenuState::Refresh() {
  const bool energy = ctx().global.isEnergyEnabled();
  bool focusLost = false;
  engine::EventSystem* events = scene().eventSystem();
  for (Row& r : rows) {
    Show(r.row, !IsEnergyPack(r.sku) || energy);
    const bool owned = Owned(r.sku);
    // Must run before the button is hidden below. Once it is hidden the Shown test fails, so the
    // focus is moved only in the refresh that first sees the purchase, not every frame.
    if (owned && Shown(r.buyButton) && events && events->currentSelectedGameObject() == r.buyButton) focusLost = true;
    Show(r.buyButton, !owned);
    Show(r.owned, owned);
    const std::string price = PriceOf(r.sku);
    SetText(r.buyLabel, price.empty() ? "BUY" : price);
  }
  // A row just bought loses its button: the focus goes back to the panel.
  if (focusLost) EnableUi(storeMenu);
}

}  // namespace ir::game
