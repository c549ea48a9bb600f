/*
 * Builds the store's objects on the screens' canvas and hands their pointers to a StoreMenuState
 * component. The product list decides the rows, ItemOf turns a product id into its title and
 * detail line, and the buttons are tied to their actions by handler name. The screen root, the
 * canvas and the shared popups have to exist already, because the popups are looked up by name and
 * lifted over the new panel.
 */
#include "content/screens/store_panel.h"

#include <fmt/format.h>

#include "content/screens/screen_widgets.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/text.h"
#include "game/screens/store_menu_state.h"

namespace ir::content::screens {

using namespace palette;

namespace {

// What a row says about its product.
struct StoreItem {
  std::string title;
  std::string detail;
};

// Three ids are matched whole; any other id is taken for an energy pack numbered by its last
// character. An id ending in "2" gives pack 1, so the title is "ENERGY PACK 2" and the amount is
// energyPackValue[1][0]. A number beyond the table shows "+? energy". The id must not be empty,
// since its last character is read.
StoreItem ItemOf(const std::string& sku, const game::Global& g) {
  if (sku == "no_ads_iron_rampart") return {"NO ADS", "No more ads between runs, no banner"};
  if (sku == "ram_level2") return {"CANNON KABOOM", "Opens the castle now - and removes ads"};
  if (sku == "ram_level3") return {"DRAGON BURP", "Opens the castle now - and removes ads"};
  const size_t pack = static_cast<size_t>(sku.back() - '1');
  const std::string amount = pack < g.energyPackValue.size() ? g.energyPackValue[pack][0] : std::string("?");
  return {fmt::format("ENERGY PACK {}", pack + 1), fmt::format("+{} energy", amount)};
}

}  // namespace

game::StoreMenuState& BuildStoreScreen(engine::Scene& s, const Screens& screens) {
  constexpr float W = engine::Canvas::kWidth, H = engine::Canvas::kHeight;
  game::ScreenRoot& root = *screens.root;
  GameObject* states = s.Find("ScreenStates");
  // The component joins the other states on "ScreenStates" when that object exists, and makes the
  // object otherwise.
  auto& store = (states ? *states : s.CreateGameObject("ScreenStates")).AddComponent<game::StoreMenuState>(root);

  GameObject& panel = Panel(s, *root.canvasGroupManager, "StoreMenu", screens.canvas, {0, 0}, {W, H});
  // The dimmed full-size image takes the pointer, so clicks beside the board don't reach the
  // screen underneath.
  panel.AddComponent<engine::Image>(kDim).raycastTarget = true;
  store.storeMenu = &panel;
  // The board fits the rows shown: the energy packs only while energy is on.
  const std::vector<std::string> products = game::StoreMenuState::Products();
  const bool energy = root.ctx.global.isEnergyEnabled();
  const auto shown = static_cast<float>(energy ? products.size() : 3);
  // With energy off there are 3 slots, so the board is 240 + 3 * 82 = 486 high and its first row
  // sits at 243 - 110 = 133.
  const float height = 240 + shown * 82;
  GameObject& board = Ui(s, "StoreBoard", &panel, {0, -10}, {900, height});
  Picture(board, Board(900, height), true);
  GameObject& ribbon = Ui(s, "StoreRibbon", &board, {0, height / 2 - 10}, {480, 96});
  Picture(ribbon, Ribbon(kBlueTop, kBlueBottom));
  Label(s, "StoreTitle", &ribbon, {0, 8}, {420, 76}, "STORE", 56, Color::white(), kInk, 4);

  // One row per product, the buy buttons first so the first navigation
  // press selects the first product.
  float y = height / 2 - 110;
  for (const std::string& sku : products) {
    const StoreItem item = ItemOf(sku, root.ctx.global);
    game::StoreMenuState::Row row;
    row.sku = sku;
    GameObject& plate = Ui(s, "StoreRow." + sku, &board, {0, y}, {800, 72});
    Picture(plate, DarkBoard(800, 72));
    row.row = &plate;
    Label(s, "StoreItemTitle." + sku, &plate, {-170, 12}, {420, 40}, item.title, 30, kGold, kInk, 2);
    Label(s, "StoreItemDetail." + sku, &plate, {-170, -20}, {420, 28}, item.detail, 20, Color::white(), kInk, 1);
    auto& buy = MenuButton(s, &plate,
                           {"StoreBuy." + sku,
                            {280, 0},
                            {210, 60},
                            "BUY",
                            nullptr,
                            game::StoreMenuState::BuyHandler(sku),
                            ButtonLook::Primary,
                            28});
    row.buyButton = &buy.gameObject();
    row.buyLabel = buy.gameObject().GetComponentInChildren<engine::Text>(/*includeInactive=*/true);
    // The "OWNED" label takes the same place as the buy button, so it starts hidden to keep the
    // two from overlapping.
    row.owned =
        &Label(s, "StoreOwned." + sku, &plate, {280, 0}, {210, 56}, "OWNED", 30, kGreenTop, kInk, 2).gameObject();
    row.owned->SetActive(false);
    store.rows.push_back(row);
    // With energy off a pack's row is still built and stored but takes no slot, so the rows stay
    // within the height worked out above.
    if (energy || sku.rfind("ram_energy_pack", 0) != 0) y -= 82;
  }

  MenuButton(s, &board,
             {"StoreRestoreButton",
              {0, -height / 2 + 70},
              {300, 70},
              "RESTORE",
              nullptr,
              "StoreMenuState.OnClickRestore",
              ButtonLook::Secondary,
              30});
  MenuButton(s, &board,
             {"StoreCloseButton", {430, height / 2 - 15}, {80, 80}, "", IconClose(), "StoreMenuState.OnBack"});
  store.SetNoInternetPopup(s.Find("NoInternetConnectionPopup"));
  panel.SetActive(false);
  // The shared popups and blockers stay over every panel, this one too (the
  // no-internet popup of a purchase tried offline from here).
  for (const char* top : {"NoInternetConnectionPopup", "LoadingScreen", "ButtonBlocker"})
    if (GameObject* o = s.Find(top); o && o->parent() == screens.canvas) o->SetAsLastSibling();
  // The loop above puts each object last in turn, so ButtonBlocker ends over LoadingScreen, and
  // LoadingScreen over the popup.
  return store;
}

}  // namespace ir::content::screens
