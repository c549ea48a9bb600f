// The local games service: its settings file (every member, and errors that
// name the file and the member), the account kept in its own file across
// instances (a reinstall of the game), a damaged account file moved aside,
// and the player-centred loads in each of their forms.
#include "platform/services/games_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/file_write_queue.h"
#include "unit/platform/temp_folder.h"

namespace ir::platform {
namespace {

using testing::TempFolder;

TEST(LocalGamesServiceSettings, ReadsEveryMemberAndNamesTheFaultyOne) {
  // Every value here is meant to be told apart from its neighbours: the three durations are 4, 2.5
  // and 0, so a reader that mixed up two members would fail. Zero is also the lower bound of the
  // accepted range.
  const LocalGamesServiceSettingsResult all = ParseLocalGamesServiceSettings(
      R"({"signIn": "cancelled", "signInSeconds": 4, "load": "noOwnEntry", "loadSeconds": 2.5,
          "reportSeconds": 0, "freshAccount": true})",
      "gs.json");
  ASSERT_TRUE(all.settings) << all.error;
  EXPECT_EQ(all.settings->signIn, GamesSignInOutcome::Cancelled);
  EXPECT_EQ(all.settings->load, GamesLoadOutcome::NoOwnEntry);
  EXPECT_FLOAT_EQ(all.settings->signInSeconds, 4.0f);
  EXPECT_FLOAT_EQ(all.settings->loadSeconds, 2.5f);
  EXPECT_FLOAT_EQ(all.settings->reportSeconds, 0.0f);
  EXPECT_TRUE(all.settings->freshAccount);

  // Each pair is a document and a piece of the message it must give. The cases cover an unknown
  // word, a wrong type, a number below the range, a member name that differs only in case, and a
  // document that is not an object.
  const std::pair<const char*, const char*> bad[] = {
      {R"({"signIn": "maybe"})", "gs.json: \"signIn\" must be one of \"ok\", \"failed\", \"cancelled\""},
      {R"({"load": 3})", "gs.json: \"load\" must be one of"},
      {R"({"loadSeconds": -1})", "gs.json: \"loadSeconds\" must be a number of seconds from 0 to 3600"},
      {R"({"signInSeconds": "slow"})", "gs.json: \"signInSeconds\" must be"},
      {R"({"freshAccount": 1})", "gs.json: \"freshAccount\" must be true or false"},
      {R"({"signin": "ok"})", "gs.json: unknown member \"signin\""},
      {"[1]", "gs.json"},
  };
  for (const auto& [text, error] : bad) {
    const LocalGamesServiceSettingsResult r = ParseLocalGamesServiceSettings(text, "gs.json");
    EXPECT_FALSE(r.settings) << text;
    // A substring search lets the table give only the start of the longer messages.
    EXPECT_NE(r.error.find(error), std::string::npos) << text << " -> " << r.error;
  }
  const LocalGamesServiceSettingsResult missing = LoadLocalGamesServiceSettings("/nonexistent/gs.json");
  EXPECT_EQ(missing.error, "/nonexistent/gs.json: cannot be opened");
}

// Gives each test its own folder, clock and settings. Services are locals of the test body, so
// they are destroyed before these members. Every service a test makes uses the same account file,
// which is how one instance hands its account to the next. Tests change the settings before
// calling Make.
struct GamesServiceTest : ::testing::Test {
  TempFolder folder;
  ManualScheduler scheduler;
  LocalGamesServiceSettings settings;
  std::filesystem::path File() const { return folder.Path() / "games_service.json"; }
  // With no queue given, the service receives a null pointer for it.
  std::unique_ptr<LocalGamesService> Make(FileWriteQueue* writes = nullptr) {
    return std::make_unique<LocalGamesService>(scheduler, std::vector<std::string>{"LB_A", "LB_B"}, settings, File(),
                                               writes);
  }
  // The outcome arrives through the manual scheduler, so the player is signed in only once the
  // clock has been advanced. The empty callback shows that a caller need not listen.
  static void SignIn(LocalGamesService& s, ManualScheduler& clock) {
    s.Activate();
    s.Authenticate({});
    clock.Advance(5);
  }
};

TEST_F(GamesServiceTest, TheAccountOutlivesTheGameInItsOwnFile) {
  auto first = Make();
  bool posted = false;
  first->ReportScore(10, "LB_A", [&](bool ok) { posted = ok; });
  scheduler.Advance(5);
  EXPECT_FALSE(posted);  // signed out: refused
  SignIn(*first, scheduler);
  // The best score is 120: the later 80 must not replace it, and the next instance must read 120
  // back.
  first->ReportScore(120, "LB_A", [&](bool ok) { posted = ok; });
  first->ReportScore(80, "LB_A", {});  // lower: the best stays
  first->ReportProgress("ACH_1", 100.0, {});
  first->ReportProgress("ACH_2", 50.0, {});  // partial: not unlocked
  scheduler.Advance(5);
  EXPECT_TRUE(posted);
  first.reset();

  // The first instance is destroyed before this one is made, so what it knows can only have come
  // from the file.
  auto second = Make();
  EXPECT_TRUE(second->LoadError().empty());
  EXPECT_FALSE(second->IsAuthenticated());  // every launch signs in again
  ASSERT_TRUE(second->PlayerEntry("LB_A"));
  EXPECT_EQ(second->PlayerEntry("LB_A")->value, 120);
  EXPECT_EQ(second->UnlockedAchievements(), (std::set<std::string>{"ACH_1"}));
  EXPECT_FALSE(second->PlayerEntry("LB_B"));

  // The file still holds the 120 from above, yet an instance made with this setting must start
  // without it.
  settings.freshAccount = true;
  EXPECT_FALSE(Make()->PlayerEntry("LB_A"));
}

TEST_F(GamesServiceTest, AnAccountSavedOffTheThreadIsWhatTheNextInstanceOfTheRunReads) {
  // A slow disk: the save is still on its way when the next instance starts.
  FileWriteQueue writes([](const std::filesystem::path& path, std::string_view bytes) {
    // The delay runs inside the queue's writer, which keeps the save unfinished while the test
    // goes on to make the second instance.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    return WriteFileAtomically(path, bytes);
  });
  // The queue is declared before both services and so outlives them; each holds a pointer to it.
  auto first = Make(&writes);
  SignIn(*first, scheduler);
  first->ReportScore(120, "LB_A", {});
  scheduler.Advance(5);
  first.reset();
  // No Wait is called on the queue here, so the service itself has to get the bytes still under
  // way. Reading the disk straight away would find no 120.
  auto second = Make(&writes);
  ASSERT_TRUE(second->PlayerEntry("LB_A"));
  EXPECT_EQ(second->PlayerEntry("LB_A")->value, 120);
  EXPECT_TRUE(writes.TakeFailures().empty());
}

TEST_F(GamesServiceTest, ADamagedAccountFileIsMovedAsideAndANewAccountStarts) {
  {
    // The inner scope closes the stream, so the bytes are in the file before the service reads it.
    std::ofstream out(File());
    // This is valid JSON with text where a whole number belongs, so the fault is found by checking
    // the members and the message can give the full path to the value.
    out << R"({"leaderboards": {"LB_A": {"player-local": "lots"}}})";
  }
  auto service = Make();
  EXPECT_NE(service->LoadError().find("leaderboards.LB_A.player-local must be a whole number"), std::string::npos)
      << service->LoadError();
  // The damaged file is renamed and not deleted, so its content can still be looked at.
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "games_service.json.bad"));
  EXPECT_FALSE(service->PlayerEntry("LB_A"));
  EXPECT_EQ(service->Top("LB_A", 3).size(), 3u);  // the new account's other players
}

TEST_F(GamesServiceTest, LoadsArePlayerCentredInEachForm) {
  // For each load outcome: whether the answer is valid, whether it carries the player's own entry,
  // and whether the player appears among the rows.
  struct Case {
    GamesLoadOutcome load;
    bool valid, own, row;
  };
  // The own entry and the row are separate: NoOwnEntry drops the first but keeps the row, and
  // NotListed drops both while the answer stays valid. Only Failed makes the answer invalid.
  const Case cases[] = {{GamesLoadOutcome::Ok, true, true, true},
                        {GamesLoadOutcome::NoOwnEntry, true, false, true},
                        {GamesLoadOutcome::NotListed, true, false, false},
                        {GamesLoadOutcome::Failed, false, false, false}};
  // All passes share one account file, so from the second pass on the player already has 100 and
  // reporting it again changes nothing.
  for (const Case& c : cases) {
    settings.load = c.load;
    auto service = Make();
    SignIn(*service, scheduler);
    service->ReportScore(100, "LB_A", {});
    scheduler.Advance(5);
    GamesScoresAnswer answer;
    service->LoadScores("LB_A", 4, [&](const GamesScoresAnswer& a) { answer = a; });
    scheduler.Advance(5);
    // Checked for the failed load too: its answer must still name the leaderboard that was asked
    // for.
    EXPECT_EQ(answer.leaderboardId, "LB_A");
    EXPECT_EQ(answer.valid, c.valid);
    EXPECT_EQ(answer.own.has_value(), c.own);
    bool row = false;
    for (const GamesScoreEntry& e : answer.scores) row = row || e.userId == LocalGamesService::kPlayerId;
    EXPECT_EQ(row, c.row);
    // Only the two outcomes that list the player can show a window around them. Four rows were
    // asked for, and a first row that is not rank 1 proves the list does not simply start at the
    // top.
    if (c.valid && c.load != GamesLoadOutcome::NotListed) {
      EXPECT_EQ(answer.scores.size(), 4u);  // the rows around the player, not the top
      EXPECT_NE(answer.scores.front().rank, 1);
    }
  }
}

TEST_F(GamesServiceTest, TheScreensOpenOnlyForASignedInPlayer) {
  auto service = Make();
  service->ShowLeaderboardUI();
  // Asking for a screen before the sign-in leaves none open, and no error is raised.
  EXPECT_FALSE(service->Screen());
  SignIn(*service, scheduler);
  service->ShowAchievementsUI();
  EXPECT_EQ(service->Screen(), GamesScreen::Achievements);
  service->CloseScreen();
  EXPECT_FALSE(service->Screen());
}

TEST_F(GamesServiceTest, ASignInThatFailsOrIsCancelledSaysWhy) {
  for (auto outcome : {GamesSignInOutcome::Failed, GamesSignInOutcome::Cancelled}) {
    settings.signIn = outcome;
    auto service = Make();
    service->Activate();
    std::string message;
    // Starts as true so that a callback that never runs fails the check below.
    bool ok = true;
    service->Authenticate([&](bool success, const std::string& m) {
      ok = success;
      message = m;
    });
    scheduler.Advance(5);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(service->IsAuthenticated());
    // The two outcomes need different messages, so that a caller can tell a player's refusal from
    // a fault.
    EXPECT_NE(message.find(outcome == GamesSignInOutcome::Failed ? "SIGN_IN_FAILED" : "SIGN_IN_CANCELLED"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace ir::platform
