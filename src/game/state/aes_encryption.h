#pragma once
// Seals values before they go into the preference store and unseals them
// when they are read back: AES-256-CBC with PKCS#7 padding, the key derived
// from the build's password and salt (SHA-1 twice, extended by a counter
// prefix), the build's vector as IV, and standard Base64 for the text form.
// The key is derived afresh on every call; the class keeps only the settings.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/build_settings.h"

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
  std::string password_;
  std::string _salt;
  std::string _vector;
};

}  // namespace ir::game
