/*
 * Exercises Global over the fixture's preference store, checking both what its accessors return
 * and the form in which values are stored. Secure integers are kept as a scrambled number plus a
 * sealed companion, and a read gives the number only while the two agree. Other tests write stored
 * keys directly to imitate edits, older data or a restore, then read through Global. Round trips
 * build a second Global over the same store, so that values must come from the store and not from
 * memory.
 */
#include "game/state/global.h"

#include <gtest/gtest.h>

#include "platform/random_source.h"
#include "state_fixture.h"

namespace ir::game {
namespace {

using testing::StateFixture;

// Each load routine runs on an empty store and must leave the start values in place.
TEST(GlobalFreshInstall, StartValuesAndDefaults) {
  StateFixture f;
  Global& g = f.global;
  g.LoadGamePrefs();
  g.LoadUnlockedLevels();
  g.LoadIapPrices();
  g.LoadFlurryFirstTimeEvents();

  EXPECT_EQ(g.levelHighestScore, (std::array<int64_t, 3>{0, 0, 0}));
  EXPECT_EQ(g.levelsUnlocked, (std::array<bool, 2>{false, false}));
  EXPECT_TRUE(g.isTutorial());
  EXPECT_TRUE(g.isTutorialForBomb());
  EXPECT_TRUE(g.isTutorialForDragon());
  EXPECT_TRUE(g.sound());
  EXPECT_FALSE(g.isEnergyEnabled());
  EXPECT_EQ(g.SessionCount(), 0);
  EXPECT_EQ(g.SessionDuration(), 0);
  EXPECT_FALSE(g.isAdFree);
  EXPECT_FALSE(g.isGamePlayState);
  EXPECT_EQ(g.currentScore, 0);
  EXPECT_EQ(g.energyPackValue[1][1], "$ 2.99");
  EXPECT_FALSE(g.notifyDay.has_value());
  EXPECT_EQ(g.minFPS, 100);
  EXPECT_EQ(g.interstitialShowOnAttemptNumber, 3);
  EXPECT_EQ(g.flurryID, "ABCDEFGHIJKLMNOPQRS1");
  EXPECT_EQ(g.leaderBoardIds[2], "LB_DRAGON");
  EXPECT_EQ(g.getBestScoreFromApp42(1), "0");
  // Index 7 has no score behind it and still gives "0", just like an index with nothing saved yet.
  EXPECT_EQ(g.getBestScoreFromApp42(7), "0");

  // The first read of the secure best score creates its companion key.
  EXPECT_FALSE(f.prefs.HasKey("KESTRELST_E"));
  // This read also writes, so the check that the companion is absent has to come before it.
  EXPECT_EQ(g.KESTRELST(), 0);
  ASSERT_TRUE(f.prefs.HasKey("KESTRELST_E"));
  EXPECT_EQ(g.aesEncryption().Decrypt(f.prefs.GetString("KESTRELST_E")), "0");
}

TEST(GlobalSecureInt, TamperAndCompanionRecreation) {
  StateFixture f;
  Global& g = f.global;
  g.set_KESTRELST(57);
  EXPECT_EQ(f.prefs.GetInt("KESTRELST"), g.Shuffle(57));
  EXPECT_EQ(g.KESTRELST(), 57);

  // Edited by hand to the scrambled 58: the companion disagrees, so 0.
  f.prefs.SetInt("KESTRELST", g.Shuffle(58));
  EXPECT_EQ(g.KESTRELST(), 0);
  EXPECT_EQ(g.KESTRELST(), 0);  // not repaired

  // Only the companion deleted: it is re-created from the scrambled value.
  g.set_KESTRELST(57);
  f.prefs.DeleteKey("KESTRELST_E");
  EXPECT_EQ(g.KESTRELST(), 57);
  EXPECT_EQ(g.aesEncryption().DecryptInt(f.prefs.GetString("KESTRELST_E")), 57);

  // A damaged companion reads 0 as well.
  f.prefs.SetString("KESTRELST_E", "garbage");
  EXPECT_EQ(g.KESTRELST(), 0);

  // Both keys written behind Global's back (a restore, another copy): the
  // next read follows them, whatever was read before.
  f.prefs.SetInt("KESTRELST", g.Shuffle(90));
  f.prefs.SetString("KESTRELST_E", g.aesEncryption().EncryptInt(90));
  EXPECT_EQ(g.KESTRELST(), 90);
  f.prefs.SetString("KESTRELST_E", g.aesEncryption().EncryptInt(91));
  EXPECT_EQ(g.KESTRELST(), 0);
  f.prefs.SetString("KESTRELST_E", "");
  EXPECT_EQ(g.KESTRELST(), 0);
  // The default "x" would come back if the key were missing, so getting "" shows that the key
  // exists and is empty.
  EXPECT_EQ(f.prefs.GetString("KESTRELST_E", "x"), "");  // an empty companion is not re-created
}

TEST(GlobalStoredForms, BoolsAndScrambledInts) {
  StateFixture f;
  Global& g = f.global;
  f.prefs.SetInt("sound", 2);  // anything but 1 reads false
  EXPECT_FALSE(g.sound());
  g.set_sound(true);
  EXPECT_EQ(f.prefs.GetInt("sound"), 1);

  g.set_SessionCount(12);
  // The count is stored scrambled, so the raw integer must differ from 12 while the accessor still
  // gives 12.
  EXPECT_NE(f.prefs.GetInt("SessionCount"), 12);
  EXPECT_EQ(g.SessionCount(), 12);
  for (int32_t stored : {0, -5}) {
    f.prefs.SetInt("SessionCount", stored);
    EXPECT_EQ(g.SessionCount(), 0) << stored;
  }
}

TEST(GlobalShuffle, RoundTripOverSampleAndBoundaries) {
  StateFixture f;
  const Global& g = f.global;
  // 65535 and 65536 lie on either side of the border between the two 16-bit halves, which the
  // scrambling treats differently.
  for (int32_t v : {0, 1, -1, 2, 65535, 65536, INT32_MAX, INT32_MIN, INT32_MAX - 1, INT32_MIN + 1}) {
    EXPECT_EQ(g.Unshuffle(g.Shuffle(v)), v) << v;
  }
  // The fixed seed makes a failing value come up again on the next run.
  platform::RandomSource random(20240607);
  for (int i = 0; i < 200000; ++i) {
    auto v = static_cast<int32_t>(static_cast<uint32_t>(random.NextU64()));
    ASSERT_EQ(g.Unshuffle(g.Shuffle(v)), v) << v;
  }
  // The permutation itself, with the mask taken off.
  const auto mask = static_cast<int32_t>(f.settings.scrambleMask);
  // The mask is applied by XOR after the bits are moved, so a second XOR leaves just the moved
  // bits. Bits of the low half land on even places and bits of the high half on odd ones.
  EXPECT_EQ(g.Shuffle(1) ^ mask, 1);                  // low bit 0 -> bit 0
  EXPECT_EQ(g.Shuffle(2) ^ mask, 4);                  // low bit 1 -> bit 2
  EXPECT_EQ(g.Shuffle(1 << 16) ^ mask, 2);            // high bit 0 -> bit 1
  EXPECT_EQ(g.Shuffle(INT32_MIN) ^ mask, INT32_MIN);  // high bit 15 -> bit 31
  // These values have no bits in the high half, so nothing moves into the sign bit. The mask must
  // leave the sign bit clear too, or this fails.
  for (int32_t v = 0; v <= 65535; ++v) ASSERT_GE(g.Shuffle(v), 0) << v;
}

// An old key is read once, its value is saved under the new key, and the old key is deleted.
TEST(GlobalHighScores, MigrationRunsOnceAndSavesSealed) {
  StateFixture f;
  Global& g = f.global;
  f.prefs.SetString("SFEAR_E", g.aesEncryption().EncryptLong(321));
  g.LoadLevelHighScore();
  EXPECT_EQ(g.levelHighestScore[0], 321);
  EXPECT_FALSE(f.prefs.HasKey("SFEAR_E"));
  EXPECT_EQ(g.aesEncryption().DecryptLong(f.prefs.GetString("highestScore0")), 321);
  // The log lines say "(sealed)" where the score would stand, so 321 is not given away there.
  EXPECT_TRUE(f.log->Contains("Data Load: Spear Fear High-score: (sealed) loaded from previous version"));
  EXPECT_TRUE(f.log->Contains("RAM: High-score updated to Player pref: (sealed)."));

  // A second launch has nothing to migrate.
  StateFixture again;
  // Only the new key is copied. Both fixtures use the same settings, so the second can unseal what
  // the first sealed.
  again.prefs.SetString("highestScore0", f.prefs.GetString("highestScore0"));
  again.global.LoadLevelHighScore();
  EXPECT_EQ(again.global.levelHighestScore[0], 321);
  // An empty log shows that neither the migration nor a new save ran.
  EXPECT_TRUE(again.log->Lines().empty());
}

TEST(GlobalGamePrefs, SaveAndLoadRoundTripThroughTheStore) {
  StateFixture f;
  Global& g = f.global;
  f.prefs.SetInt("highestScore", 5);  // key of an earlier release
  g.isAdFree = true;
  g.isPurchasedLevel3 = true;
  g.currentScore = 44;
  g.isGamePlayState = true;
  g.levelHighestScore = {10, 20, 30};
  g.Respawn_From_Death_Anim_ID = 2;
  g.levelsUnlocked = {true, false};
  g.SaveGamePrefs();
  // Unlocked levels are not part of the general save and need their own call, as they do when
  // loading.
  g.SaveUnlockedLevels();
  EXPECT_FALSE(f.prefs.HasKey("highestScore"));
  EXPECT_NE(f.prefs.GetString("isAdFree"), "True");

  Global fresh(f.prefs, f.settings, f.logger);
  fresh.LoadGamePrefs();
  fresh.LoadUnlockedLevels();
  EXPECT_TRUE(fresh.isAdFree);
  // This flag was never set, so it shows that the purchase flags are not mixed up in storage.
  EXPECT_FALSE(fresh.isPurchasedLevel2);
  EXPECT_TRUE(fresh.isPurchasedLevel3);
  EXPECT_EQ(fresh.currentScore, 44);
  EXPECT_TRUE(fresh.isGamePlayState);
  EXPECT_EQ(fresh.levelHighestScore, (std::array<int64_t, 3>{10, 20, 30}));
  EXPECT_EQ(fresh.Respawn_From_Death_Anim_ID, 2);
  EXPECT_EQ(fresh.levelsUnlocked, (std::array<bool, 2>{true, false}));
}

TEST(GlobalRoutines, IapPricesFunnelFlagsAndApp42Scores) {
  StateFixture f;
  Global& g = f.global;
  // A stored price replaces only the pack with the same index, and the others keep their start
  // price.
  f.prefs.SetString("energyPackValue0", "$ 1.49");
  f.prefs.SetString("localizedPriceValue2", "EUR 3,99");
  g.LoadIapPrices();
  EXPECT_EQ(g.energyPackValue[0][1], "$ 1.49");
  EXPECT_EQ(g.energyPackValue[1][1], "$ 2.99");  // nothing stored for the second pack
  EXPECT_EQ(g.localizedPriceValue[2], "EUR 3,99");
  EXPECT_EQ(g.localizedPriceValue[0], "");

  g.ftueEventCalled[0] = true;
  g.ftueEventCalled[28] = true;
  g.SaveFlurryFirstTimeEvents();
  Global fresh(f.prefs, f.settings, f.logger);
  fresh.LoadFlurryFirstTimeEvents();
  EXPECT_TRUE(fresh.ftueEventCalled[0]);
  EXPECT_FALSE(fresh.ftueEventCalled[1]);
  EXPECT_TRUE(fresh.ftueEventCalled[28]);

  // For index 1 the text is turned into a number and kept in a secure integer, then given back as
  // text.
  g.SaveBestScoreFromApp42(1, "123");
  EXPECT_EQ(g.CBOOMA42(), 123);
  EXPECT_EQ(g.getBestScoreFromApp42(1), "123");
  EXPECT_TRUE(f.log->Contains("Save Score to App42 for Level: 1 Score: (sealed)"));
  EXPECT_TRUE(f.log->Contains("Load Score from App42 for Level: 1 Score: (sealed)"));
  g.SaveBestScoreFromApp42(4, "77");  // no secure int for this index: the text itself
  EXPECT_EQ(g.getBestScoreFromApp42(4), "77");
  g.SaveBestScoreFromApp42(0, "oops");  // not a number: the secure int stays
  EXPECT_EQ(g.SFEARA42(), 0);
}

}  // namespace
}  // namespace ir::game
