#pragma once
// The window's size and fullscreen choice, remembered between launches in
// window.json in the data folder:  {"width": 1280, "height": 720, "fullscreen": false}
// Values are range-checked when read: a size out of range is replaced by the
// default, so a bad file can never stop the window from opening. A file that
// is not valid JSON is reported (with its path) and ignored; it is replaced
// on the next save.
#include <filesystem>
#include <string>

namespace ir::platform {
class Logger;
}

namespace ir::frontend {

struct WindowSettings {
  static constexpr int kMinSize = 320;
  static constexpr int kMaxSize = 16384;

  int width = 0, height = 0;  // 0 = not remembered
  bool fullscreen = false;

  // Missing file: defaults, no message.
  static WindowSettings Load(const std::filesystem::path& file, platform::Logger& log);
  // Returns an error text naming the file, empty on success.
  std::string Save(const std::filesystem::path& file) const;
};

// A 16:9 window size in screen coordinates that fits a usable display area
// of displayW x displayH: at most 1280 x 720 and 90 % of the area.
void FitWindowSize(int displayW, int displayH, int& w, int& h);

}  // namespace ir::frontend
