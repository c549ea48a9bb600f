#include "game/state/aes_encryption.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "state_fixture.h"

namespace ir::game {
namespace {

using testing::TestSettings;

TEST(AESEncryption, TypedValuesRoundTrip) {
  AESEncryption aes(TestSettings());
  EXPECT_EQ(aes.DecryptString(aes.EncryptString("Grüße, Ritter!")), "Grüße, Ritter!");
  for (int32_t v : {0, 1, -1, 57, INT32_MAX, INT32_MIN}) EXPECT_EQ(aes.DecryptInt(aes.EncryptInt(v)), v);
  for (int64_t v : {int64_t{0}, int64_t{9000000000}, INT64_MIN}) EXPECT_EQ(aes.DecryptLong(aes.EncryptLong(v)), v);
  EXPECT_FLOAT_EQ(aes.DecryptFloat(aes.EncryptFloat(1.25f)), 1.25f);
  EXPECT_TRUE(aes.DecryptBool(aes.EncryptBool(true)));
  EXPECT_FALSE(aes.DecryptBool(aes.EncryptBool(false)));
  // The invariant text forms are what is sealed.
  EXPECT_EQ(aes.Decrypt(aes.EncryptBool(true)), "True");
  EXPECT_EQ(aes.Decrypt(aes.EncryptInt(-42)), "-42");
}

TEST(AESEncryption, SealedTextIsBase64OfCiphertext) {
  AESEncryption aes(TestSettings());
  std::string sealed = aes.EncryptString("57");
  EXPECT_EQ(sealed.size(), 24u);  // one AES block, Base64 with padding
  EXPECT_EQ(sealed.find("57"), std::string::npos);
  EXPECT_EQ(sealed, aes.EncryptString("57"));  // same key and IV: deterministic
}

TEST(AESEncryption, UnsealableValuesReadAsEmptyFalseAndZero) {
  AESEncryption aes(TestSettings());
  platform::BuildSettings other = TestSettings();
  other.sealingPassword = "OtherPass12";
  AESEncryption wrongKey(other);
  const std::string sealedByOther = wrongKey.EncryptInt(57);
  for (const std::string& bad : {std::string(""), std::string("not base64!"), std::string("QUJD"),
                                 std::string("AAAAAAAAAAAAAAAAAAAAAA=="), sealedByOther}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(aes.DecryptString(bad), "");
    EXPECT_EQ(aes.DecryptInt(bad), 0);
    EXPECT_EQ(aes.DecryptLong(bad), 0);
    EXPECT_FALSE(aes.DecryptBool(bad));
  }
  // Unsealed text that does not parse as the type.
  EXPECT_EQ(aes.DecryptInt(aes.EncryptString("12abc")), 0);
  EXPECT_EQ(aes.DecryptInt(aes.EncryptString("99999999999")), 0);
  EXPECT_FALSE(aes.DecryptBool(aes.EncryptString("yes")));
  EXPECT_EQ(aes.DecryptInt(aes.EncryptString("")), 0);
}

// Unsealed texts are remembered by their sealed form: reading many values,
// more than are remembered, each twice and in both orders, gives each its own
// value, and an unsealable text stays unsealable after good ones.
TEST(AESEncryption, RememberedUnsealingKeepsEachValueApart) {
  AESEncryption aes(TestSettings());
  std::vector<std::string> sealed;
  for (int32_t v = 0; v < 600; ++v) sealed.push_back(aes.EncryptInt(v * 7 - 300));
  for (int round = 0; round < 2; ++round) {
    for (int32_t v = 0; v < 600; ++v) EXPECT_EQ(aes.DecryptInt(sealed[static_cast<std::size_t>(v)]), v * 7 - 300);
    for (int32_t v = 599; v >= 0; --v) EXPECT_EQ(aes.DecryptInt(sealed[static_cast<std::size_t>(v)]), v * 7 - 300);
    EXPECT_EQ(aes.Decrypt("AAAAAAAAAAAAAAAAAAAAAA=="), "");
  }
  // A second object with another key does not share what the first unsealed.
  platform::BuildSettings other = TestSettings();
  other.sealingPassword = "OtherPass12";
  EXPECT_EQ(AESEncryption(other).Decrypt(sealed[1]), "");
}

// The openssl command line, driven by a fixture script that derives the key
// itself, must agree with our sealing in both directions.
class OpensslInterop : public ::testing::Test {
protected:
  void SetUp() override {
    if (std::system("command -v openssl >/dev/null 2>&1") != 0) GTEST_SKIP() << "openssl command not installed";
    const char* tmp = std::getenv("IR_TEST_TMP");
    dir_ = std::filesystem::path(tmp ? tmp : "/tmp") / "state-openssl";
    std::filesystem::create_directories(dir_);
  }

  // Runs the script in `mode` with `input` on stdin; returns its stdout.
  std::string Run(const std::string& mode, const std::string& input) {
    const auto s = TestSettings();
    std::filesystem::path in = dir_ / "in.txt", out = dir_ / "out.txt";
    std::ofstream(in, std::ios::binary) << input;
    std::string script = std::string(IR_SOURCE_DIR) + "/tests/unit/game/state/fixtures/openssl_seal.sh";
    std::string command = "'" + script + "' " + mode + " '" + s.sealingPassword + "' '" + s.sealingSalt + "' '" +
                          s.sealingVector + "' < '" + in.string() + "' > '" + out.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream result(out, std::ios::binary);
    std::stringstream text;
    text << result.rdbuf();
    return text.str();
  }

  std::filesystem::path dir_;
};

std::string Hex(const std::array<uint8_t, 32>& bytes) {
  std::string out;
  char buf[3];
  for (uint8_t b : bytes) {
    std::snprintf(buf, sizeof buf, "%02x", b);
    out += buf;
  }
  return out;
}

std::string TrimNewline(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

TEST_F(OpensslInterop, SameKeyAndBothDirections) {
  AESEncryption aes(TestSettings());
  EXPECT_EQ(TrimNewline(Run("key", "")), Hex(aes.DeriveKey()));

  for (const std::string text : {"57", "True", "a longer text that spans several AES blocks, with ümlauts", ""}) {
    SCOPED_TRACE(text);
    const std::string theirs = TrimNewline(Run("seal", text));
    EXPECT_EQ(aes.Decrypt(theirs), text);
    EXPECT_EQ(theirs, aes.Encrypt(text));
    EXPECT_EQ(Run("unseal", aes.Encrypt(text)), text);
  }
}

}  // namespace
}  // namespace ir::game
