#pragma once
// The stored values of the game state as one table: every preference key
// that Global reads or writes, with its stored form, the value an absent key
// reads as, and whether the stored text is sealed. Global's typed accessors
// are stamped out of the first list below (IR_GLOBAL_ACCESSOR_KEYS); the
// load/save routines name their keys through the constants of the second
// (namespace `stored`); kStoredValues joins both, and a test walks it against
// the key table of docs/state.md.
//
// Why an X-macro list rather than only a constexpr array with a templated
// accessor: the accessors must keep the key's own spelling as their name
// (`deathCounter()` / `set_deathCounter` for "deathCounter"), and only the
// preprocessor can make one spelling both a member name and the key text.
// A constexpr array would still need a hand-written getter/setter pair per
// key that names the key a second time, which is what the table replaces.
// The macros only stamp out one line per key; what each form does lives in
// ordinary functions of Global (ReadBool, ReadScrambled, getSecureInt, ...).
#include <array>
#include <cstdint>
#include <string_view>

namespace ir::game {

// How a key's value is kept in the store (docs/state.md, "Stored keys").
enum class StoredForm : uint8_t {
  Int,           // a plain int
  Bool,          // the int 1 or 0; any other stored value reads false
  Float,         // a plain float
  Text,          // a plain text
  ScrambledInt,  // Shuffle(v); a stored 0 or below reads 0
  SecureInt,     // scrambled, with the sealed companion "<key>_E" that must agree
  SealedBool,    // AESEncryption text forms: "True"/"False"
  SealedInt,     // decimal digits, sealed
  SealedLong,    // decimal digits, sealed
  SealedText,    // the text, sealed
  Any,           // a key of an earlier release, only ever deleted
};

// The form as docs/state.md names it.
constexpr std::string_view FormName(StoredForm form) {
  switch (form) {
    case StoredForm::Int: return "int";
    case StoredForm::Bool: return "bool";
    case StoredForm::Float: return "float";
    case StoredForm::Text: return "text";
    case StoredForm::ScrambledInt: return "scrambled int";
    case StoredForm::SecureInt: return "secure int";
    case StoredForm::SealedBool: return "sealed bool";
    case StoredForm::SealedInt: return "sealed int";
    case StoredForm::SealedLong: return "sealed long";
    case StoredForm::SealedText: return "sealed text";
    case StoredForm::Any: return "any";
  }
  return "";
}

// The store holds sealed text for the key (for a secure int: its companion).
constexpr bool IsSealed(StoredForm form) {
  switch (form) {
    case StoredForm::SecureInt:
    case StoredForm::SealedBool:
    case StoredForm::SealedInt:
    case StoredForm::SealedLong:
    case StoredForm::SealedText: return true;
    default: return false;
  }
}

// One row of the table. `count` 0 is the key itself; n > 0 stands for the n
// keys `key` + "0" ... `key` + (n - 1) (the index in decimal digits, without
// separator). `defaultText` is the absent key's value as docs/state.md
// writes it.
struct StoredValue {
  std::string_view key;
  StoredForm form;
  std::string_view defaultText;
  int count = 0;
};

// The keys with an accessor of their own: X(form, key, default) gives Global
// the getter `key()` and the setter `set_key(v)` that read and write the key
// in that form (global.h says how each form is stamped).
#define IR_GLOBAL_ACCESSOR_KEYS(X)                    \
  X(Int, deathCounter, 0)                             \
  X(Int, beatHighScoreCounter, 0)                     \
  X(Int, deflectCounter, 0)                           \
  X(Int, bombDeflectCounter, 0)                       \
  X(Int, fireballDeflectCounter, 0)                   \
  X(Int, jumpOverCounter, 0)                          \
  X(Int, waveCounter, 0)                              \
  X(Int, totalScoreCounter, 0)                        \
  X(Int, adWatchCount, 0)                             \
  X(Int, fbFriendInviteCount, 0)                      \
  X(Int, lifetimeRewardedAdWatchStarted, 0)           \
  X(Int, lifetimeRewardedAdWatchCompleted, 0)         \
  X(Bool, isTutorial, true)                           \
  X(Bool, isTutorialForBomb, true)                    \
  X(Bool, isTutorialForDragon, true)                  \
  X(Bool, isDeathInDragonBurp, false)                 \
  X(Bool, sound, true)                                \
  X(Bool, isEnergyEnabled, false)                     \
  X(Float, SessionDurationForFlurry, 0)               \
  X(Text, fbname, "")                                 \
  X(Text, fbUserId, "")                               \
  X(Text, fbPicUrl, "")                               \
  X(ScrambledInt, SessionCount, 0)                    \
  X(ScrambledInt, SessionDuration, 0)                 \
  X(ScrambledInt, GameDurationForRatingPitch, 0)      \
  X(ScrambledInt, deathCounterForInterstitialSlot, 0) \
  X(SecureInt, KESTRELST, 0)                          \
  X(SecureInt, SFEARA42, 0)                           \
  X(SecureInt, CBOOMA42, 0)                           \
  X(SecureInt, DBRUPA42, 0)

// The keys the load/save routines keep in step with Global's fields.
namespace stored {
inline constexpr StoredValue kFtueEventCalled{"ftueEventCalled", StoredForm::Bool, "false", 29};
inline constexpr StoredValue kLocalizedPriceValue{"localizedPriceValue", StoredForm::Text, "\"\"", 3};
inline constexpr StoredValue kEnergyPackValue{"energyPackValue", StoredForm::Text, "`energyDefaultPackValues[i]`", 3};
inline constexpr StoredValue kBestScoreApp42{"bestScoreApp42", StoredForm::SealedText, "\"\"", 3};
inline constexpr StoredValue kIsAdFree{"isAdFree", StoredForm::SealedBool, "false"};
inline constexpr StoredValue kIsPurchasedLevel2{"isPurchasedLevel2", StoredForm::SealedBool, "false"};
inline constexpr StoredValue kIsPurchasedLevel3{"isPurchasedLevel3", StoredForm::SealedBool, "false"};
inline constexpr StoredValue kCurrentScore{"currentScore", StoredForm::SealedInt, "0"};
inline constexpr StoredValue kIsGamePlayState{"isGamePlayState", StoredForm::SealedBool, "false"};
inline constexpr StoredValue kRespawnFromDeathAnimId{"RespawnFromDeathAnimId", StoredForm::SealedInt, "0"};
inline constexpr StoredValue kHighestScore{"highestScore", StoredForm::SealedLong, "0", 3};
inline constexpr StoredValue kUnlockedLevels{"UnlockedLevels", StoredForm::SealedBool, "false", 2};
// Earlier releases' keys: the per-castle bests are moved once and deleted,
// the single best score is deleted when found.
inline constexpr StoredValue kLegacySpearFear{"SFEAR_E", StoredForm::SealedLong, "absent"};
inline constexpr StoredValue kLegacyCannonBoom{"CBOOM_E", StoredForm::SealedLong, "absent"};
inline constexpr StoredValue kLegacyDragonBurp{"DBRUP_E", StoredForm::SealedLong, "absent"};
inline constexpr StoredValue kLegacyHighestScore{"highestScore", StoredForm::Any, "absent"};
}  // namespace stored

#define IR_STORED_VALUE_ROW(form, key, fallback) StoredValue{#key, StoredForm::form, #fallback},

// Every key of the game state: the accessors' keys, then the routines'.
inline constexpr std::array kStoredValues{
    IR_GLOBAL_ACCESSOR_KEYS(IR_STORED_VALUE_ROW)  //
    stored::kFtueEventCalled,
    stored::kLocalizedPriceValue,
    stored::kEnergyPackValue,
    stored::kBestScoreApp42,
    stored::kIsAdFree,
    stored::kIsPurchasedLevel2,
    stored::kIsPurchasedLevel3,
    stored::kCurrentScore,
    stored::kIsGamePlayState,
    stored::kRespawnFromDeathAnimId,
    stored::kHighestScore,
    stored::kUnlockedLevels,
    stored::kLegacySpearFear,
    stored::kLegacyCannonBoom,
    stored::kLegacyDragonBurp,
    stored::kLegacyHighestScore,
};

#undef IR_STORED_VALUE_ROW

}  // namespace ir::game
