#pragma once
// The revive offer's panel (WatchVideoState) over the battle: a popup with
// the run's score, the pitch's two lines, the friend block, the video offer
// (or the notice that no video is offered), the revive purchase and the
// close button. Object names for scripts: BuyReviveMenu, ReviveWatchVideoButton,
// ReviveNoVideoButton, BuyReviveButton, ReviveCloseButton.
#include "content/screens/screens_scene.h"

namespace ir::game {
class WatchVideoState;
}

namespace ir::content::screens {

// Builds the screen and its panel on the screens' canvas; the caller adds it
// to the state machine's list.
game::WatchVideoState& BuildReviveOffer(engine::Scene& s, const Screens& screens);

}  // namespace ir::content::screens
