// Feeds arbitrary stored values to the readers of sealed and scrambled
// values (a damaged or edited preference store). The input's first line is
// sealed with the build's settings and must unseal to itself; every later
// line "key=value" is stored raw, and the first line's sealed form is stored
// under the sealed keys, so both garbage and real ciphertexts reach the game
// state's loaders. Promises: nothing crashes, throws or loops, and a value
// that cannot be unsealed reads as the documented empty value.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "game/state/global.h"
#include "platform/build_settings.h"
#include "platform/log.h"
#include "platform/preference_store.h"

namespace {

void Check(bool condition, const char* what) { ir::fuzz::Check(condition, "sealed value", what); }

bool IsAscii(std::string_view s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

const ir::platform::BuildSettings& Settings() {
  static const ir::platform::BuildSettings settings = [] {
    auto loaded = ir::platform::LoadBuildSettings((ir::fuzz::SourceDir() / "assets" / "build_settings.json").string(),
                                                  [](const char*) { return std::optional<std::string>(); });
    Check(loaded.settings.has_value(), "the shipped build settings do not load");
    return *loaded.settings;
  }();
  return settings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ir;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t eol = text.find('\n');
  const std::string_view plain = text.substr(0, eol);

  platform::MemoryPreferenceStore prefs;
  platform::Logger logger;
  game::Global global(prefs, Settings(), logger);
  const game::AESEncryption& aes = global.aesEncryption();

  // The sealing round trip, and the unsealing of the raw text itself.
  const std::string sealed = aes.Encrypt(plain);
  Check(!sealed.empty(), "the build's settings cannot seal");
  // Text that is not UTF-8 (the reader is strict: no overlong forms, no
  // surrogates) unseals to the empty text; ASCII always comes back.
  const std::string back = aes.Decrypt(sealed);
  Check(back.empty() || back == plain, "a sealed text unsealed to another text");
  if (IsAscii(plain)) Check(back == plain, "a sealed text did not unseal to itself");
  (void)aes.Decrypt(plain);
  (void)aes.DecryptInt(plain);
  (void)aes.DecryptLong(plain);
  (void)aes.DecryptFloat(plain);
  (void)aes.DecryptBool(plain);
  (void)aes.DecryptInt(sealed);
  (void)aes.DecryptLong(sealed);
  (void)aes.DecryptFloat(sealed);
  if (aes.Decrypt(plain).empty()) Check(aes.DecryptInt(plain) == 0, "a value that cannot be unsealed is not 0");

  for (const char* key :
       {"highestScore0", "highestScore1", "highestScore2", "currentScore", "isAdFree", "UnlockedLevels1",
        "bestScoreApp420", "KESTRELST_E", "SFEARA42_E", "SFEAR_E", "RespawnFromDeathAnimId"}) {
    prefs.SetString(key, sealed);
  }
  std::size_t at = eol == std::string_view::npos ? text.size() : eol + 1;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    if (const auto eq = line.find('='); eq != std::string_view::npos && eq > 0) {
      const std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
      // A key ending in '#' stores an int (a scrambled value), otherwise a text.
      if (key.back() == '#') {
        uint32_t number = 0;
        for (char c : value) number = number * 31u + static_cast<unsigned char>(c);
        prefs.SetInt(key.substr(0, key.size() - 1), static_cast<int32_t>(number));
      } else {
        prefs.SetString(key, value);
      }
    }
    at = end + 1;
  }

  global.LoadGamePrefs();
  (void)global.KESTRELST();
  (void)global.SFEARA42();
  (void)global.SessionCount();
  for (int castle = 0; castle < 3; ++castle) (void)global.getBestScoreFromApp42(castle);
  return 0;
}
