// Feeds arbitrary text to the reader of the input-action asset. Promises:
// the only failure is InputAssetError (any other exception ends the run as
// a crash), its message names the asset, and an accepted asset's maps and
// actions can be looked up by the names it holds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/input_action_asset.h"
#include "fuzz_check.h"

namespace {

void Check(bool condition, const char* what) { ir::fuzz::Check(condition, "input action asset", what); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ir::engine;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<InputActionAsset> asset;
  try {
    asset = InputActionAsset::FromJson(text, "fuzz.json");
  } catch (const InputAssetError& e) {
    Check(std::string_view(e.what()).starts_with("fuzz.json: "), "an error that does not name the asset");
    return 0;
  }
  Check(asset != nullptr, "no asset and no error");
  for (const auto& map : asset->actionMaps()) {
    Check(asset->FindActionMap(map->name()) == map.get(), "a map that cannot be found by its name");
    for (const auto& action : map->actions()) {
      Check(map->FindAction(action->name()) == action.get(), "an action that cannot be found by its name");
    }
  }
  return 0;
}
