#include "platform/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>  // environ

#include <array>
#include <cerrno>
#include <cstring>
#include <thread>

#include <fmt/format.h>

#include "platform/json_util.h"

namespace ir::platform {
namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool IsOpenableUrl(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos || colon + 1 >= url.size()) return false;
  std::string scheme;
  for (char c : url.substr(0, colon)) scheme += Lower(c);
  static constexpr std::array<std::string_view, 4> kAllowed = {"https", "http", "mailto", "market"};
  bool allowed = false;
  for (auto s : kAllowed) allowed = allowed || scheme == s;
  if (!allowed) return false;
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) return false;
  }
  return true;
}

bool XdgUrlOpener::Open(std::string_view url) {
  const std::string shown = CompactJson(nlohmann::json(std::string(url)));
  if (!IsOpenableUrl(url)) {
    log_.Warning(fmt::format(
        "UrlOpener: refused to open {}: only https:, http:, mailto: and market: addresses are opened", shown));
    return false;
  }
  std::string program = program_;
  std::string argument(url);
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    log_.Error(fmt::format("UrlOpener: cannot start {} for {}: {}", program_, shown, std::strerror(rc)));
    return false;
  }
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  log_.Info(fmt::format("UrlOpener: opened {}", shown));
  return true;
}

bool RecordingUrlOpener::Open(std::string_view url) {
  if (!IsOpenableUrl(url)) {
    refused.emplace_back(url);
    return false;
  }
  opened.emplace_back(url);
  return true;
}

}  // namespace ir::platform
