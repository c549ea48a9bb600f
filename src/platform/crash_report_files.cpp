/*
 * Shortens home paths in report text, and lists and trims the report files of a folder; trimming
 * relies on the listing's sorted order to delete from the front.
 */
#include <algorithm>
#include <system_error>

#include "platform/crash_report.h"

// The parts of the crash reporter that are plain file and text work, shared
// by the desktop's reporter and the browser's.
namespace ir::platform::crash {

std::string ShortenHome(std::string_view text, std::string_view home) {
  while (home.size() > 1 && home.back() == '/') home.remove_suffix(1);
  // An empty `home` could match at a slash without advancing `i` and loop forever; a bare "/" also
  // leaves the text as it is.
  if (home.size() < 2) return std::string(text);
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const bool atStart = i == 0 || text[i - 1] == ' ' || text[i - 1] == '=' || text[i - 1] == ':';
    // With home "/home/al", "--dir=/home/al/x" becomes "--dir=~/x", while "/home/alan" stays
    // whole.
    const bool follows =
        i + home.size() == text.size() ||
        (i + home.size() < text.size() && (text[i + home.size()] == '/' || text[i + home.size()] == ' '));
    if (atStart && text.substr(i, home.size()) == home && follows) {
      out += '~';
      i += home.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::vector<std::filesystem::path> ListReports(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> reports;
  std::error_code ec;
  // A folder that cannot be opened sets `ec` and gives an empty list instead of throwing.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file(ec) && name.starts_with(kReportPrefix) && name.ends_with(kReportSuffix))
      reports.push_back(entry.path());
  }
  std::sort(reports.begin(), reports.end());
  return reports;
}

int PruneReports(const std::filesystem::path& folder, std::size_t keep) {
  std::vector<std::filesystem::path> reports = ListReports(folder);
  int removed = 0;
  // Five reports with `keep` 3 lose indexes 0 and 1; adding, not subtracting, avoids unsigned wrap
  // when `keep` exceeds the size.
  for (std::size_t i = 0; i + keep < reports.size(); ++i) {
    std::error_code ec;
    if (std::filesystem::remove(reports[i], ec)) ++removed;
  }
  return removed;
}

}  // namespace ir::platform::crash
