/*
 * Tests SHA-1, AES-256 in CBC mode and Base64 against published vectors, round trips and malformed
 * input. Hex helpers turn the vectors into bytes and the results back into text, so a mismatch
 * prints readably. Encryption reports failure as an empty result, while the two decoders return an
 * optional that is empty on failure. The same algorithms are reached through free functions and
 * through an object that holds them fetched, and both must agree with the vectors.
 */
#include "platform/crypto.h"

#include <gtest/gtest.h>

#include <optional>

namespace ir::platform {
namespace {

// Reads two digits per byte. A lone last digit is dropped without notice and a pair that does not
// start with a hex digit makes stoi throw, so the constants must be written with care.
Bytes FromHex(std::string_view hex) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return out;
}

std::string ToHex(std::span<const uint8_t> bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (uint8_t b : bytes) {
    // High half first, so that the byte 0xa9 gives "a9".
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

TEST(Sha1, MatchesFips180Vectors) {
  EXPECT_EQ(ToHex(Sha1(AsBytes("abc"))), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(ToHex(Sha1(AsBytes(""))), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  EXPECT_EQ(ToHex(Sha1(AsBytes("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"))),
            "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
}

// NIST SP 800-38A, F.2.5 (CBC-AES256.Encrypt) and F.2.6 (CBC-AES256.Decrypt).
const Bytes kNistKey = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const Bytes kNistIv = FromHex("000102030405060708090a0b0c0d0e0f");
const Bytes kNistPlain = FromHex(
    "6bc1bee22e409f96e93d7e117393172a"
    "ae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52ef"
    "f69f2445df4f9b17ad2b417be66c3710");
const std::string kNistCipherHex =
    "f58c4c04d6e5f1ba779eabfb5f7bfbd6"
    "9cfc4e967edb808d679f777bc6702c7d"
    "39f23369a9d9bacfa530e26304231461"
    "b2eb05e2c39be9fcda6c19078c6a9d1b";

TEST(Aes256Cbc, EncryptMatchesNistBlocksThenAddsAPaddingBlock) {
  const Bytes cipher = Aes256CbcEncrypt(kNistKey, kNistIv, kNistPlain);
  ASSERT_EQ(cipher.size(), 80u);  // four data blocks and one full block of padding
  // In CBC a block depends on those before it and not on those after, so the added padding leaves
  // the first 64 bytes equal to the published ones.
  EXPECT_EQ(ToHex(std::span(cipher).first(64)), kNistCipherHex);
}

TEST(Aes256Cbc, DecryptsNistBlocks) {
  // The NIST cipher text followed by the padding block our encryption made:
  // decryption must give back exactly the NIST plain text.
  Bytes cipher = FromHex(kNistCipherHex);
  const Bytes ours = Aes256CbcEncrypt(kNistKey, kNistIv, kNistPlain);
  // Our padding block fits behind the published text because it was chained from the fourth cipher
  // block, which is the same in both.
  cipher.insert(cipher.end(), ours.begin() + 64, ours.end());
  auto plain = Aes256CbcDecrypt(kNistKey, kNistIv, cipher);
  ASSERT_TRUE(plain);
  EXPECT_EQ(*plain, kNistPlain);
}

// The warm-up's worker fetches and frees the algorithms while (and after)
// the caller fetches the same ones: what the caller holds must stay whole.
TEST(CryptoWarmUp, AlgorithmsFetchedBesideAndAfterItSealAsAlone) {
  // Held in an optional so that the test can destroy it at a chosen moment with reset().
  std::optional<CryptoWarmUp> warmUp(std::in_place);
  // Fetched right after the warm-up has started, when its worker may still be running.
  const CryptoAlgorithms beside;
  warmUp.reset();
  // Fetched once the warm-up object is gone, so nothing in it can still be relied on.
  const CryptoAlgorithms after;
  for (const CryptoAlgorithms* algorithms : {&beside, &after}) {
    const Bytes cipher = algorithms->Aes256CbcEncrypt(kNistKey, kNistIv, kNistPlain);
    ASSERT_EQ(cipher.size(), 80u);
    EXPECT_EQ(ToHex(std::span(cipher).first(64)), kNistCipherHex);
    EXPECT_EQ(algorithms->Aes256CbcDecrypt(kNistKey, kNistIv, cipher), kNistPlain);
    EXPECT_EQ(ToHex(algorithms->Sha1(AsBytes("abc"))), "a9993e364706816aba3e25717850c26c9cd0d89d");
  }
}

// Lengths 0 to 33 cover both sides of one and of two blocks. Padding always adds at least one
// byte: 15 bytes give 16, 16 give 32 and 33 give 48.
TEST(Aes256Cbc, RoundTripsEveryLengthAroundABlock) {
  for (std::size_t n = 0; n <= 33; ++n) {
    Bytes plain(n);
    for (std::size_t i = 0; i < n; ++i) plain[i] = static_cast<uint8_t>(i * 7 + 1);
    const Bytes cipher = Aes256CbcEncrypt(kNistKey, kNistIv, plain);
    EXPECT_EQ(cipher.size(), (n / 16 + 1) * 16) << n;
    auto back = Aes256CbcDecrypt(kNistKey, kNistIv, cipher);
    ASSERT_TRUE(back) << n;
    EXPECT_EQ(*back, plain) << n;
  }
}

// A wrong key or a damaged byte is noticed through the padding, which comes out invalid. Key,
// vector and text are fixed, so the outcome is repeatable; other values could by chance decrypt to
// valid padding, so check any replacement.
TEST(Aes256Cbc, FailsOnWrongKeyDamageAndBadSizes) {
  const Bytes cipher = Aes256CbcEncrypt(kNistKey, kNistIv, AsBytes("1234"));
  Bytes wrongKey = kNistKey;
  wrongKey[0] ^= 1;
  EXPECT_FALSE(Aes256CbcDecrypt(wrongKey, kNistIv, cipher));

  Bytes damaged = cipher;
  damaged.back() ^= 0x5a;
  EXPECT_FALSE(Aes256CbcDecrypt(kNistKey, kNistIv, damaged));

  EXPECT_FALSE(Aes256CbcDecrypt(kNistKey, kNistIv, std::span(cipher).first(15)));
  EXPECT_FALSE(Aes256CbcDecrypt(kNistKey, kNistIv, Bytes{}));
  // A 16-byte key is valid for AES-128 but must be refused here, not used with a smaller key size.
  EXPECT_FALSE(Aes256CbcDecrypt(std::span(kNistKey).first(16), kNistIv, cipher));
  // An empty result cannot be mistaken for success, because even an empty text encrypts to one
  // block of 16 bytes.
  EXPECT_TRUE(Aes256CbcEncrypt(std::span(kNistKey).first(31), kNistIv, AsBytes("x")).empty());
  EXPECT_TRUE(Aes256CbcEncrypt(kNistKey, std::span(kNistIv).first(8), AsBytes("x")).empty());
}

// Covers all three remainders: one byte left over gives two characters and "==", two give three
// and "=", three give four without padding.
TEST(Base64, EncodesRfc4648Vectors) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(Base64Encode(AsBytes(plain)), encoded);
    auto decoded = Base64Decode(encoded);
    ASSERT_TRUE(decoded) << encoded;
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), plain);
  }
}

TEST(Base64, RoundTripsAllByteValues) {
  Bytes all(256);
  for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<uint8_t>(i);
  const std::string text = Base64Encode(all);
  // 256 bytes encode to 86 * 4 = 344 characters, long enough for an encoder that wraps its lines
  // to show a line break.
  EXPECT_EQ(text.find('\n'), std::string::npos);
  auto back = Base64Decode(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, all);
}

// Decoding is strict: padding is required and may stand only at the end, and white space, the URL
// variant's "-" and "_", and bytes above 127 are refused. "Zg==Zg==" is two valid texts in a row,
// which must not be joined.
TEST(Base64, RejectsMalformedInput) {
  for (const char* bad : {"Zg", "Zg=", "Zm9", "Z===", "====", "Zg=a", "Z=g=", "=Zg=", "Zm9v=", "Zm 9v", "Zm9v\n",
                          " Zm9v", "Zm9-", "Zm9_", "Zm9\x80", "Zg==Zg=="}) {
    EXPECT_FALSE(Base64Decode(bad)) << '"' << bad << '"';
  }
}

}  // namespace
}  // namespace ir::platform
