/*
 * Derives one key from the build settings and uses it to turn values into sealed text and back.
 * The typed pairs only convert between a value and its text; the work goes through Encrypt and
 * Decrypt. Decrypt keeps its results in a mutable map, so even const calls change shared state.
 * Failures end as empty text, which the typed readers turn into 0 or false.
 */
#include "game/state/aes_encryption.h"

#include <vector>

#include "game/state/value_text.h"
#include "platform/crypto.h"

namespace ir::game {

// The initialisers run in the order the members are declared. DeriveKey reads password_, _salt and
// algorithms_, so key_ must stay declared after them.
AESEncryption::AESEncryption(const platform::BuildSettings& settings)
    : password_(settings.sealingPassword),
      _salt(settings.sealingSalt),
      _vector(settings.sealingVector),
      key_(DeriveKey()) {}

std::array<uint8_t, 32> AESEncryption::DeriveKey() const {
  // PBKDF1 with SHA-1 over password || salt, two iterations ...
  std::vector<uint8_t> material(password_.begin(), password_.end());
  material.insert(material.end(), _salt.begin(), _salt.end());
  std::array<uint8_t, 20> base = algorithms_.Sha1(material);  // first iteration: B
  std::array<uint8_t, 20> first = algorithms_.Sha1(base);     // second iteration
  // ... extended past the hash length by hashing the counter "1" before B.
  std::vector<uint8_t> extended;
  extended.reserve(1 + base.size());
  // The counter is the character '1' (byte 0x31), not the number 1; changing it would change the
  // key and make stored values unreadable.
  extended.push_back(static_cast<uint8_t>('1'));
  extended.insert(extended.end(), base.begin(), base.end());
  std::array<uint8_t, 20> second = algorithms_.Sha1(extended);

  std::array<uint8_t, 32> key{};
  std::copy(first.begin(), first.end(), key.begin());
  // The first hash gives 20 bytes and this one the remaining 12 of the 32; its last 8 bytes are
  // dropped.
  std::copy(second.begin(), second.begin() + 12, key.begin() + 20);
  return key;
}

std::string AESEncryption::Encrypt(std::string_view text) const {
  platform::Bytes cipher = algorithms_.Aes256CbcEncrypt(key_, platform::AsBytes(_vector), platform::AsBytes(text));
  // Padding makes even an empty text one 16-byte block, so an empty cipher means that sealing
  // failed.
  if (cipher.empty()) return {};
  return platform::Base64Encode(cipher);
}

std::string AESEncryption::Decrypt(std::string_view sealed) const {
  std::string sealedText(sealed);
  if (auto it = unsealed_.find(sealedText); it != unsealed_.end()) return it->second;
  std::string text;
  std::optional<platform::Bytes> cipher = platform::Base64Decode(sealed);
  if (cipher && !cipher->empty()) {
    std::optional<platform::Bytes> plain = algorithms_.Aes256CbcDecrypt(key_, platform::AsBytes(_vector), *cipher);
    if (plain) text.assign(plain->begin(), plain->end());
    if (!IsValidUtf8(text)) text.clear();
  }
  // Failed texts are remembered as empty too, so a bad value is not decrypted again on every read.
  if (unsealed_.size() >= kRememberedTexts) unsealed_.clear();
  unsealed_.emplace(std::move(sealedText), text);
  return text;
}

std::string AESEncryption::DecryptString(std::string_view sealed) const {
  if (sealed.empty()) return {};
  return Decrypt(sealed);
}

std::string AESEncryption::EncryptInt(int32_t value) const { return Encrypt(std::to_string(value)); }

int32_t AESEncryption::DecryptInt(std::string_view sealed) const {
  return ParseInt32Text(DecryptString(sealed)).value_or(0);
}

std::string AESEncryption::EncryptLong(int64_t value) const { return Encrypt(std::to_string(value)); }

int64_t AESEncryption::DecryptLong(std::string_view sealed) const {
  return ParseInt64Text(DecryptString(sealed)).value_or(0);
}

std::string AESEncryption::EncryptFloat(float value) const { return Encrypt(FormatFloat(value)); }

float AESEncryption::DecryptFloat(std::string_view sealed) const {
  return ParseFloatText(DecryptString(sealed)).value_or(0.0f);
}

std::string AESEncryption::EncryptBool(bool value) const { return Encrypt(FormatBool(value)); }

bool AESEncryption::DecryptBool(std::string_view sealed) const {
  return ParseBoolText(DecryptString(sealed)).value_or(false);
}

}  // namespace ir::game
