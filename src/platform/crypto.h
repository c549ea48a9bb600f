#pragma once
// Sealing primitives over OpenSSL 3's EVP interface. No home-made crypto.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ir::platform {

using Bytes = std::vector<uint8_t>;

std::array<uint8_t, 20> Sha1(std::span<const uint8_t> data);

// AES-256-CBC with PKCS#7 padding. key must be 32 bytes, iv 16; otherwise
// encryption returns an empty vector and decryption nullopt.
Bytes Aes256CbcEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv, std::span<const uint8_t> plain);
// nullopt when the padding is wrong (wrong key, damaged text) or sizes are bad.
std::optional<Bytes> Aes256CbcDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                      std::span<const uint8_t> cipher);

// Standard Base64 with padding, no line breaks.
std::string Base64Encode(std::span<const uint8_t> data);
// Strict: nullopt for characters outside the alphabet, a length that is not a
// multiple of 4, or misplaced padding.
std::optional<Bytes> Base64Decode(std::string_view text);

inline std::span<const uint8_t> AsBytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

}  // namespace ir::platform
