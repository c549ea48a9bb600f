/*
 * Moves the process-wide game state between the fields of Global and the preference store. Load
 * routines fill the fields from stored keys and save routines write them back, while the accessors
 * stamped in the header work on the store directly through the helpers here. Sealed values pass
 * through aes_, and scrambled ones through a reversible bit shuffle with a mask. A secure int is
 * kept in both forms under two keys and is believed only when they agree. Repeated secure reads
 * are answered from memory for as long as the store's revision stands still.
 */
#include "game/state/global.h"

#include <fmt/format.h>

#include "game/state/value_text.h"

namespace ir::game {
namespace {

// Outer perfect shuffle of the 32-bit pattern: bit i of the low half moves
// to bit 2i, bit i of the high half to bit 2i + 1.
uint32_t PerfectShuffle(uint32_t x) {
  // Each source bit has its own target bit, so no information is lost and the step can be undone.
  // For example 0x00010001 becomes 3: bit 0 stays at bit 0 and bit 16 lands on bit 1.
  uint32_t out = 0;
  for (int i = 0; i < 16; ++i) {
    out |= ((x >> i) & 1u) << (2 * i);
    out |= ((x >> (16 + i)) & 1u) << (2 * i + 1);
  }
  return out;
}

// Exact inverse of PerfectShuffle: even bits gather in the low half and odd bits in the high half,
// so 3 becomes 0x00010001 again. The two loops must be changed together, or numbers already stored
// will read back differently.
uint32_t PerfectUnshuffle(uint32_t x) {
  uint32_t out = 0;
  for (int i = 0; i < 16; ++i) {
    out |= ((x >> (2 * i)) & 1u) << i;
    out |= ((x >> (2 * i + 1)) & 1u) << (16 + i);
  }
  return out;
}

// Builds the key of one entry in a numbered family by appending the plain decimal index, so a base
// "K" with index 2 gives "K2".
std::string Indexed(std::string_view base, int index) { return fmt::format("{}{}", base, index); }

}  // namespace

// The fields the routines keep in step with indexed keys have one entry per key.
static_assert(std::tuple_size_v<decltype(Global::levelHighestScore)> == stored::kHighestScore.count);
static_assert(std::tuple_size_v<decltype(Global::levelsUnlocked)> == stored::kUnlockedLevels.count);
static_assert(std::tuple_size_v<decltype(Global::localizedPriceValue)> == stored::kLocalizedPriceValue.count);
// Covers only the default price texts. energyPackValue is a vector that the balance sheet may
// resize, so its length cannot be checked at compile time and LoadIapPrices handles extra rows
// itself.
static_assert(std::tuple_size_v<decltype(Global::energyDefaultPackValues)> == stored::kEnergyPackValue.count);
static_assert(std::tuple_size_v<decltype(Global::ftueEventCalled)> == stored::kFtueEventCalled.count);

// Takes the build's values but reads nothing from the store, so the fields hold their start values
// until a load routine runs. The store and the logger are kept by reference and must outlive this
// object.
Global::Global(platform::PreferenceStore& prefs, const platform::BuildSettings& settings, platform::Logger& logger)
    : flurryID(settings.analyticsKey),
      GameURL(settings.storePageUrl),
      leaderBoardIds(settings.leaderboardIds),
      prefs_(prefs),
      logger_(logger),
      aes_(settings),
      scrambleMask_(settings.scrambleMask) {}

int32_t Global::Shuffle(int32_t value) const {
  return static_cast<int32_t>(PerfectShuffle(static_cast<uint32_t>(value)) ^ scrambleMask_);
}

// Undoes Shuffle in reverse order: the mask was applied last, so it has to come off before the
// bits are moved back.
int32_t Global::Unshuffle(int32_t value) const {
  return static_cast<int32_t>(PerfectUnshuffle(static_cast<uint32_t>(value) ^ scrambleMask_));
}

bool Global::ReadBool(std::string_view key, bool fallback) const {
  if (!prefs_.HasKey(key)) return fallback;
  // Only a stored 1 counts as true; another number, such as 2, reads as false.
  return prefs_.GetInt(key, fallback ? 1 : 0) == 1;
}

void Global::WriteBool(std::string_view key, bool value) { prefs_.SetInt(key, value ? 1 : 0); }

int32_t Global::ReadScrambled(std::string_view key) const {
  int32_t raw = prefs_.GetInt(key, 0);
  // A missing key arrives here as 0. Zero and negative numbers are answered with 0 and are not
  // unscrambled.
  if (raw <= 0) return 0;
  return Unshuffle(raw);
}

void Global::WriteScrambled(std::string_view key, int32_t value) { prefs_.SetInt(key, Shuffle(value)); }

int32_t Global::getSecureInt(std::string_view key, std::string_view companionKey, int32_t defaultValue) {
  RememberedRead* entry = nullptr;
  for (RememberedRead& read : reads_) {
    // The default is part of the match because it decides the answer: the same key read with
    // another default gets its own entry.
    if (read.key == key && read.companionKey == companionKey && read.defaultValue == defaultValue) {
      entry = &read;
      break;
    }
  }
  if (entry && entry->revision == prefs_.Revision()) return entry->value;
  const int32_t value = ReadSecureInt(key, companionKey, defaultValue);
  if (!entry)
    entry = &reads_.emplace_back(RememberedRead{std::string(key), std::string(companionKey), defaultValue, 0, 0});
  // The revision is taken after the read, since ReadSecureInt may itself write a missing
  // companion. A revision taken earlier would describe the store before that write.
  entry->revision = prefs_.Revision();
  entry->value = value;
  return value;
}

int32_t Global::ReadSecureInt(std::string_view key, std::string_view companionKey, int32_t defaultValue) {
  int32_t raw = prefs_.GetInt(key, defaultValue);
  // A missing key yields the default itself, which fails this test and goes to the lower branch.
  if (raw > defaultValue) {
    int32_t value = Unshuffle(raw);
    // A companion with text is there; an empty one may be missing.
    std::string sealed = prefs_.GetString(companionKey, "");
    // The key lookup is needed only when the text is empty. A missing companion is sealed from the
    // number just unscrambled and read back, while one that exists but is empty goes on to the
    // comparison as it is.
    if (sealed.empty() && !prefs_.HasKey(companionKey)) {
      prefs_.SetString(companionKey, aes_.EncryptInt(value));
      sealed = prefs_.GetString(companionKey, "");
    }
    if (UnsealCompanion(companionKey, std::move(sealed)) == value) return value;
    // The two forms disagree, so the caller gets the default. Both stored keys are left untouched.
    return defaultValue;
  }
  if (!prefs_.HasKey(companionKey)) prefs_.SetString(companionKey, aes_.EncryptInt(defaultValue));
  return defaultValue;
}

int32_t Global::UnsealCompanion(std::string_view companionKey, std::string sealed) {
  for (RememberedSeal& seal : remembered_) {
    if (seal.companionKey != companionKey) continue;
    if (seal.sealed != sealed) {
      // Unsealing must come before the move on the next line, which empties the text.
      seal.value = aes_.DecryptInt(sealed);
      seal.sealed = std::move(sealed);
    }
    return seal.value;
  }
  const int32_t value = aes_.DecryptInt(sealed);
  remembered_.push_back({std::string(companionKey), std::move(sealed), value});
  return value;
}

// Writes both forms together, because a read needs them to agree. The remembered answers are not
// cleared here; getSecureInt depends on the store's revision to notice the change.
void Global::setSecureInt(std::string_view key, std::string_view companionKey, int32_t value) {
  platform::PreferenceBatch batch(prefs_);
  prefs_.SetInt(key, Shuffle(value));
  prefs_.SetString(companionKey, aes_.EncryptInt(value));
}

// Unlocked levels, prices and first-time events are not part of this load; each has its own
// routine.
void Global::LoadGamePrefs() {
  LoadLevelHighScore();
  isAdFree = aes_.DecryptBool(prefs_.GetString(stored::kIsAdFree.key, ""));
  isPurchasedLevel2 = aes_.DecryptBool(prefs_.GetString(stored::kIsPurchasedLevel2.key, ""));
  isPurchasedLevel3 = aes_.DecryptBool(prefs_.GetString(stored::kIsPurchasedLevel3.key, ""));
  currentScore = aes_.DecryptInt(prefs_.GetString(stored::kCurrentScore.key, ""));
  isGamePlayState = aes_.DecryptBool(prefs_.GetString(stored::kIsGamePlayState.key, ""));
  LoadRespawnFromDeathPrefs();
}

void Global::SaveGamePrefs() {
  platform::PreferenceBatch batch(prefs_);
  prefs_.SetString(stored::kIsAdFree.key, aes_.EncryptBool(isAdFree));
  prefs_.SetString(stored::kIsPurchasedLevel2.key, aes_.EncryptBool(isPurchasedLevel2));
  prefs_.SetString(stored::kIsPurchasedLevel3.key, aes_.EncryptBool(isPurchasedLevel3));
  if (prefs_.HasKey(stored::kLegacyHighestScore.key)) prefs_.DeleteKey(stored::kLegacyHighestScore.key);
  prefs_.SetString(stored::kCurrentScore.key, aes_.EncryptInt(currentScore));
  prefs_.SetString(stored::kIsGamePlayState.key, aes_.EncryptBool(isGamePlayState));
  SaveLevelHighScore();
  SaveRespawnFromDeathPrefs();
}

// Stores this one flag without the full SaveGamePrefs pass.
void Global::SaveGamePlayState() { prefs_.SetString(stored::kIsGamePlayState.key, aes_.EncryptBool(isGamePlayState)); }

void Global::LoadLevelHighScore() {
  for (int i = 0; i < 3; ++i) {
    levelHighestScore[static_cast<std::size_t>(i)] =
        aes_.DecryptLong(prefs_.GetString(Indexed(stored::kHighestScore.key, i), ""));
  }
  struct Legacy {
    std::string_view key;
    std::size_t castle;
    std::string_view line;
  };
  const Legacy legacy[] = {
      {stored::kLegacySpearFear.key, 0, "Data Load: Spear Fear High-score: {0} loaded from previous version"},
      {stored::kLegacyCannonBoom.key, 1, "Data Load: Canon boom High-score: {0} loaded from previous version"},
      {stored::kLegacyDragonBurp.key, 2, "Data Load: Dragon Burp High-score: {0} loaded from previous version"},
  };
  // Runs after the indexed records are loaded, so a score found under an old key replaces the one
  // just read for that castle. The old key is then deleted and the records saved, so the move
  // happens once per key.
  for (const Legacy& entry : legacy) {
    if (!prefs_.HasKey(entry.key)) continue;
    platform::PreferenceBatch batch(prefs_);
    levelHighestScore[entry.castle] = aes_.DecryptLong(prefs_.GetString(entry.key, ""));
    // The line is picked at run time, so fmt::runtime is needed to skip the compile-time format
    // check. Its {0} receives the sealed marker, not the score.
    logger_.Debug(fmt::format(fmt::runtime(entry.line), kSealedInLog));
    prefs_.DeleteKey(entry.key);
    SaveLevelHighScore();
  }
}

void Global::SaveLevelHighScore() {
  platform::PreferenceBatch batch(prefs_);
  logger_.Debug(fmt::format("RAM: High-score updated to Player pref: {}.", kSealedInLog));
  for (int i = 0; i < 3; ++i) {
    prefs_.SetString(Indexed(stored::kHighestScore.key, i),
                     aes_.EncryptLong(levelHighestScore[static_cast<std::size_t>(i)]));
  }
}

void Global::LoadUnlockedLevels() {
  for (std::size_t i = 0; i < levelsUnlocked.size(); ++i) {
    levelsUnlocked[i] =
        aes_.DecryptBool(prefs_.GetString(Indexed(stored::kUnlockedLevels.key, static_cast<int>(i)), ""));
  }
}

void Global::SaveUnlockedLevels() {
  platform::PreferenceBatch batch(prefs_);
  for (std::size_t i = 0; i < levelsUnlocked.size(); ++i) {
    prefs_.SetString(Indexed(stored::kUnlockedLevels.key, static_cast<int>(i)), aes_.EncryptBool(levelsUnlocked[i]));
  }
}

// Works on the rows energyPackValue has at the time of the call, so a balance sheet that replaces
// them has to be applied first. Only the price text is loaded; the energy count in [0] stays.
void Global::LoadIapPrices() {
  for (std::size_t i = 0; i < localizedPriceValue.size(); ++i) {
    localizedPriceValue[i] = prefs_.GetString(Indexed(stored::kLocalizedPriceValue.key, static_cast<int>(i)), "");
  }
  for (std::size_t i = 0; i < energyPackValue.size(); ++i) {
    // Rows beyond the default prices fall back to empty text: with the start values, row 1 falls
    // back to "$ 2.99" and row 3 to "".
    std::string_view fallback = i < energyDefaultPackValues.size() ? std::string_view(energyDefaultPackValues[i]) : "";
    energyPackValue[i][1] = prefs_.GetString(Indexed(stored::kEnergyPackValue.key, static_cast<int>(i)), fallback);
  }
}

void Global::SaveIapPrices() {
  platform::PreferenceBatch batch(prefs_);
  for (std::size_t i = 0; i < localizedPriceValue.size(); ++i) {
    prefs_.SetString(Indexed(stored::kLocalizedPriceValue.key, static_cast<int>(i)), localizedPriceValue[i]);
  }
  for (std::size_t i = 0; i < energyPackValue.size(); ++i) {
    prefs_.SetString(Indexed(stored::kEnergyPackValue.key, static_cast<int>(i)), energyPackValue[i][1]);
  }
  prefs_.Flush();
}

void Global::LoadFlurryFirstTimeEvents() {
  for (int i = 0; i < kFtueEventCount; ++i) {
    ftueEventCalled[static_cast<std::size_t>(i)] = ReadBool(Indexed(stored::kFtueEventCalled.key, i), false);
  }
}

void Global::SaveFlurryFirstTimeEvents() {
  platform::PreferenceBatch batch(prefs_);
  for (int i = 0; i < kFtueEventCount; ++i) {
    WriteBool(Indexed(stored::kFtueEventCalled.key, i), ftueEventCalled[static_cast<std::size_t>(i)]);
  }
  prefs_.Flush();
}

void Global::LoadRespawnFromDeathPrefs() {
  Respawn_From_Death_Anim_ID = aes_.DecryptInt(prefs_.GetString(stored::kRespawnFromDeathAnimId.key, ""));
}

void Global::SaveRespawnFromDeathPrefs() {
  prefs_.SetString(stored::kRespawnFromDeathAnimId.key, aes_.EncryptInt(Respawn_From_Death_Anim_ID));
}

void Global::SaveBestScoreFromApp42(int levelIndex, std::string_view score) {
  platform::PreferenceBatch batch(prefs_);
  logger_.Debug(fmt::format("Save Score to App42 for Level: {0} Score: {1}", levelIndex, kSealedInLog));
  // The text is sealed before it is parsed, so it is kept under its index even when it is not a
  // number.
  prefs_.SetString(Indexed(stored::kBestScoreApp42.key, levelIndex), aes_.EncryptString(score));
  std::optional<int32_t> value = ParseInt32Text(score);
  if (!value) {
    // Not a number: the sealed text is kept, the secure int is left as it was.
    logger_.Warning(fmt::format("Save Score to App42 for Level: {0}: score is not a whole number", levelIndex));
    return;
  }
  // Indexes 0 to 2 also update a secure int; for another index the sealed text is the only record.
  switch (levelIndex) {
    case 0: set_SFEARA42(*value); break;
    case 1: set_CBOOMA42(*value); break;
    case 2: set_DBRUPA42(*value); break;
    default: break;
  }
}

std::string Global::getBestScoreFromApp42(int levelIndex) {
  std::string text = aes_.DecryptString(prefs_.GetString(Indexed(stored::kBestScoreApp42.key, levelIndex), ""));
  logger_.Debug(fmt::format("Load Score from App42 for Level: {0} Score: {1}", levelIndex, kSealedInLog));
  // For indexes 0 to 2 the secure int replaces the unsealed text. After saving "120" and then
  // "abc" at index 0, the answer is still "120", whereas index 3 would return the text itself.
  switch (levelIndex) {
    case 0: text = std::to_string(SFEARA42()); break;
    case 1: text = std::to_string(CBOOMA42()); break;
    case 2: text = std::to_string(DBRUPA42()); break;
    default: break;
  }
  return text.empty() ? "0" : text;
}

}  // namespace ir::game
