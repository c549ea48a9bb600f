// Entry point of the game: parse the command line, run the app.
#include <iostream>

#include "app/app.h"
#include "app/command_line.h"

int main(int argc, char** argv) {
  ir::app::ParseResult parsed = ir::app::ParseCommandLine(argc, argv);
  if (!parsed.options) {
    std::cerr << "iron-rampart: " << parsed.error << "\n";
    return ir::app::kExitBadCommandLine;
  }
  return ir::app::RunApp(*parsed.options, std::cout, std::cerr);
}
