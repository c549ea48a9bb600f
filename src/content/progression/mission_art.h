#pragma once
// The progression's procedural pictures: the 18 found items (one per mission
// index, six per castle), each in three forms for the mission grid (found,
// current mission, not yet reached), the six rank insignia and their locked
// form, the hero's helmet for each of the seven ranks (in the battle hero's
// head units, and as a portrait for the mission screen), and the small UI
// pieces of the mission screen and its popups (panels, reward heart, tick).
// UI pictures are drawn in the unit square (0..1, y up) of the Image that
// shows them; built once when the scene is built.
#include <array>
#include <memory>
#include <string>

#include "content/battle/battle_art.h"
#include "engine/math.h"

namespace ir::content {

// The mission screen's scene-supplied texts: the display names of ranks 1..6
// (rank 0 reads "INITIATE"), the completed-row text and the found items'
// names (by mission index).
struct MissionScreenTexts {
  static std::array<std::string, 6> RankNames();
  static std::string SetCompleteText();
  static std::string ItemName(int missionIndex);
};

namespace progression_art {
// The found item of mission `m` (0..17) on a gold-rimmed slot.
ArtPtr ItemFound(int m);
// The current mission's slot: the item as a dark silhouette in a glowing ring.
ArtPtr ItemCurrent(int m);
// A mission not reached yet: a stone slot with a padlock.
ArtPtr ItemLocked();
// The insignia of rank 1..6 (a shield with chevrons and stars).
ArtPtr RankInsignia(int rank);
// A rank not reached yet.
ArtPtr RankLocked();
// The hero's helmet at rank 0..6, in the battle hero's head units (the face
// centred at (0, 5.85), as art::HeroHead), to be drawn over the face.
ArtPtr RankHelmet(int rank);
// The hero's head (face and the rank's helmet) in the battle hero's units:
// the per-rank replacement of art::HeroHead.
ArtPtr HeroHeadForRank(int rank);
// The same head as a UI portrait in the unit square.
ArtPtr HeroPortrait(int rank);

// UI pieces (unit square).
ArtPtr ScreenBackground();                                   // the mission screen's backdrop (16:9)
ArtPtr HeaderBand();                                         // the title band (wide)
ArtPtr PanelPlate(engine::Color top, engine::Color bottom);  // a framed panel
ArtPtr RowPlate(bool highlighted);                           // one rank row of the grid (wide)
ArtPtr RewardHeart();                                        // the energy reward's heart
ArtPtr RewardBadge();                                        // the round badge that carries "+N"
ArtPtr Tick();                                               // the completed-mission tick
ArtPtr CloseCross();                                         // the close button's cross
ArtPtr BackArrow();                                          // the back button's arrow
ArtPtr Rays();                                               // the light rays behind an announced picture
ArtPtr Dim();                                                // a flat dark veil
}  // namespace progression_art

}  // namespace ir::content
