#pragma once
// Pictures of the scenes' ambient life: a cloud, a bird with its wings
// spread (the motion beats them through its y scale), a puff of smoke and a
// keyboard key cap. The world cloud in world units around its centre; the
// UI forms in the unit square of their rect, as images expect.
#include <memory>

#include "engine/sprite_renderer.h"

namespace ir::content::ambient_art {

using ArtPtr = std::shared_ptr<const engine::VectorArt>;

// About 2.6 x 1.0 units; a night cloud is a dim, bluish wisp.
ArtPtr Cloud(bool night);
// UI forms.
ArtPtr CloudUi(bool night);
ArtPtr BirdUi(engine::Color ink);
ArtPtr SmokePuffUi();
ArtPtr KeyCapUi(float w, float h);

}  // namespace ir::content::ambient_art
