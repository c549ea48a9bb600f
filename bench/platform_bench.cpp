// Platform layer: preference store writes and reads, and sealing a short
// value the way the game state store does (SHA-1 key derivation, AES-256-CBC
// with PKCS#7, Base64) and back.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/state/aes_encryption.h"
#include "platform/build_settings.h"
#include "platform/crypto.h"
#include "platform/log.h"
#include "platform/sqlite_preference_store.h"
#include "platform/wall_clock.h"

namespace {

using namespace ir::platform;

// A scratch folder for one benchmark's store, removed afterwards.
class ScratchStore {
public:
  ScratchStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ir-platform-bench-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
    auto opened = OpenSqlitePreferenceStore(folder_, log_, clock_);
    store_ = std::move(opened.store);
  }
  ~ScratchStore() {
    store_.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  SqlitePreferenceStore* Store() { return store_.get(); }

private:
  std::filesystem::path folder_;
  Logger log_;
  SystemWallClock clock_;
  std::unique_ptr<SqlitePreferenceStore> store_;
};

std::vector<std::string> Keys(int n) {
  std::vector<std::string> keys;
  for (int i = 0; i < n; ++i) keys.push_back(fmt::format("ftueEventCalled{}", i));
  return keys;
}

void BM_PreferenceWrite(benchmark::State& state) {
  ScratchStore scratch;
  if (!scratch.Store()) {
    state.SkipWithError("cannot open a store");
    return;
  }
  const auto keys = Keys(64);
  int32_t i = 0;
  for (auto _ : state) {
    scratch.Store()->SetInt(keys[static_cast<std::size_t>(i) % keys.size()], i);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PreferenceWrite);

void BM_PreferenceRead(benchmark::State& state) {
  ScratchStore scratch;
  if (!scratch.Store()) {
    state.SkipWithError("cannot open a store");
    return;
  }
  const auto keys = Keys(64);
  for (std::size_t k = 0; k < keys.size(); ++k) scratch.Store()->SetInt(keys[k], static_cast<int32_t>(k));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(scratch.Store()->GetInt(keys[i++ % keys.size()]));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PreferenceRead);

BuildSettings Settings() {
  auto loaded = LoadBuildSettings(IR_SOURCE_DIR "/assets/build_settings.json");
  return loaded.settings ? *loaded.settings : BuildSettings{};
}

// The key is derived afresh on every call, as the game does.
Bytes DeriveKey(const BuildSettings& s) {
  Bytes seed(s.sealingPassword.begin(), s.sealingPassword.end());
  seed.insert(seed.end(), s.sealingSalt.begin(), s.sealingSalt.end());
  const auto base = Sha1(seed);
  const auto first = Sha1(base);
  Bytes counted(1 + base.size());
  counted[0] = '1';
  std::copy(base.begin(), base.end(), counted.begin() + 1);
  const auto second = Sha1(counted);
  Bytes key(32);
  std::copy(first.begin(), first.end(), key.begin());
  std::copy_n(second.begin(), 12, key.begin() + 20);
  return key;
}

std::string Seal(const BuildSettings& s, std::string_view text) {
  return Base64Encode(Aes256CbcEncrypt(DeriveKey(s), AsBytes(s.sealingVector), AsBytes(text)));
}

void BM_Seal(benchmark::State& state) {
  const BuildSettings s = Settings();
  for (auto _ : state) benchmark::DoNotOptimize(Seal(s, "123456789"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Seal);

void BM_Unseal(benchmark::State& state) {
  const BuildSettings s = Settings();
  const std::string sealed = Seal(s, "123456789");
  for (auto _ : state) {
    auto bytes = Base64Decode(sealed);
    auto plain = Aes256CbcDecrypt(DeriveKey(s), AsBytes(s.sealingVector), *bytes);
    if (!plain || plain->size() != 9) {
      state.SkipWithError("unseal failed");
      return;
    }
    benchmark::DoNotOptimize(plain);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Unseal);

// The game's own sealing object: the key derived once and the algorithms
// fetched once, at construction.
void BM_SealKeyDerivedOnce(benchmark::State& state) {
  const ir::game::AESEncryption aes(Settings());
  for (auto _ : state) benchmark::DoNotOptimize(aes.Encrypt("123456789"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SealKeyDerivedOnce);

// Reading a sealed value that has not changed since it was last read (the
// battle's best score, every fixed step): a lookup of its sealed text.
void BM_UnsealUnchanged(benchmark::State& state) {
  const ir::game::AESEncryption aes(Settings());
  const std::string sealed = aes.EncryptInt(123456789);
  for (auto _ : state) {
    if (aes.DecryptInt(sealed) != 123456789) {
      state.SkipWithError("unseal failed");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UnsealUnchanged);

// A write of the value a key already holds (the battle's isTutorial on
// every attack): no transaction.
void BM_PreferenceWriteUnchanged(benchmark::State& state) {
  ScratchStore scratch;
  if (!scratch.Store()) {
    state.SkipWithError("no store");
    return;
  }
  scratch.Store()->SetInt("isTutorial", 1);
  for (auto _ : state) scratch.Store()->SetInt("isTutorial", 1);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PreferenceWriteUnchanged);

}  // namespace
