#pragma once
// Opens web, mail and store addresses outside the game, but only those the
// game has a reason to open: its store pages, its support mail and the links
// configured in the build settings. Anything else is refused and logged.
#include <string>
#include <string_view>
#include <vector>

#include "platform/build_settings.h"
#include "platform/log.h"

namespace ir::platform {

// True for an address with one of the schemes https:, http:, mailto: and
// market: (case-insensitive), something after the colon and no control
// characters, spaces or backslashes.
bool IsOpenableUrl(std::string_view url);

// Which addresses may be opened.
//  - https: (or http:) pages on a host (and port) of a configured link, with
//    no user name before the host;
//  - market://details?id=P pages of a package P that a configured link names
//    (its "id=" parameter);
//  - mailto: one of the configured mail addresses, with an optional "?...".
class UrlAllowList {
public:
  // Allows nothing.
  UrlAllowList() = default;
  UrlAllowList(const std::vector<std::string>& links, const std::vector<std::string>& mailAddresses);
  // The store page, the support mail and the links of the build settings.
  static UrlAllowList FromBuildSettings(const BuildSettings& settings);
  // Every address IsOpenableUrl accepts: for test doubles that record what
  // the game asked for without a configuration.
  static UrlAllowList AnyWellFormed();

  // Empty when `url` may be opened; otherwise why not.
  std::string Refusal(std::string_view url) const;

private:
  bool any_ = false;
  std::vector<std::string> webOrigins_;  // "https://host[:port]", lower case
  std::vector<std::string> packages_;    // store package ids
  std::vector<std::string> mail_;        // lower case
};

class UrlOpener {
public:
  virtual ~UrlOpener() = default;
  // True when the address was allowed and handed to the system (or, for a
  // double, recorded); false when it was refused (and logged, when a log is
  // set) or could not be handed over.
  bool Open(std::string_view url);
  // The game restricts every opener to what its build settings name.
  void Restrict(UrlAllowList allowed, Logger* log);

protected:
  explicit UrlOpener(UrlAllowList allowed, Logger* log = nullptr) : allowed_(std::move(allowed)), log_(log) {}
  virtual bool Launch(std::string_view url) = 0;
  virtual void OnRefused(std::string_view) {}
  Logger* log() const { return log_; }

private:
  UrlAllowList allowed_;
  Logger* log_;
};

// Starts `xdg-open URL` with posix_spawnp and an argument vector (no shell
// ever sees the address) and reaps the child in the background. The program
// name is replaceable for tests.
class XdgUrlOpener : public UrlOpener {
public:
  XdgUrlOpener(Logger& log, UrlAllowList allowed, std::string program = "xdg-open")
      : UrlOpener(std::move(allowed), &log), program_(std::move(program)) {}

protected:
  bool Launch(std::string_view url) override;

private:
  std::string program_;
};

// Records what the game asked to open. Until the game restricts it, it
// accepts every well-formed address.
class RecordingUrlOpener : public UrlOpener {
public:
  explicit RecordingUrlOpener(UrlAllowList allowed = UrlAllowList::AnyWellFormed()) : UrlOpener(std::move(allowed)) {}
  std::vector<std::string> opened;   // accepted addresses, in order
  std::vector<std::string> refused;  // refused addresses, in order

protected:
  bool Launch(std::string_view url) override;
  void OnRefused(std::string_view url) override { refused.emplace_back(url); }
};

}  // namespace ir::platform
