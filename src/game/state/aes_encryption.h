#pragma once
// Seals values before they go into the preference store and unseals them
// when they are read back: AES-256-CBC with PKCS#7 padding, the key derived
// from the build's password and salt (SHA-1 twice, extended by a counter
// prefix), the build's vector as IV, and standard Base64 for the text form.
// The key is derived once, when the object is made, and the OpenSSL
// algorithms are fetched once: the battle reads a sealed best score every
// fixed step. Unsealed texts are remembered by their sealed form (sealing is
// deterministic: the same key and vector give the same text), so reading an
// unchanged value again costs a lookup. Use from one thread at a time.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/build_settings.h"
#include "platform/crypto.h"

namespace ir::game {

class AESEncryption {
public:
  static constexpr int _iterations = 2;
  static constexpr int _keySize = 256;
  static constexpr std::string_view _hash = "SHA1";

  explicit AESEncryption(const platform::BuildSettings& settings);

  // The sealing primitive: UTF-8 text in, Base64 ciphertext out. Empty when
  // the settings cannot seal (a vector that is not 16 bytes long).
  std::string Encrypt(std::string_view text) const;
  // Empty text for anything that cannot be unsealed: not Base64, wrong
  // padding or key, or a result that is not UTF-8.
  std::string Decrypt(std::string_view sealed) const;

  std::string EncryptString(std::string_view text) const { return Encrypt(text); }
  std::string DecryptString(std::string_view sealed) const;

  std::string EncryptInt(int32_t value) const;
  int32_t DecryptInt(std::string_view sealed) const;
  std::string EncryptLong(int64_t value) const;
  int64_t DecryptLong(std::string_view sealed) const;
  std::string EncryptFloat(float value) const;
  float DecryptFloat(std::string_view sealed) const;
  std::string EncryptBool(bool value) const;
  bool DecryptBool(std::string_view sealed) const;

  // The 32-byte key as the sealing derives it (exposed for the
  // interoperability test and the fixture script).
  std::array<uint8_t, 32> DeriveKey() const;

private:
  // Sealed texts remembered at most; past it the memory starts again.
  static constexpr std::size_t kRememberedTexts = 256;

  std::string password_;
  std::string _salt;
  std::string _vector;
  platform::CryptoAlgorithms algorithms_;
  std::array<uint8_t, 32> key_;
  mutable std::unordered_map<std::string, std::string> unsealed_;
};

}  // namespace ir::game
