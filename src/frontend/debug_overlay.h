#pragma once
// What the navigation debug overlay (F3, --debug-overlay) draws over a
// frame, in canvas units (1280 x 720, origin at the centre, y up): a frame
// around every interactable button with its object name, the selected
// button highlighted with an arrow to its navigation neighbour in each
// direction, and a few lines of text (screen, frame time, object count) in
// the top-left corner. The app fills it from the scene only while the
// overlay is on; Frontend::DrawDebugOverlay draws it after Render.
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/math.h"

namespace ir::frontend {

struct DebugOverlay {
  struct Box {
    engine::Rect rect;
    std::string name;
    bool selected = false;
  };
  struct Arrow {
    engine::Vector2 from, to;
    std::string label;  // "up", "down", "left", "right"
  };
  std::vector<Box> boxes;
  std::vector<Arrow> arrows;
  std::vector<std::string> lines;
};

}  // namespace ir::frontend
