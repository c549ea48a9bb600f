/*
 * Tries the candidate folders in order and stops at the first that holds the balance sheet, so the
 * text of tried places ends with the folder found, or names each candidate when none qualifies.
 */
#include "app/asset_location.h"

#include <system_error>
#include <vector>

namespace ir::app {
namespace {

// With the error_code overload a path that cannot be examined counts as no instead of throwing.
bool HoldsAssets(const std::filesystem::path& folder) {
  std::error_code ec;
  return std::filesystem::is_regular_file(folder / "balance_sheet.json", ec);
}

}  // namespace

AssetLookup FindAssetsFolder(const std::filesystem::path& executable, const std::filesystem::path& relativeToExecutable,
                             const std::filesystem::path& sourceAssets) {
  AssetLookup result;
  std::vector<std::filesystem::path> candidates;
  // lexically_normal folds the dots as text: /usr/bin joined with ../share/x becomes /usr/share/x.
  if (!executable.empty()) candidates.push_back((executable.parent_path() / relativeToExecutable).lexically_normal());
  if (!sourceAssets.empty()) candidates.push_back(sourceAssets);
  for (const auto& folder : candidates) {
    if (!result.tried.empty()) result.tried += " and ";
    result.tried += folder.string();
    if (HoldsAssets(folder)) {
      result.folder = folder;
      break;
    }
  }
  return result;
}

std::filesystem::path RunningExecutable() {
#if defined(__EMSCRIPTEN__)
  // The page's file system has no /proc; the browser build places its data
  // as an installed game's, beside this path (cmake/WebBuild.cmake).
  return "/bin/iron-rampart";
#endif
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self;
}

}  // namespace ir::app
