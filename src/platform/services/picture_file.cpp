/*
 * Turns a picture address into a local path and reads the PNG there into RGBA pixels. PicturePath
 * filters the address; ReadPictureFile takes the resulting path and returns either pixels or an
 * error text, freeing the libpng image on each way out.
 */
#include "platform/services/picture_file.h"

#include <fmt/format.h>
#include <png.h>

namespace ir::platform {

std::optional<std::filesystem::path> PicturePath(const std::string& address) {
  constexpr std::string_view kScheme = "file://";
  if (address.size() <= kScheme.size() || address.compare(0, kScheme.size(), kScheme) != 0) return std::nullopt;
  std::filesystem::path path(address.substr(kScheme.size()));
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

PictureResult ReadPictureFile(const std::filesystem::path& path, int maxSide) {
  PictureResult result;
  // libpng's simplified API reports its errors in the png_image.
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.string().c_str())) {
    result.error = fmt::format("{}: not a readable PNG picture ({})", path.string(), png.message);
    png_image_free(&png);
    return result;
  }
  // Checked from the header before the pixel buffer is sized, so a limit of 64 keeps it within 64
  // * 64 * 4 = 16384 bytes.
  if (png.width == 0 || png.height == 0 || png.width > static_cast<png_uint_32>(maxSide) ||
      png.height > static_cast<png_uint_32>(maxSide)) {
    result.error = fmt::format("{}: the picture is {} x {} pixels; at most {} a side are read", path.string(),
                               png.width, png.height, maxSide);
    png_image_free(&png);
    return result;
  }
  png.format = PNG_FORMAT_RGBA;
  PicturePixels pixels;
  pixels.width = static_cast<int>(png.width);
  pixels.height = static_cast<int>(png.height);
  pixels.rgba.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, pixels.rgba.data(), 0, nullptr)) {
    result.error = fmt::format("{}: the picture could not be decoded ({})", path.string(), png.message);
    png_image_free(&png);
    return result;
  }
  png_image_free(&png);
  result.picture = std::move(pixels);
  return result;
}

}  // namespace ir::platform
