#pragma once
// Opens web, mail and store addresses outside the game. Only the schemes
// https:, http:, mailto: and market: are opened; anything else is refused
// and logged.
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"

namespace ir::platform {

// True for an address with one of the allowed schemes (case-insensitive),
// something after the colon and no control characters or spaces.
bool IsOpenableUrl(std::string_view url);

class UrlOpener {
public:
  virtual ~UrlOpener() = default;
  // True when the address was handed to the system (or, for a double,
  // recorded); false when it was refused or could not be handed over.
  virtual bool Open(std::string_view url) = 0;
};

// Starts `xdg-open URL` with posix_spawnp and an argument vector (no shell
// ever sees the address) and reaps the child in the background. The program
// name is replaceable for tests.
class XdgUrlOpener : public UrlOpener {
public:
  explicit XdgUrlOpener(Logger& log, std::string program = "xdg-open") : log_(log), program_(std::move(program)) {}
  bool Open(std::string_view url) override;

private:
  Logger& log_;
  std::string program_;
};

// Records what the game asked to open, applying the same scheme filter.
class RecordingUrlOpener : public UrlOpener {
public:
  bool Open(std::string_view url) override;
  std::vector<std::string> opened;   // accepted addresses, in order
  std::vector<std::string> refused;  // refused addresses, in order
};

}  // namespace ir::platform
