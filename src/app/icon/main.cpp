// iron-rampart-icon SIZE FILE: writes the game's icon (app/app_icon.h) as a
// SIZE x SIZE PNG. The build runs it for every size the package installs.
#include <charconv>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "app/app_icon.h"
#include "frontend/headless/png_io.h"
#include "platform/log.h"
#include "platform/stderr_sink.h"

// Exit codes: 2 for a bad command line, 1 when drawing or writing fails, 0 on success.
int main(int argc, char** argv) {
  const std::string_view usage = "usage: iron-rampart-icon SIZE FILE (SIZE in pixels, 16 to 1024)\n";
  if (argc != 3) {
    std::cerr << usage;
    return 2;
  }
  const std::string_view sizeText = argv[1];
  int size = 0;
  auto [end, ec] = std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
  // from_chars stops at the first character it cannot use, so the test of end is what refuses
  // "64px", which would otherwise pass as 64.
  if (ec != std::errc() || end != sizeText.data() + sizeText.size()) {
    std::cerr << "iron-rampart-icon: SIZE \"" << sizeText << "\" is not a whole number\n" << usage;
    return 2;
  }
  ir::platform::Logger log;
  log.AddSink(std::make_shared<ir::platform::StderrSink>(), ir::platform::LogLevel::Warning);
  const std::filesystem::path file = argv[2];
  ir::frontend::RgbaImage icon;
  std::string error = ir::app::DrawAppIcon(size, file.string() + ".large.png", icon, log);
  // An empty text means success. The PNG is written only after a drawing without error, so a
  // drawing error is what gets printed and no file is written from a failed drawing.
  if (error.empty()) error = ir::frontend::WritePng(file, icon);
  if (!error.empty()) {
    std::cerr << "iron-rampart-icon: " << error << "\n";
    return 1;
  }
  return 0;
}
