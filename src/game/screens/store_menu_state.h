#pragma once
// The store screen (StoreMenuState): one panel listing what the player can
// buy - no ads, the two locked castles and, while energy is switched on, the
// three energy packs - each with the store's price and whether the player
// already owns it; a row's buy button starts that purchase through the
// purchase service, and Restore asks the store to deliver again what was
// bought before. It is reached from the main menu's and the results
// screen's store buttons; back leads to the castle map.
//
// The rows follow the game state each frame while the screen is up: a price
// that the store answers later, and a grant that arrives while the player
// looks (the row then reads "OWNED"), show at once.
#include <string>
#include <vector>

#include "game/screens/menu_state.h"

namespace ir::game {

class StoreMenuState : public MenuState {
public:
  // One product of the panel (scene references set by the builder).
  struct Row {
    std::string sku;  // the store product id
    engine::GameObject* row = nullptr;
    engine::GameObject* buyButton = nullptr;
    engine::Text* buyLabel = nullptr;  // the price, or "BUY" before the store answered
    engine::GameObject* owned = nullptr;
  };

  // The products the store screen sells, in panel order.
  static std::vector<std::string> Products();
  // The scene handler of a row's buy button.
  static std::string BuyHandler(const std::string& sku);

  explicit StoreMenuState(ScreenRoot& root);

  engine::GameObject* storeMenu = nullptr;
  std::vector<Row> rows;

  void OnEnter() override;
  void OnExit() override;
  void OnBack() override;
  void OnBackButtonUsed() override;
  const char* ClassName() const override { return "StoreMenuState"; }

  void OnClickBuy(const std::string& sku);
  void OnClickRestore();
  // The rows as the game state stands: shown, price, owned.
  void Refresh();
  // A non-consumable the player has (no ads, a bought castle).
  bool Owned(const std::string& sku) const;
  // The store's price, else the one saved from an earlier answer.
  std::string PriceOf(const std::string& sku) const;

protected:
  void Awake() override;
  void Update() override;
};

}  // namespace ir::game
