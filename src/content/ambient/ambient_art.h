#pragma once
// Pictures of the scenes' ambient life: a cloud, a bird with its wings
// spread (the motion beats them through its y scale), a puff of smoke and a
// keyboard key cap. World pictures in world units around their centre; the
// UI forms in the unit square of their rect, as images expect.
#include <memory>

#include "engine/sprite_renderer.h"

namespace ir::content::ambient_art {

using ArtPtr = std::shared_ptr<const engine::VectorArt>;

// About 2.6 x 1.0 units; a night cloud is a dim, bluish wisp.
ArtPtr Cloud(bool night);
// About 0.5 x 0.2 units.
ArtPtr Bird(engine::Color ink);
// UI forms.
ArtPtr CloudUi(bool night);
ArtPtr BirdUi(engine::Color ink);
ArtPtr SmokePuffUi();
ArtPtr KeyCapUi(float w, float h);

}  // namespace ir::content::ambient_art
