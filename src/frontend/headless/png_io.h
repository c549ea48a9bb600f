#pragma once
// PNG files of 8-bit RGBA pixels through libpng: the screenshot writer, and a
// reader for tests and tools that check screenshots. No SDL here, so the
// headless build without the window can still use it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ir::frontend {

struct RgbaImage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4, rows top to bottom, R G B A
};

// Writes `image`; the file appears complete or not at all (written beside it
// and renamed). Returns an error text naming the file, empty on success.
std::string WritePng(const std::filesystem::path& path, const RgbaImage& image);

// Reads any PNG as 8-bit RGBA. Returns an error text naming the file, empty
// on success.
std::string ReadPng(const std::filesystem::path& path, RgbaImage& out);

}  // namespace ir::frontend
