/*
 * Decides whether an address may leave the game and hands it to the system. UrlOpener::Open asks
 * the allow list for a refusal first, and only an empty reason leads on to Launch, which the
 * concrete openers implement. The list holds configured addresses reduced to origins, package ids
 * and lower-case mail addresses; Refusal reduces the requested address in the same way, so both
 * sides can be compared as plain strings.
 */
#include "platform/url_opener.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>  // environ
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <thread>

#include <fmt/format.h>

#include "platform/json_util.h"

namespace ir::platform {
namespace {

// Changes ASCII letters only, so the result does not depend on the locale.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerText(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), LowerAscii);
  return out;
}

// "https://Host:8443/path?q" -> "https://host:8443"; empty when the
// address is not a web address or names a user before its host.
std::string WebOrigin(std::string_view url) {
  const auto sep = url.find("://");
  if (sep == std::string_view::npos) return {};
  const std::string scheme = LowerText(url.substr(0, sep));
  if (scheme != "https" && scheme != "http") return {};
  const std::string_view rest = url.substr(sep + 3);
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  // Text before an @ is a user name, not the host, so a familiar name there could hide another
  // host. Without an origin the address matches nothing.
  if (authority.empty() || authority.find('@') != std::string_view::npos) return {};
  return scheme + "://" + LowerText(authority);
}

// The value of the "id=" parameter of an address's query.
std::string PackageId(std::string_view url) {
  const auto query = url.find('?');
  if (query == std::string_view::npos) return {};
  std::string_view params = url.substr(query + 1);
  // Drops a fragment that follows the query, so that ?id=P#top yields P, not P#top.
  params = params.substr(0, params.find('#'));
  while (!params.empty()) {
    const auto amp = params.find('&');
    const std::string_view param = params.substr(0, amp);
    // Matches only at the start of a parameter: ?hid=A&id=B gives B. An empty id= is passed over.
    if (param.starts_with("id=") && param.size() > 3) return std::string(param.substr(3));
    if (amp == std::string_view::npos) break;
    params = params.substr(amp + 1);
  }
  return {};
}

bool Contains(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

bool IsOpenableUrl(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos || colon + 1 >= url.size()) return false;
  std::string scheme;
  for (char c : url.substr(0, colon)) scheme += LowerAscii(c);
  static constexpr std::array<std::string_view, 4> kAllowed = {"https", "http", "mailto", "market"};
  bool allowed = false;
  for (auto s : kAllowed) allowed = allowed || scheme == s;
  if (!allowed) return false;
  for (char c : url) {
    // Where char is signed, bytes from 0x80 up would be negative without the cast and be rejected
    // as control characters.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F || c == '\\') return false;
  }
  return true;
}

UrlAllowList::UrlAllowList(const std::vector<std::string>& links, const std::vector<std::string>& mailAddresses) {
  for (const std::string& link : links) {
    if (!IsOpenableUrl(link)) continue;
    if (std::string origin = WebOrigin(link); !origin.empty() && !Contains(webOrigins_, origin)) {
      webOrigins_.push_back(std::move(origin));
    }
    // A link can feed both lists: a web store page with an id= parameter allows its origin and
    // also the market: page of that package.
    if (std::string package = PackageId(link); !package.empty() && !Contains(packages_, package)) {
      packages_.push_back(std::move(package));
    }
  }
  for (const std::string& address : mailAddresses) {
    if (!address.empty()) mail_.push_back(LowerText(address));
  }
}

UrlAllowList UrlAllowList::FromBuildSettings(const BuildSettings& settings) {
  std::vector<std::string> links = settings.links;
  links.push_back(settings.storePageUrl);
  return UrlAllowList(links, {settings.supportMail});
}

UrlAllowList UrlAllowList::AnyWellFormed() {
  UrlAllowList list;
  list.any_ = true;
  return list;
}

std::string UrlAllowList::Refusal(std::string_view url) const {
  if (!IsOpenableUrl(url)) {
    return "only well-formed https:, http:, mailto: and market: addresses are opened";
  }
  if (any_) return {};
  // The lower-case copy serves to match the scheme and the mail address. The package id is taken
  // from the original address, because ids are compared with their case kept.
  const std::string lower = LowerText(url);
  if (lower.starts_with("mailto:")) {
    std::string_view address = std::string_view(lower).substr(7);
    address = address.substr(0, address.find('?'));
    return Contains(mail_, std::string(address)) ? std::string() : "it is not the game's support mail address";
  }
  if (lower.starts_with("market:")) {
    const bool details = lower.starts_with("market://details?");
    return details && Contains(packages_, PackageId(url)) ? std::string() : "it is not a store page of the game";
  }
  const std::string origin = WebOrigin(url);
  return !origin.empty() && Contains(webOrigins_, origin) ? std::string()
                                                          : "its host is not one the game's settings link to";
}

bool UrlOpener::Open(std::string_view url) {
  if (const std::string why = allowed_.Refusal(url); !why.empty()) {
    if (log_) {
      // Logs at most the first 200 characters, while OnRefused still receives the whole address.
      log_->Warning(fmt::format("UrlOpener: refused to open {}: {}",
                                CompactJson(nlohmann::json(std::string(url.substr(0, 200)))), why));
    }
    OnRefused(url);
    return false;
  }
  return Launch(url);
}

void UrlOpener::Restrict(UrlAllowList allowed, Logger* log) {
  allowed_ = std::move(allowed);
  // A null log keeps the current one rather than switching logging off.
  if (log) log_ = log;
}

bool XdgUrlOpener::Launch(std::string_view url) {
  const std::string shown = CompactJson(nlohmann::json(std::string(url)));
#if defined(__EMSCRIPTEN__)
  // The browser build opens the (allow-listed) address in a new tab, with
  // no reference back to the game's page (so window.open answers null and
  // tells nothing about a blocked pop-up).
  const std::string address(url);
  // NOLINTNEXTLINE: JavaScript body
  MAIN_THREAD_EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, address.c_str());
  if (log()) log()->Info(fmt::format("UrlOpener: opened {}", shown));
  return true;
#else
  std::string program = program_;
  std::string argument(url);
  // argv needs writable, null-terminated strings, which a string_view does not promise, hence the
  // two copies.
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, so strerror takes rc and not errno.
  const int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    if (log()) log()->Error(fmt::format("UrlOpener: cannot start {} for {}: {}", program_, shown, std::strerror(rc)));
    return false;
  }
  // Without a waitpid the finished child would stay a zombie. The detached thread waits so that
  // the caller need not, and repeats the wait when a signal interrupts it.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  if (log()) log()->Info(fmt::format("UrlOpener: opened {}", shown));
  return true;
#endif
}

bool RecordingUrlOpener::Launch(std::string_view url) {
  opened.emplace_back(url);
  return true;
}

}  // namespace ir::platform
