#pragma once
// Finds out whether a window's renderer keeps the picture in its back buffer
// after presenting it. Drivers differ (a copying swap keeps it, a flipping
// one hands back an older buffer or garbage), and none of SDL's calls says
// which, so the probe presents three nearly black frames of different
// colours and reads each back after its present.
#include <SDL.h>

namespace ir::frontend {

// True when every probe frame was still there after its present. Leaves the
// output cleared to black.
bool OutputKeepsPixels(SDL_Renderer* renderer);

}  // namespace ir::frontend
