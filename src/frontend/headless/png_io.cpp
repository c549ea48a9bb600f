/*
 * Converts between RGBA pixels in memory and PNG files, handing failures back as text. Writing
 * encodes the whole picture in memory before the file is touched, so an encoding error leaves the
 * disk as it was. Reading takes the size from the PNG header, then decodes into a buffer of that
 * size.
 */
#include "frontend/headless/png_io.h"

#include <png.h>

#include <cstring>
#include <string>

#include "platform/file_io.h"

namespace ir::frontend {

// libpng's simplified API reports errors in the png_image instead of jumping
// out with longjmp, which would skip C++ destructors.

std::string WritePng(const std::filesystem::path& path, const RgbaImage& image) {
  // libpng gets only a pointer, so a short buffer would be read past its end; 3 x 2 pixels need
  // exactly 24 bytes.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    return "screenshot " + path.string() + ": the picture has no pixels or a wrong size";
  }

  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  // The first call measures the encoded size, the second encodes.
  png_alloc_size_t size = 0;
  std::string bytes;
  int ok = png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), 0, nullptr);
  if (ok) {
    bytes.resize(size);
    ok = png_image_write_to_memory(&png, bytes.data(), &size, 0, image.pixels.data(), 0, nullptr);
    // The second call sets size to the bytes really written; cut to that.
    bytes.resize(size);
  }
  if (!ok) {
    std::string why = png.message;
    png_image_free(&png);
    return "screenshot " + path.string() + ": " + why;
  }
  png_image_free(&png);
  const std::string problem = platform::WriteFileAtomically(path, bytes);
  return problem.empty() ? problem : "screenshot: " + problem;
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
  // Set after the header read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which depends on it.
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
  // Reached only on success, so a failed read leaves the caller's picture unchanged.
  out = std::move(img);
  return {};
}

}  // namespace ir::frontend
