#pragma once
// The process-wide game state: the current run, the per-castle records, the
// purchase flags, the ad schedule, the analytics context and the counters
// that outlive a run, with the accessors and load/save routines for every
// stored value of its own. One instance lives in the game object and keeps
// its fields across scene loads; a fresh instance starts from the documented
// start values.
//
// Stored forms (see docs/state.md): plain int / float / text; bool as 1 or
// 0; scrambled int (Shuffle); secure int (scrambled, with a sealed companion
// key "<key>_E" that must agree); sealed bool / int / long / text. Every key
// and its form is in the table of stored_values.h.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/state/aes_encryption.h"
#include "game/state/player_state.h"
#include "game/state/state_id.h"
#include "game/state/stored_values.h"
#include "platform/build_settings.h"
#include "platform/log.h"
#include "platform/preference_store.h"

namespace ir::game {

// Written in log lines where the value of a sealed key (a best score, the
// run's score) would stand: sealed values never reach the log.
inline constexpr std::string_view kSealedInLog = "(sealed)";

class Global {
public:
  static constexpr int kFtueEventCount = stored::kFtueEventCalled.count;

  Global(platform::PreferenceStore& prefs, const platform::BuildSettings& settings, platform::Logger& logger);

  // ---- Fields, in the design's order, with their start values ----
  int32_t deathCounterShowAd = 0;
  int32_t interstitialShowOnAttemptNumber = 3;
  int32_t videoAdWatchedCounter = 0;
  int32_t interstitialShowOnAttemptNumberSlot1 = 6;
  int32_t interstitialShowOnAttemptNumberSlot2 = 4;
  int32_t interstitialShowOnAttemptNumberSlot3 = 3;
  int32_t attemptValueForSlot1 = 31;
  int32_t attemptValueForSlot2 = 61;
  bool beatenHighScoreThisGame = false;
  std::string bucketID = "C";
  int32_t ratingPopUpTimeInterval = 30;
  int32_t highScoreDifference = 15;
  int32_t friendScoreDifference = 15;
  int32_t missionScoreDifference = 10;
  int32_t minimumScoreForReviveMenu = 0;
  bool isLoginSuccess = false;
  int32_t loginEP = 0;
  bool newLevelUnlocked = false;
  std::array<std::string, 3> energyDefaultPackValues{"$ 0.99", "$ 2.99", "$ 4.99"};
  // Per energy pack: [0] energy count, [1] price text. The balance sheet
  // replaces it with one row per "IAP" entry.
  std::vector<std::array<std::string, 2>> energyPackValue{{"10", "$ 0.99"}, {"35", "$ 2.99"}, {"60", "$ 4.99"}};
  std::array<std::string, 3> localizedPriceValue{};
  bool isMenuButtonsClickable = false;
  int32_t maxLevel = 3;
  std::string flurryID;  // the analytics key of the build settings
  StateID currentStateID = StateID::NullStateID;
  std::optional<std::string> notifyDay;  // null: nothing assigns it
  int32_t maxEnemy = 0;                  // set per castle by the wave director
  bool dontCheckStateOnInterrupt = false;
  bool skipInterstitial_IfReviveVideoWatched = false;
  bool videoAdWatched = false;
  bool gameLaunched = true;
  std::string ShareText;
  bool showAppRater = false;
  bool isGamePaused = false;
  PlayerState currentAnimState = PlayerState::IDLE_1;
  int32_t levelId = 0;
  bool postScoreToLeaderboard = true;
  std::array<int64_t, 3> levelHighestScore{0, 0, 0};
  std::array<bool, 2> levelsUnlocked{false, false};
  std::array<bool, kFtueEventCount> ftueEventCalled{};
  float lifeTimeSession = 0.0f;
  std::optional<std::string> currentScreen;
  std::optional<std::string> sourceScreen;
  std::optional<std::string> buttonClicked;
  std::optional<std::string> networkType;
  int32_t fpsCounter = 0;
  int32_t totalFPS = 0;
  int32_t minFPS = 100;
  int32_t maxFPS = 0;
  bool isRevived = false;
  int32_t currentScore = 0;
  int32_t currentCoin = 0;
  std::optional<std::string> achievementId;
  int32_t dragonKilledCounter = 0;
  bool isAdFree = false;
  bool isPurchasedLevel2 = false;
  bool isPurchasedLevel3 = false;
  bool isGamePlayState = false;
  int32_t Respawn_From_Death_Anim_ID = 0;
  std::string GameURL;                        // the build's store page address
  std::array<std::string, 3> leaderBoardIds;  // the build's leaderboard ids
  int32_t waveCounterForAchievement = 0;

  // ---- Stored values: a getter named like the key and a set_ setter ----
  // One line per key in IR_GLOBAL_ACCESSOR_KEYS (stored_values.h); each form
  // is stamped as below. A secure int's getter is not const: the first read
  // may create the companion key "<key>_E".
#define IR_GLOBAL_ACCESSOR_Int(name, fallback)                    \
  int32_t name() const { return prefs_.GetInt(#name, fallback); } \
  void set_##name(int32_t v) { prefs_.SetInt(#name, v); }
#define IR_GLOBAL_ACCESSOR_Bool(name, fallback)           \
  bool name() const { return ReadBool(#name, fallback); } \
  void set_##name(bool v) { WriteBool(#name, v); }
#define IR_GLOBAL_ACCESSOR_Float(name, fallback)                  \
  float name() const { return prefs_.GetFloat(#name, fallback); } \
  void set_##name(float v) { prefs_.SetFloat(#name, v); }
#define IR_GLOBAL_ACCESSOR_Text(name, fallback)                          \
  std::string name() const { return prefs_.GetString(#name, fallback); } \
  void set_##name(std::string_view v) { prefs_.SetString(#name, v); }
#define IR_GLOBAL_ACCESSOR_ScrambledInt(name, fallback) \
  int32_t name() const { return ReadScrambled(#name); } \
  void set_##name(int32_t v) { WriteScrambled(#name, v); }
#define IR_GLOBAL_ACCESSOR_SecureInt(name, fallback)                   \
  int32_t name() { return getSecureInt(#name, #name "_E", fallback); } \
  void set_##name(int32_t v) { setSecureInt(#name, #name "_E", v); }
#define IR_GLOBAL_ACCESSOR(form, name, fallback) IR_GLOBAL_ACCESSOR_##form(name, fallback)
  IR_GLOBAL_ACCESSOR_KEYS(IR_GLOBAL_ACCESSOR)
#undef IR_GLOBAL_ACCESSOR
#undef IR_GLOBAL_ACCESSOR_Int
#undef IR_GLOBAL_ACCESSOR_Bool
#undef IR_GLOBAL_ACCESSOR_Float
#undef IR_GLOBAL_ACCESSOR_Text
#undef IR_GLOBAL_ACCESSOR_ScrambledInt
#undef IR_GLOBAL_ACCESSOR_SecureInt

  // ---- Routines ----
  void LoadGamePrefs();
  void SaveGamePrefs();
  void SaveGamePlayState();
  void LoadLevelHighScore();
  void SaveLevelHighScore();
  void LoadUnlockedLevels();
  void SaveUnlockedLevels();
  void LoadIapPrices();
  void SaveIapPrices();
  void LoadFlurryFirstTimeEvents();
  void SaveFlurryFirstTimeEvents();
  void LoadRespawnFromDeathPrefs();
  void SaveRespawnFromDeathPrefs();
  void SaveBestScoreFromApp42(int levelIndex, std::string_view score);
  std::string getBestScoreFromApp42(int levelIndex);

  int32_t getSecureInt(std::string_view key, std::string_view companionKey, int32_t defaultValue);
  void setSecureInt(std::string_view key, std::string_view companionKey, int32_t value);

  int32_t Shuffle(int32_t value) const;
  int32_t Unshuffle(int32_t value) const;

  const AESEncryption& aesEncryption() const { return aes_; }
  platform::PreferenceStore& prefs() const { return prefs_; }
  platform::Logger& logger() const { return logger_; }

private:
  bool ReadBool(std::string_view key, bool fallback) const;
  void WriteBool(std::string_view key, bool value);
  int32_t ReadScrambled(std::string_view key) const;
  void WriteScrambled(std::string_view key, int32_t value);

  platform::PreferenceStore& prefs_;
  platform::Logger& logger_;
  AESEncryption aes_;
  uint32_t scrambleMask_;

  // A secure int's companion text as last read and what it unseals to: the
  // battle reads the best score every fixed step, and an unchanged text
  // needs no unsealing (the store is still read each time).
  struct RememberedSeal {
    std::string companionKey;
    std::string sealed;
    int32_t value = 0;
  };
  int32_t UnsealCompanion(std::string_view companionKey, std::string sealed);
  int32_t ReadSecureInt(std::string_view key, std::string_view companionKey, int32_t defaultValue);
  std::vector<RememberedSeal> remembered_;

  // A secure int's last answer and the store's revision after it. A read
  // leaves the store as a repeat of it finds it (it creates a missing
  // companion at most once), so under the same revision the repeat gives
  // the same answer and is skipped.
  struct RememberedRead {
    std::string key;
    std::string companionKey;
    int32_t defaultValue = 0;
    uint64_t revision = 0;
    int32_t value = 0;
  };
  std::vector<RememberedRead> reads_;
};

}  // namespace ir::game
