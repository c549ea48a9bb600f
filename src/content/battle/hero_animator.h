#pragma once
// The hero's animator: his key poses, the clips keyed from them (with the
// animation events the battle listens to) and the transitions between them.
#include <memory>

#include "engine/animator.h"

namespace ir::content {

std::shared_ptr<const engine::AnimatorController> HeroController();

}  // namespace ir::content
