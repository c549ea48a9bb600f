#include "frontend/headless/png_io.h"

#include <png.h>

#include <cstring>
#include <system_error>

namespace ir::frontend {

// libpng's simplified API reports errors in the png_image instead of jumping
// out with longjmp, which would skip C++ destructors.

std::string WritePng(const std::filesystem::path& path, const RgbaImage& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    return "screenshot " + path.string() + ": the picture has no pixels or a wrong size";
  }
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) return "screenshot " + path.string() + ": cannot create its folder: " + ec.message();

  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  std::filesystem::path tmp = path;
  tmp += ".partial";
  const int ok = png_image_write_to_file(&png, tmp.string().c_str(), 0, image.pixels.data(), 0, nullptr);
  if (!ok) {
    std::string why = png.message;
    png_image_free(&png);
    std::filesystem::remove(tmp, ec);
    return "screenshot " + path.string() + ": " + why;
  }
  png_image_free(&png);
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    return "screenshot " + path.string() + ": cannot move the finished file into place";
  }
  return {};
}

std::string ReadPng(const std::filesystem::path& path, RgbaImage& out) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.string().c_str())) {
    std::string why = png.message;
    png_image_free(&png);
    return "PNG " + path.string() + ": " + why;
  }
  png.format = PNG_FORMAT_RGBA;
  RgbaImage img;
  img.width = static_cast<int>(png.width);
  img.height = static_cast<int>(png.height);
  img.pixels.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, img.pixels.data(), 0, nullptr)) {
    std::string why = png.message;
    png_image_free(&png);
    return "PNG " + path.string() + ": " + why;
  }
  out = std::move(img);
  return {};
}

}  // namespace ir::frontend
