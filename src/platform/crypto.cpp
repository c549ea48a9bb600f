#include "platform/crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>
#include <system_error>

namespace ir::platform {
namespace {

// Starts OpenSSL for this process on the first call (later calls only look
// at a flag): without reading the system's openssl.cnf, which chooses
// nothing for the two built-in algorithms used here, and without the
// clean-up at exit, which frees in a millisecond what the exit gives back
// anyway.
void StartLibrary() { OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CONFIG | OPENSSL_INIT_NO_ATEXIT, nullptr); }

struct CipherCtxDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter>;

constexpr std::size_t kKeySize = 32;
constexpr std::size_t kIvSize = 16;
constexpr std::size_t kBlockSize = 16;

// Runs one whole AES-256-CBC pass with PKCS#7 padding in `ctx` (reset by
// the init) with `cipher`; nullopt when either is missing.
std::optional<Bytes> RunCipherIn(EVP_CIPHER_CTX* ctx, const EVP_CIPHER* cipher, bool encrypt,
                                 std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                 std::span<const uint8_t> input) {
  if (key.size() != kKeySize || iv.size() != kIvSize) return std::nullopt;
  if (!encrypt && (input.empty() || input.size() % kBlockSize != 0)) return std::nullopt;
  if (input.size() > static_cast<std::size_t>(INT32_MAX) - kBlockSize) return std::nullopt;
  if (!ctx || !cipher) return std::nullopt;
  if (EVP_CipherInit_ex2(ctx, cipher, key.data(), iv.data(), encrypt ? 1 : 0, nullptr) != 1) return std::nullopt;
  Bytes out(input.size() + kBlockSize);
  int written = 0;
  if (!input.empty() &&
      EVP_CipherUpdate(ctx, out.data(), &written, input.data(), static_cast<int>(input.size())) != 1) {
    return std::nullopt;
  }
  int last = 0;
  if (EVP_CipherFinal_ex(ctx, out.data() + written, &last) != 1) return std::nullopt;
  out.resize(static_cast<std::size_t>(written + last));
  return out;
}

std::optional<Bytes> RunCipher(bool encrypt, std::span<const uint8_t> key, std::span<const uint8_t> iv,
                               std::span<const uint8_t> input) {
  StartLibrary();
  CipherCtx ctx(EVP_CIPHER_CTX_new());
  return RunCipherIn(ctx.get(), EVP_aes_256_cbc(), encrypt, key, iv, input);
}

std::array<uint8_t, 20> DigestSha1(const EVP_MD* md, std::span<const uint8_t> data) {
  std::array<uint8_t, 20> digest{};
  unsigned int length = 0;
  // EVP_Digest with SHA-1 cannot fail short of memory exhaustion; the digest
  // stays zero then.
  if (md) EVP_Digest(data.data(), data.size(), digest.data(), &length, md, nullptr);
  return digest;
}

bool IsBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::array<uint8_t, 20> Sha1(std::span<const uint8_t> data) {
  StartLibrary();
  return DigestSha1(EVP_sha1(), data);
}

struct CryptoAlgorithms::Handles {
  struct Free {
    void operator()(EVP_CIPHER* cipher) const { EVP_CIPHER_free(cipher); }
    void operator()(EVP_MD* md) const { EVP_MD_free(md); }
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
  };
  std::unique_ptr<EVP_CIPHER, Free> aes{EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr)};
  std::unique_ptr<EVP_MD, Free> sha1{EVP_MD_fetch(nullptr, "SHA1", nullptr)};
  std::unique_ptr<EVP_CIPHER_CTX, Free> ctx{EVP_CIPHER_CTX_new()};
};

CryptoWarmUp::CryptoWarmUp() {
  try {
    worker_ = std::thread([] {
      StartLibrary();
      EVP_CIPHER_free(EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr));
      EVP_MD_free(EVP_MD_fetch(nullptr, "SHA1", nullptr));
    });
  } catch (const std::system_error&) {
    // No thread: the first CryptoAlgorithms fetches on the caller's thread.
  }
}

CryptoWarmUp::~CryptoWarmUp() {
  if (worker_.joinable()) worker_.join();
}

CryptoAlgorithms::CryptoAlgorithms() : handles_((StartLibrary(), std::make_unique<Handles>())) {}

CryptoAlgorithms::~CryptoAlgorithms() = default;

std::array<uint8_t, 20> CryptoAlgorithms::Sha1(std::span<const uint8_t> data) const {
  return DigestSha1(handles_->sha1.get(), data);
}

Bytes CryptoAlgorithms::Aes256CbcEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                         std::span<const uint8_t> plain) const {
  auto out = RunCipherIn(handles_->ctx.get(), handles_->aes.get(), true, key, iv, plain);
  return out ? std::move(*out) : Bytes{};
}

std::optional<Bytes> CryptoAlgorithms::Aes256CbcDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                                        std::span<const uint8_t> cipher) const {
  return RunCipherIn(handles_->ctx.get(), handles_->aes.get(), false, key, iv, cipher);
}

Bytes Aes256CbcEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv, std::span<const uint8_t> plain) {
  auto out = RunCipher(true, key, iv, plain);
  return out ? std::move(*out) : Bytes{};
}

std::optional<Bytes> Aes256CbcDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                      std::span<const uint8_t> cipher) {
  return RunCipher(false, key, iv, cipher);
}

std::string Base64Encode(std::span<const uint8_t> data) {
  if (data.empty()) return {};
  std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
  const int n =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(), static_cast<int>(data.size()));
  out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return out;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  if (text.empty()) return Bytes{};
  std::size_t padding = 0;
  if (text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  for (std::size_t i = 0; i < text.size() - padding; ++i) {
    if (!IsBase64Char(text[i])) return std::nullopt;
  }
  // EVP_DecodeBlock trims surrounding blanks and treats '=' loosely; the
  // check above already refused all of that, so what it sees is canonical
  // apart from the padding, whose bytes it counts: take them off again.
  Bytes out(text.size() / 4 * 3);
  const int n =
      EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0 || static_cast<std::size_t>(n) != out.size()) return std::nullopt;
  out.resize(out.size() - padding);
  return out;
}

}  // namespace ir::platform
