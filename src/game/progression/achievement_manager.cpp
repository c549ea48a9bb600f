/*
 * Keeps the achievement flags in memory and in the preference store, one key per achievement, and
 * passes newly earned ones to the games service and analytics. The threshold overload of
 * CheckAchievement leads to the plain one, which records through AchievementDone and
 * SaveAchievements before it reports. LoadAchievements fills the flags from the store and folds in
 * an older packed block when it finds one.
 */
#include "game/progression/achievement_manager.h"

#include "platform/crypto.h"

namespace ir::game {

namespace {
constexpr uint8_t kBoolArrayKind = 2;
// One kind byte, then four count bytes; the packed flags start at byte 5.
constexpr std::size_t kHeaderBytes = 5;
}  // namespace

AchievementManager::AchievementManager(Global& global, const AchievementTables& tables, Analytics& analytics,
                                       IGamesService* gamesService,
                                       std::array<std::string, MAX_ACHIEVEMENTS_UPDATED> ids)
    : achievementIds(std::move(ids)),
      global_(global),
      tables_(tables),
      analytics_(analytics),
      gamesService_(gamesService) {
  // Needs global_ to be set, so it runs in the body. Construction can write to the store: an older
  // block is moved and deleted here.
  LoadAchievements();
  achievementText.clear();
}

int32_t AchievementManager::Threshold(Achievements a) const {
  const std::size_t i = Index(a);
  // An index past the table gives 0 instead of reading beyond its end.
  return i < tables_.achievementUnlockValue.size() ? tables_.achievementUnlockValue[i] : 0;
}

std::string AchievementManager::EncodeLegacyBlock(const std::vector<bool>& flags) {
  // Rounds up to whole bytes: 19 flags take 3, making a block of 8.
  platform::Bytes block(kHeaderBytes + (flags.size() + 7) / 8, 0);
  block[0] = kBoolArrayKind;
  const auto count = static_cast<uint32_t>(flags.size());
  for (int b = 0; b < 4; ++b) block[1 + static_cast<std::size_t>(b)] = static_cast<uint8_t>(count >> (8 * b));
  // Flag 10, for example, lands in byte 6, bit 2.
  for (std::size_t i = 0; i < flags.size(); ++i)
    if (flags[i]) block[kHeaderBytes + i / 8] |= static_cast<uint8_t>(1u << (i % 8));
  return platform::Base64Encode(block);
}

std::vector<bool> AchievementManager::DecodeLegacyBlock(std::string_view text, std::string& error) {
  const std::optional<platform::Bytes> block = platform::Base64Decode(text);
  if (!block) {
    error = "not Base64";
    return {};
  }
  if (block->size() < kHeaderBytes + 1) {
    error = "block of " + std::to_string(block->size()) + " bytes is shorter than 6";
    return {};
  }
  if ((*block)[0] != kBoolArrayKind) {
    error = "kind byte " + std::to_string((*block)[0]) + " is not 2";
    return {};
  }
  uint32_t count = 0;
  // Widened before the shift, because a byte of 128 or more shifted by 24 would overflow a signed
  // int.
  for (int b = 0; b < 4; ++b) count |= static_cast<uint32_t>((*block)[1 + static_cast<std::size_t>(b)]) << (8 * b);
  const std::size_t available = (block->size() - kHeaderBytes) * 8;
  // Checked before the count sizes the vector or drives the reads: 3 flag bytes hold 24 flags, so
  // 19 passes and 25 is refused.
  if (count > available) {
    error = "count " + std::to_string(count) + " needs more than the " + std::to_string(available) + " flags present";
    return {};
  }
  std::vector<bool> flags(count);
  for (std::size_t i = 0; i < count; ++i) flags[i] = (((*block)[kHeaderBytes + i / 8] >> (i % 8)) & 1) != 0;
  return flags;
}

void AchievementManager::LoadAchievements() {
  platform::PreferenceStore& prefs = global_.prefs();
  const bool hasOldBlock = prefs.HasKey(ACHIEVEMENT_STORAGE_KEY);
  if (hasOldBlock) {
    std::string error;
    achievementCompleted = DecodeLegacyBlock(prefs.GetString(ACHIEVEMENT_STORAGE_KEY, ""), error);
    if (!error.empty())
      global_.logger().Warning("AchievementManager: stored \"Achivements\" is unreadable (" + error +
                               "); no old achievement flags are taken from it");
  }
  // A missing key reads as 0, so it counts as not recorded.
  for (int i = 0; i < MAX_ACHIEVEMENTS_UPDATED; ++i)
    achievementCompletedUpdated[static_cast<std::size_t>(i)] = prefs.GetInt(CompletedKey(i), 0) == 1;
  if (hasOldBlock) {
    // A recorded achievement is never un-recorded: an old flag only adds.
    for (std::size_t i = 0; i < achievementCompleted.size() && i < achievementCompletedUpdated.size(); ++i)
      if (achievementCompleted[i]) achievementCompletedUpdated[i] = true;
    // Deleted before saving, since SaveAchievements writes the block again while its key exists.
    // An unreadable block is removed too, so its warning does not return on each load.
    prefs.DeleteKey(ACHIEVEMENT_STORAGE_KEY);
    SaveAchievements();
  }
}

void AchievementManager::SaveAchievements() {
  platform::PreferenceStore& prefs = global_.prefs();
  for (int i = 0; i < MAX_ACHIEVEMENTS_UPDATED; ++i)
    prefs.SetInt(CompletedKey(i), achievementCompletedUpdated[static_cast<std::size_t>(i)] ? 1 : 0);
  if (prefs.HasKey(ACHIEVEMENT_STORAGE_KEY))
    prefs.SetString(ACHIEVEMENT_STORAGE_KEY, EncodeLegacyBlock(achievementCompleted));
  prefs.Flush();
}

// The achievement must be in range; CheckAchievement tests that before it calls this.
void AchievementManager::AchievementDone(Achievements achievement) {
  achievementCompletedUpdated[Index(achievement)] = true;
  SaveAchievements();
}

void AchievementManager::CheckAchievement(Achievements achievement) {
  const std::size_t i = Index(achievement);
  if (i >= achievementCompletedUpdated.size() || achievementCompletedUpdated[i]) return;
  const std::string& id = achievementIds[i];
  global_.achievementId = id;
  // Saved before the reports go out, so an achievement earned without a games service can still be
  // reported later by CheckAllAchievements.
  AchievementDone(achievement);
  achievementText = id;
  if (gamesService_ != nullptr) gamesService_->ReportAchievement(id);

  ParamSlots& p = analytics_.params;
  p.param8.parameterPassed = "achievement_id";
  analytics_.flurry.SendEvent(EventName::Progression_Achievement_Unlocked, p.param5.TopScore(), p.param6.UnlockedTill(),
                              p.param7.LocationNumber(), std::string(AchievementAnalyticsId(static_cast<int>(i))));
}

void AchievementManager::CheckAchievement(Achievements achievement, int64_t counter) {
  // At or above, not equal, so a counter that jumps past the threshold still counts; later calls
  // end at the recorded flag.
  if (counter >= Threshold(achievement)) CheckAchievement(achievement);
}

void AchievementManager::CheckAllAchievements() {
  // Replaces the flags in memory with the stored ones, even when there is no service to report to.
  // AchievementDone saves at once, so what it recorded is kept.
  LoadAchievements();
  if (gamesService_ == nullptr) return;
  for (std::size_t i = 0; i < achievementCompletedUpdated.size(); ++i)
    if (achievementCompletedUpdated[i]) gamesService_->ReportAchievement(achievementIds[i]);
}

void AchievementManager::beatHighScoreAchievement() {
  // The raised count is the one tested: with a threshold of 10, a stored 9 becomes 10 and passes
  // in this same call.
  global_.set_beatHighScoreCounter(global_.beatHighScoreCounter() + 1);
  CheckAchievement(Achievements::Beat_your_high_score_10_times, global_.beatHighScoreCounter());
}

}  // namespace ir::game
