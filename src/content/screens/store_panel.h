#pragma once
// The store screen's panel (StoreMenuState): a board over whatever screen
// was up, one row per product (its name, what it gives, and its buy button
// showing the price, or "OWNED"), Restore and the close button. Object
// names for scripts: StoreMenu, StoreRow.<store product id>,
// StoreBuy.<store product id>, StoreOwned.<store product id>,
// StoreRestoreButton, StoreCloseButton.
#include "content/screens/screens_scene.h"

namespace ir::game {
class StoreMenuState;
}

namespace ir::content::screens {

// Builds the screen and its panel on the screens' canvas; the caller adds it
// to the state machine's list.
game::StoreMenuState& BuildStoreScreen(engine::Scene& s, const Screens& screens);

}  // namespace ir::content::screens
