#pragma once
// Sealing primitives over OpenSSL 3's EVP interface. No home-made crypto.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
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

// The two algorithms the sealing uses, fetched from OpenSSL once. The free
// functions above fetch theirs implicitly on every call, which takes the
// library's locks; a caller that seals and unseals often (the game reads a
// sealed best score every fixed step) keeps one of these instead. It also
// keeps one cipher context, reset for each pass: use from one thread at a
// time.
class CryptoAlgorithms {
public:
  CryptoAlgorithms();
  ~CryptoAlgorithms();
  CryptoAlgorithms(const CryptoAlgorithms&) = delete;
  CryptoAlgorithms& operator=(const CryptoAlgorithms&) = delete;

  std::array<uint8_t, 20> Sha1(std::span<const uint8_t> data) const;
  Bytes Aes256CbcEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                         std::span<const uint8_t> plain) const;
  std::optional<Bytes> Aes256CbcDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                        std::span<const uint8_t> cipher) const;

private:
  struct Handles;
  std::unique_ptr<Handles> handles_;
};

// OpenSSL's first fetch of an algorithm builds its tables of every
// algorithm the default provider offers (about a millisecond and a half).
// This fetches the two the sealing uses on a worker thread, so that work
// runs while the caller opens its other parts; a CryptoAlgorithms made
// afterwards (or meanwhile: the library is thread-safe) finds them in the
// library's cache. Without a thread to be had it does nothing and the first
// fetch pays as before. The destructor waits for the worker.
class CryptoWarmUp {
public:
  CryptoWarmUp();
  ~CryptoWarmUp();
  CryptoWarmUp(const CryptoWarmUp&) = delete;
  CryptoWarmUp& operator=(const CryptoWarmUp&) = delete;

private:
  std::thread worker_;
};

inline std::span<const uint8_t> AsBytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

}  // namespace ir::platform
