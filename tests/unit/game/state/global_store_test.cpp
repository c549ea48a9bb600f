// The game state over the real store: keys that must agree are written
// together, so a kill between two writes cannot break a pair.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "game/state/global.h"
#include "platform/sqlite_preference_store.h"
#include "platform/wall_clock.h"
#include "state_fixture.h"
#include "unit/platform/temp_folder.h"

namespace ir::game {
namespace {

// Kills the process just before the second statement of the next write.
void KillInsideNextWrite(platform::SqlitePreferenceStore& store) {
  // The first statement number seen becomes the base, so counting need not start at a fixed value:
  // if it is 12, the kill comes at 13. SIGKILL cannot be caught, so no destructor or rollback
  // runs.
  store.SetWriteGate([first = 0](int n, std::string_view) mutable {
    if (first == 0) first = n;
    if (n == first + 1) ::raise(SIGKILL);
    return true;
  });
}

// Round 0 interrupts the secure best score, round 1 the list of level scores.
TEST(GlobalOverSqliteStore, KillBetweenBestScoreAndItsSealedCopyKeepsTheOldScore) {
  platform::testing::TempFolder tmp;
  const platform::BuildSettings settings = testing::TestSettings();
  {
    // This scope closes the store before the fork, because an SQLite connection must not be
    // carried into a child process.
    platform::Logger log;
    platform::FakeWallClock clock;
    auto opened = platform::OpenSqlitePreferenceStore(tmp.Path(), log, clock);
    ASSERT_TRUE(opened.store) << opened.error;
    Global g(*opened.store, settings, log);
    g.set_KESTRELST(40);
    g.levelHighestScore = {40, 0, 0};
    g.SaveLevelHighScore();
  }
  for (int round = 0; round < 2; ++round) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      platform::Logger log;
      platform::FakeWallClock clock;
      auto opened = platform::OpenSqlitePreferenceStore(tmp.Path(), log, clock);
      // Leaves without running the test framework's exit handlers in the child. A status of 2
      // means that the store did not open.
      if (!opened.store) ::_exit(2);
      Global g(*opened.store, settings, log);
      KillInsideNextWrite(*opened.store);
      if (round == 0) {
        g.set_KESTRELST(57);
      } else {
        g.levelHighestScore = {57, 57, 57};
        g.SaveLevelHighScore();
      }
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A child that was never killed exits with 0 and fails here, so a write of a single statement
    // cannot pass unnoticed.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round << " status " << status;

    platform::Logger log;
    platform::FakeWallClock clock;
    auto opened = platform::OpenSqlitePreferenceStore(tmp.Path(), log, clock);
    ASSERT_TRUE(opened.store) << opened.error;
    Global g(*opened.store, settings, log);
    g.LoadLevelHighScore();
    // A pair that disagrees reads as 0, so 40 shows that both halves are still the old ones.
    EXPECT_EQ(g.KESTRELST(), 40) << "round " << round;
    EXPECT_EQ(g.levelHighestScore, (std::array<int64_t, 3>{40, 0, 0})) << "round " << round;
  }
}

}  // namespace
}  // namespace ir::game
