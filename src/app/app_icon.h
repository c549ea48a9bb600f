#pragma once
// The game's icon for desktops (the .desktop entry, the package): the hero
// on his tower under the first castle's sky, drawn by the battle's own
// procedural art through the headless renderer. Written at build time in
// the sizes a desktop looks for (src/app/icon/main.cpp).
#include <filesystem>
#include <string>

#include "frontend/headless/png_io.h"

namespace ir::platform {
class Logger;
}  // namespace ir::platform

namespace ir::app {

inline constexpr int kMinIconSize = 16;
inline constexpr int kMaxIconSize = 1024;

// Draws the icon as `size` x `size` RGBA pixels into `out`: rendered
// larger and averaged down (the software renderer draws hard edges), with
// rounded, transparent corners. Returns an error text, empty on success (a
// size outside kMinIconSize..kMaxIconSize, a build without a renderer).
// The large picture passes through the PNG file `scratch`, which is removed.
std::string DrawAppIcon(int size, const std::filesystem::path& scratch, frontend::RgbaImage& out,
                        platform::Logger& log);

}  // namespace ir::app
