/*
 * Reads and writes the window's remembered size and fullscreen flag as a small JSON file, and
 * computes a window size that fits a display. Load starts from the defaults and replaces just the
 * values that pass its checks, logging what it rejects; Save writes the same keys back.
 */
#include "frontend/sdl/window_settings.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/file_io.h"
#include "platform/json_util.h"
#include "platform/log.h"

namespace ir::frontend {

WindowSettings WindowSettings::Load(const std::filesystem::path& file, platform::Logger& log) {
  WindowSettings s;
  std::error_code ec;
  if (file.empty() || !std::filesystem::exists(file, ec)) return s;
  const std::optional<std::string> text = platform::ReadWholeFile(file);
  if (!text) {
    log.Warning(fmt::format("frontend: {} cannot be read; using the default window", file.string()));
    return s;
  }
  std::string error;
  const std::optional<nlohmann::json> parsed = platform::ParseJsonObject(*text, file.string(), error);
  if (!parsed) {
    log.Warning(fmt::format("frontend: {}; using the default window", error));
    return s;
  }
  const nlohmann::json& j = *parsed;
  auto readSize = [&](const char* key, int& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    // The type test comes first because get can throw on other types, and 64 bits are kept until
    // the range is known, so 5000000000 is rejected and not cut to fit an int.
    if (!it->is_number_integer() || it->get<int64_t>() < kMinSize || it->get<int64_t>() > kMaxSize) {
      log.Warning(fmt::format("frontend: {}: \"{}\" must be a whole number from {} to {}, not {}; using the default",
                              file.string(), key, kMinSize, kMaxSize, it->dump()));
      return;
    }
    out = static_cast<int>(it->get<int64_t>());
  };
  int w = 0, h = 0;
  readSize("width", w);
  readSize("height", h);
  // A size counts only as a pair: a file with just a width of 1000 leaves both at 0.
  if (w > 0 && h > 0) {
    s.width = w;
    s.height = h;
  }
  if (auto it = j.find("fullscreen"); it != j.end()) {
    if (it->is_boolean())
      s.fullscreen = it->get<bool>();
    else
      log.Warning(fmt::format("frontend: {}: \"fullscreen\" must be true or false, not {}", file.string(), it->dump()));
  }
  return s;
}

std::string WindowSettings::Save(const std::filesystem::path& file) const {
  if (file.empty()) return {};
  nlohmann::json j = nlohmann::json::object();
  // An unremembered size is left out, since a stored 0 would bring a warning at the next Load.
  if (width > 0 && height > 0) {
    j["width"] = width;
    j["height"] = height;
  }
  j["fullscreen"] = fullscreen;
  const std::string problem = platform::WriteFileAtomically(file, j.dump() + "\n");
  return problem.empty() ? problem : "frontend: " + problem;
}

void FitWindowSize(int displayW, int displayH, int& w, int& h) {
  w = 1280;
  h = 720;
  if (displayW <= 0 || displayH <= 0) return;
  const double limitW = displayW * 0.9, limitH = displayH * 0.9;
  // A 1000 x 800 area has limits 900 x 720, so the scale is 0.703125 and the window 900 x 506. The
  // floor of 320 x 180 wins on very small areas.
  const double scale = std::min({1.0, limitW / 1280.0, limitH / 720.0});
  w = std::max(WindowSettings::kMinSize, static_cast<int>(1280 * scale));
  h = std::max(WindowSettings::kMinSize * 9 / 16, static_cast<int>(720 * scale));
}

}  // namespace ir::frontend
