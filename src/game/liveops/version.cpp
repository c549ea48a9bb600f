/*
 * Turns dotted text into a Version and back; Parse refuses malformed text as a whole and never
 * returns a partly read version.
 */
#include "game/liveops/version.h"

#include <charconv>

namespace ir::game {

std::optional<Version> Version::Parse(std::string_view text) {
  Version version;
  std::size_t count = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = text.find('.', start);
    const std::string_view part =
        text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    // Refuses "", "1..2" and "1.2.", and stops a fifth component before it could be written past
    // parts_.
    if (part.empty() || count == 4) return std::nullopt;
    for (char c : part) {
      if (c < '0' || c > '9') return std::nullopt;
    }
    int value = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // Digits alone can still overflow: 2147483648 fails here.
    if (ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
    version.parts_[count++] = value;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (count < 2) return std::nullopt;
  return version;
}

std::string Version::ToString() const {
  std::string out = std::to_string(parts_[0]) + "." + std::to_string(parts_[1]);
  // Stops at the first component not given, which holds -1.
  for (std::size_t i = 2; i < 4 && parts_[i] >= 0; ++i) out += "." + std::to_string(parts_[i]);
  return out;
}

}  // namespace ir::game
