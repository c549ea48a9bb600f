/*
 * Copies the stream buffer in binary mode; an empty file yields an empty string, not nothing.
 */
#include "platform/text_file.h"

#include <fstream>
#include <sstream>

namespace ir::platform {

std::optional<std::string> ReadTextFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

}  // namespace ir::platform
