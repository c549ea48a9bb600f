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
// key "<key>_E" that must agree); sealed bool / int / long / text.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/state/aes_encryption.h"
#include "game/state/player_state.h"
#include "game/state/state_id.h"
#include "platform/build_settings.h"
#include "platform/log.h"
#include "platform/preference_store.h"

namespace ir::game {

// Written in log lines where the value of a sealed key (a best score, the
// run's score) would stand: sealed values never reach the log.
inline constexpr std::string_view kSealedInLog = "(sealed)";

class Global {
public:
  static constexpr int kFtueEventCount = 29;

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

  // ---- Stored values: getter and set_ setter per key ----
  // int
  int32_t deathCounter() const { return prefs_.GetInt("deathCounter", 0); }
  void set_deathCounter(int32_t v) { prefs_.SetInt("deathCounter", v); }
  int32_t beatHighScoreCounter() const { return prefs_.GetInt("beatHighScoreCounter", 0); }
  void set_beatHighScoreCounter(int32_t v) { prefs_.SetInt("beatHighScoreCounter", v); }
  int32_t deflectCounter() const { return prefs_.GetInt("deflectCounter", 0); }
  void set_deflectCounter(int32_t v) { prefs_.SetInt("deflectCounter", v); }
  int32_t bombDeflectCounter() const { return prefs_.GetInt("bombDeflectCounter", 0); }
  void set_bombDeflectCounter(int32_t v) { prefs_.SetInt("bombDeflectCounter", v); }
  int32_t fireballDeflectCounter() const { return prefs_.GetInt("fireballDeflectCounter", 0); }
  void set_fireballDeflectCounter(int32_t v) { prefs_.SetInt("fireballDeflectCounter", v); }
  int32_t jumpOverCounter() const { return prefs_.GetInt("jumpOverCounter", 0); }
  void set_jumpOverCounter(int32_t v) { prefs_.SetInt("jumpOverCounter", v); }
  int32_t waveCounter() const { return prefs_.GetInt("waveCounter", 0); }
  void set_waveCounter(int32_t v) { prefs_.SetInt("waveCounter", v); }
  int32_t totalScoreCounter() const { return prefs_.GetInt("totalScoreCounter", 0); }
  void set_totalScoreCounter(int32_t v) { prefs_.SetInt("totalScoreCounter", v); }
  int32_t adWatchCount() const { return prefs_.GetInt("adWatchCount", 0); }
  void set_adWatchCount(int32_t v) { prefs_.SetInt("adWatchCount", v); }
  int32_t fbFriendInviteCount() const { return prefs_.GetInt("fbFriendInviteCount", 0); }
  void set_fbFriendInviteCount(int32_t v) { prefs_.SetInt("fbFriendInviteCount", v); }
  int32_t lifetimeRewardedAdWatchStarted() const { return prefs_.GetInt("lifetimeRewardedAdWatchStarted", 0); }
  void set_lifetimeRewardedAdWatchStarted(int32_t v) { prefs_.SetInt("lifetimeRewardedAdWatchStarted", v); }
  int32_t lifetimeRewardedAdWatchCompleted() const { return prefs_.GetInt("lifetimeRewardedAdWatchCompleted", 0); }
  void set_lifetimeRewardedAdWatchCompleted(int32_t v) { prefs_.SetInt("lifetimeRewardedAdWatchCompleted", v); }

  // bool (1 / 0)
  bool isTutorial() const { return ReadBool("isTutorial", true); }
  void set_isTutorial(bool v) { WriteBool("isTutorial", v); }
  bool isTutorialForBomb() const { return ReadBool("isTutorialForBomb", true); }
  void set_isTutorialForBomb(bool v) { WriteBool("isTutorialForBomb", v); }
  bool isTutorialForDragon() const { return ReadBool("isTutorialForDragon", true); }
  void set_isTutorialForDragon(bool v) { WriteBool("isTutorialForDragon", v); }
  bool isDeathInDragonBurp() const { return ReadBool("isDeathInDragonBurp", false); }
  void set_isDeathInDragonBurp(bool v) { WriteBool("isDeathInDragonBurp", v); }
  bool sound() const { return ReadBool("sound", true); }
  void set_sound(bool v) { WriteBool("sound", v); }
  bool isEnergyEnabled() const { return ReadBool("isEnergyEnabled", false); }
  void set_isEnergyEnabled(bool v) { WriteBool("isEnergyEnabled", v); }

  // float
  float SessionDurationForFlurry() const { return prefs_.GetFloat("SessionDurationForFlurry", 0.0f); }
  void set_SessionDurationForFlurry(float v) { prefs_.SetFloat("SessionDurationForFlurry", v); }

  // text
  std::string fbname() const { return prefs_.GetString("fbname", ""); }
  void set_fbname(std::string_view v) { prefs_.SetString("fbname", v); }
  std::string fbUserId() const { return prefs_.GetString("fbUserId", ""); }
  void set_fbUserId(std::string_view v) { prefs_.SetString("fbUserId", v); }
  std::string fbPicUrl() const { return prefs_.GetString("fbPicUrl", ""); }
  void set_fbPicUrl(std::string_view v) { prefs_.SetString("fbPicUrl", v); }

  // scrambled int
  int32_t SessionCount() const { return ReadScrambled("SessionCount"); }
  void set_SessionCount(int32_t v) { WriteScrambled("SessionCount", v); }
  int32_t SessionDuration() const { return ReadScrambled("SessionDuration"); }
  void set_SessionDuration(int32_t v) { WriteScrambled("SessionDuration", v); }
  int32_t GameDurationForRatingPitch() const { return ReadScrambled("GameDurationForRatingPitch"); }
  void set_GameDurationForRatingPitch(int32_t v) { WriteScrambled("GameDurationForRatingPitch", v); }
  int32_t deathCounterForInterstitialSlot() const { return ReadScrambled("deathCounterForInterstitialSlot"); }
  void set_deathCounterForInterstitialSlot(int32_t v) { WriteScrambled("deathCounterForInterstitialSlot", v); }

  // secure int (the read may create the companion key, so it is not const)
  int32_t KESTRELST() { return getSecureInt("KESTRELST", "KESTRELST_E", 0); }
  void set_KESTRELST(int32_t v) { setSecureInt("KESTRELST", "KESTRELST_E", v); }
  int32_t SFEARA42() { return getSecureInt("SFEARA42", "SFEARA42_E", 0); }
  void set_SFEARA42(int32_t v) { setSecureInt("SFEARA42", "SFEARA42_E", v); }
  int32_t CBOOMA42() { return getSecureInt("CBOOMA42", "CBOOMA42_E", 0); }
  void set_CBOOMA42(int32_t v) { setSecureInt("CBOOMA42", "CBOOMA42_E", v); }
  int32_t DBRUPA42() { return getSecureInt("DBRUPA42", "DBRUPA42_E", 0); }
  void set_DBRUPA42(int32_t v) { setSecureInt("DBRUPA42", "DBRUPA42_E", v); }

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
};

}  // namespace ir::game
