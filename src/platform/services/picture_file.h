#pragma once
// The pictures of the social network's people: small PNG files on the local
// disk, named by "file://" addresses (the stand-in of the pictures a real
// network serves over the web). Only local files are read; any other kind of
// address is refused, so a picture address from a profile or a board can
// never make the game fetch from the network or run anything.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ir::platform {

struct PicturePixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4, rows top to bottom
};

struct PictureResult {
  std::optional<PicturePixels> picture;
  std::string error;  // what was wrong and where
};

// The local path of a "file://" address; nothing for any other address.
std::optional<std::filesystem::path> PicturePath(const std::string& address);

// Reads a PNG of at most `maxSide` pixels a side (larger ones are refused).
PictureResult ReadPictureFile(const std::filesystem::path& path, int maxSide = 64);

}  // namespace ir::platform
