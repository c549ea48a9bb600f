#pragma once
// The tutorials' pictures on the canvas (unit square, y up): the pointing
// hand and the two hint images beside the jump and left block controls.
#include "content/battle/battle_art.h"

namespace ir::content::art {

// A gloved hand whose index finger points down at a control.
ArtPtr TutorialHand();
// Up chevrons over the jump or shield control.
ArtPtr HintJump();
// Left chevrons over the left block control.
ArtPtr HintLeft();

}  // namespace ir::content::art
