// The local social login and the local cloud leaderboard: the login asks
// the player first and answers later, each failure of its file happens, the
// profile request answers with the configured player; the settings file's
// errors name the file and the member; the leaderboard keeps posted scores in
// its own file, answers its four boards with at most maxUser rows and the
// player's index, counts today's scores only for their day, and refuses bad
// keys; the pictures are read only from local files.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/json_util.h"
#include "platform/services/cloud_leaderboard.h"
#include "platform/services/picture_file.h"
#include "platform/services/social_login.h"
#include "temp_folder.h"

namespace ir::platform {
namespace {

// Both keys have 64 characters. This one is also the text searched for in the leaderboard's file,
// so it must stay unlikely to occur there by chance.
const std::string kKey(64, 'a');
const CloudKeys kKeys{kKey, std::string(64, '7')};

// Answers are queued on the scheduler, so nothing arrives until a test calls Advance or RunAll.
// GoogleTest builds a new fixture for each test, which gives each its own folder and an empty
// queue.
struct SocialLoginTest : ::testing::Test {
  ManualScheduler scheduler;
  testing::TempFolder folder;

  // A small picture of the shipped ones, copied under `name`.
  void WritePicture(const std::string& name) {
    std::filesystem::copy_file(IR_SOURCE_DIR "/assets/social/me.png", folder.Path() / name,
                               std::filesystem::copy_options::overwrite_existing);
  }

  SocialLoginSettings Settings(const std::string& text) {
    // The folder is the base for relative picture names: "ada.png" becomes the file of that name
    // inside it.
    const SocialLoginSettingsResult r = ParseSocialLoginSettings(text, "social.json", folder.Path());
    EXPECT_TRUE(r.settings) << r.error;
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed parse is recorded
    // and default settings stand in for the empty optional.
    return r.settings.value_or(SocialLoginSettings{});
  }
};

TEST_F(SocialLoginTest, TheLoginWaitsForThePlayerAndAnswersLater) {
  LocalSocialLogin login(scheduler, Settings(R"({"profile": {"name": "Robin", "id": "7"}, "answerSeconds": 0.5})"));
  std::vector<SocialLoginResult> answers;
  login.LogInWithReadPermissions({"public_profile"}, [&](const SocialLoginResult& r) { answers.push_back(r); });
  // This has to stop the test on failure, because the next line dereferences the request.
  ASSERT_TRUE(login.Request());
  EXPECT_EQ(login.Request()->permissions, std::vector<std::string>{"public_profile"});
  // Five seconds is ten times answerSeconds, so the delay must count from the player's answer and
  // not from the login call.
  scheduler.Advance(5);
  EXPECT_TRUE(answers.empty()) << "nothing before the player answers";
  login.AnswerLogin(true);
  EXPECT_FALSE(login.Request());
  // 0.4 s is short of the configured 0.5 s; the further 0.2 s below makes 0.6 s and passes it.
  scheduler.Advance(0.4f);
  EXPECT_TRUE(answers.empty()) << "the answer comes later";
  scheduler.Advance(0.2f);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].error.empty());
  EXPECT_FALSE(answers[0].accessToken.empty());
  EXPECT_TRUE(login.IsLoggedIn());

  std::string error, raw;
  // The callback writes to locals by reference, so the scheduler must run before they go out of
  // scope. The comma makes both assignments one statement.
  login.GraphGet("/me?fields=name,id,picture", [&](const std::string& e, const std::string& r) { error = e, raw = r; });
  scheduler.RunAll();
  EXPECT_EQ(error, "");
  JsonError jsonError;
  const auto me = ReadJson(raw, jsonError);
  ASSERT_TRUE(me);
  EXPECT_EQ((*me)["name"], "Robin");
  EXPECT_EQ((*me)["id"], "7");
  login.LogOut();
  EXPECT_FALSE(login.IsLoggedIn());
  // The successful request left error empty, so text in it afterwards can come only from this
  // call.
  login.GraphGet("/me", [&](const std::string& e, const std::string&) { error = e; });
  scheduler.RunAll();
  EXPECT_FALSE(error.empty()) << "no profile without a session";
}

TEST_F(SocialLoginTest, EachFailureOfTheFileHappens) {
  // The value of "login" in the file, whether a dialog opens for it, and whether the answer counts
  // as cancelled.
  struct Case {
    const char* login;
    bool dialog;
    bool cancelled;
  };
  for (const Case c : {Case{"cancelled", false, true}, Case{"error", true, false}, Case{"noNetwork", false, false}}) {
    SCOPED_TRACE(c.login);
    LocalSocialLogin login(scheduler, Settings(std::string(R"({"login": ")") + c.login + "\"}"));
    std::vector<SocialLoginResult> answers;
    login.LogInWithReadPermissions({}, [&](const SocialLoginResult& r) { answers.push_back(r); });
    EXPECT_EQ(login.Request().has_value(), c.dialog);
    // Agreeing does not help in the "error" case: the configured failure still comes. The other
    // two have no dialog to answer and fail through the scheduler alone.
    if (c.dialog) login.AnswerLogin(true);
    scheduler.RunAll();
    // One answer exactly: a login that reported its failure twice would also be caught.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].error.empty());
    EXPECT_EQ(answers[0].cancelled, c.cancelled);
    EXPECT_FALSE(login.IsLoggedIn());
  }
  LocalSocialLogin login(scheduler, Settings("{}"));
  SocialLoginResult answer;
  login.LogInWithReadPermissions({}, [&](const SocialLoginResult& r) { answer = r; });
  login.AnswerLogin(false);
  scheduler.RunAll();
  EXPECT_TRUE(answer.cancelled) << "Cancel in the dialog";
  EXPECT_FALSE(login.IsLoggedIn());

  // The login itself goes through here, so that the error below comes from the profile request and
  // not from a missing session.
  LocalSocialLogin failing(scheduler, Settings(R"({"profileRequest": "error"})"));
  failing.LogInWithReadPermissions({}, [](const SocialLoginResult&) {});
  failing.AnswerLogin(true);
  scheduler.RunAll();
  std::string error;
  failing.GraphGet("/me", [&](const std::string& e, const std::string&) { error = e; });
  scheduler.RunAll();
  EXPECT_FALSE(error.empty());
}

TEST_F(SocialLoginTest, BadSettingsNameTheFileAndTheMember) {
  // The picture must exist, or the case without a name could fail on its picture instead.
  WritePicture("ada.png");
  struct Case {
    const char* text;
    const char* error;
  };
  // Each error is a fragment looked for anywhere in the message. Positions count from zero: in [1,
  // -2, 3] the bad score is "scores"[1].
  const Case cases[] = {
      {"[]", "social.json"},
      {R"({"login": "maybe"})", "social.json: \"login\" must be"},
      {R"({"friends": [{"name": "Ada", "scores": [1, 2]}]})",
       "social.json: friends[0]: \"scores\" must be a list of three"},
      {R"({"friends": [{"name": "Ada", "scores": [1, -2, 3]}]})", "friends[0]: \"scores\"[1] must be a whole number"},
      {R"({"friends": [{"name": "Ada", "picture": "nowhere.png"}]})", "friends[0]: \"picture\": the picture"},
      {R"({"friends": [{"picture": "ada.png"}]})", "friends[0]: \"name\" is missing"},
      {R"({"others": [{"name": "Ada", "colour": 1}]})", "others[0]: unknown member \"colour\""},
      {R"({"profile": {"name": "Ada", "scores": [1, 2, 3]}})", "profile: unknown member \"scores\""},
      {R"({"answerSeconds": -1})", "\"answerSeconds\" must be"},
      {R"({"profile": {"name": "Ada"}, "friends": [{"name": "Ada"}]})", "the player's own name"},
      {R"({"extra": 1})", "unknown member \"extra\""},
  };
  for (const Case& c : cases) {
    const SocialLoginSettingsResult r = ParseSocialLoginSettings(c.text, "social.json", folder.Path());
    EXPECT_FALSE(r.settings) << c.text;
    EXPECT_NE(r.error.find(c.error), std::string::npos) << c.text << " -> " << r.error;
  }
  // The accepted counterpart of the cases above: three scores, a zero among them, and a picture
  // that exists.
  const SocialLoginSettingsResult ok = ParseSocialLoginSettings(
      R"({"friends": [{"name": "Ada", "picture": "ada.png", "scores": [5, 0, 1]}]})", "social.json", folder.Path());
  ASSERT_TRUE(ok.settings) << ok.error;
  EXPECT_EQ(ok.settings->friends[0].picture, folder.Path() / "ada.png");
  EXPECT_EQ(ok.settings->friends[0].id, "Ada") << "the name serves as the id when none is given";
  // A file that cannot be loaded is reported through the same error field, again with its name.
  const SocialLoginSettingsResult missing = LoadSocialLoginSettings(folder.Path() / "absent.json");
  EXPECT_NE(missing.error.find("absent.json"), std::string::npos);
}

TEST_F(SocialLoginTest, TheShippedFileReads) {
  const SocialLoginSettingsResult r = LoadSocialLoginSettings(IR_SOURCE_DIR "/assets/social/social_login.json");
  ASSERT_TRUE(r.settings) << r.error;
  EXPECT_FALSE(r.settings->friends.empty());
  // A friend without a readable picture fails here, so a person added to the shipped list needs
  // one as well.
  for (const SocialPerson& p : r.settings->friends) EXPECT_TRUE(ReadPictureFile(p.picture).picture) << p.name;
}

TEST_F(SocialLoginTest, PicturesAreReadOnlyFromLocalFiles) {
  WritePicture("me.png");
  // Only absolute addresses are read (the test folder may be named relative).
  const std::filesystem::path me = std::filesystem::absolute(folder.Path() / "me.png");
  EXPECT_EQ(PicturePath("file://" + me.string()), me);
  for (const char* address : {"https://example.com/me.png", "file://relative/me.png", "", "file://"})
    EXPECT_FALSE(PicturePath(address)) << address;
  const PictureResult read = ReadPictureFile(folder.Path() / "me.png");
  ASSERT_TRUE(read.picture) << read.error;
  EXPECT_EQ(read.picture->width, 24);
  // Four bytes per pixel: 24 * 24 * 4 = 2304.
  EXPECT_EQ(read.picture->rgba.size(), 24u * 24u * 4u);
  // The limit of 16 is below the picture's width of 24.
  EXPECT_FALSE(ReadPictureFile(folder.Path() / "me.png", 16).picture) << "larger than asked is refused";
  // The temporary stream closes at the end of this statement, so the text is on disk before it is
  // read.
  std::ofstream(folder.Path() / "bad.png") << "not a picture";
  const PictureResult bad = ReadPictureFile(folder.Path() / "bad.png");
  EXPECT_FALSE(bad.picture);
  EXPECT_NE(bad.error.find("bad.png"), std::string::npos);
}

// Adds a made-up network to the login fixture: two friends with low scores and twelve others with
// high ones.
struct CloudLeaderboardTest : SocialLoginTest {
  SocialLoginSettings network;
  CloudLeaderboardTest() {
    // The first three scores count for all time, the second three for today. The tests use index 0
    // of each, so Bram has 10 for all time and nothing today.
    network.friends = {{"Ada", "2", {}, {30, 0, 0}, {30, 0, 0}}, {"Bram", "3", {}, {10, 0, 0}, {0, 0, 0}}};
    // Scores run from 100 to 111. Twelve people are more than the ten rows asked for, and all of
    // them beat the player's 20.
    for (int i = 0; i < 12; ++i)
      network.others.push_back({"Other" + std::to_string(i), "o" + std::to_string(i), {}, {100 + i, 0, 0}, {}});
  }
  std::filesystem::path File() const { return folder.Path() / "cloud_leaderboard.json"; }

  CloudBoardAnswer Board(LocalCloudLeaderboard& board, CloudBoard which, const std::string& day,
                         const CloudKeys& keys = kKeys) {
    CloudBoardAnswer answer;
    // The 0 picks the first of the three scores and the 10 is the row limit. The answer is
    // captured by reference, so the scheduler must run before returning.
    board.FetchBoard(keys, which, "Robin", 0, 10, day, [&](const CloudBoardAnswer& a) { answer = a; });
    scheduler.RunAll();
    return answer;
  }
};

TEST_F(CloudLeaderboardTest, BoardsCountPostedScoresWithThePlayersIndex) {
  // The id must differ from the friends' "2" and "3" to keep the player a separate person.
  const SocialPerson me{"Robin", "1", {}, {}, {}};
  {
    // This board is destroyed at the end of the block, so the next one can know the scores only
    // from the file.
    LocalCloudLeaderboard board(scheduler, network, File());
    // Starts as non-empty text, so that an empty string afterwards proves the callback ran and
    // reported success.
    std::string error = "none";
    board.SaveUserScore(kKeys, me, 0, 20, "2026-12-24", [&](const std::string& e) { error = e; });
    scheduler.RunAll();
    EXPECT_EQ(error, "");
    // Lower than the 20 of the day before: it must become the best of its own day without
    // replacing the best of all time.
    board.SaveUserScore(kKeys, me, 0, 12, "2026-12-25", [](const std::string&) {});
    scheduler.RunAll();
  }
  LocalCloudLeaderboard board(scheduler, network, File());  // read again from its file
  ASSERT_EQ(board.LoadError(), "");
  const CloudBoardAnswer friends = Board(board, CloudBoard::FriendsAllTime, "2026-12-25");
  // Ada 30, Robin 20, Bram 10.
  ASSERT_EQ(friends.rows.size(), 3u);
  EXPECT_EQ(friends.rows[1].name, "Robin");
  EXPECT_EQ(friends.rows[1].score, 20) << "the best of all time";
  EXPECT_EQ(friends.rows[1].rank, 2);
  // The index counts from zero while the rank counts from one, so the same row has 1 here and 2
  // above.
  EXPECT_EQ(friends.highlightIndex, 1);
  const CloudBoardAnswer today = Board(board, CloudBoard::FriendsToday, "2026-12-25");
  ASSERT_EQ(today.rows.size(), 2u) << "Bram has no score today";
  EXPECT_EQ(today.rows[1].score, 12) << "only the day's own best";
  EXPECT_EQ(Board(board, CloudBoard::FriendsToday, "2026-12-26").highlightIndex, -1) << "a new day starts empty";
  // The ten rows are filled by 111 down to 102, which leaves no place for the player's 20.
  const CloudBoardAnswer global = Board(board, CloudBoard::GlobalAllTime, "2026-12-25");
  EXPECT_EQ(global.rows.size(), 10u) << "at most maxUser rows";
  EXPECT_EQ(global.rows.front().score, 111);
  EXPECT_EQ(global.highlightIndex, -1) << "the player is not in the top ten";
  EXPECT_EQ(Board(board, CloudBoard::GlobalAllTime, "", {"short", kKey}).error.empty(), false);
  EXPECT_EQ(testing::ReadFile(File()).find(kKey), std::string::npos) << "the keys are never kept";
}

TEST_F(CloudLeaderboardTest, ABadFileIsMovedAsideAndTheBoardsStartEmpty) {
  // Valid JSON, but the player's entry holds just a name, so it is the content that gets refused.
  // It must be written before the board is built, since LoadError is checked straight after
  // construction.
  std::ofstream(File()) << R"({"players": {"1": {"name": "Robin"}}})";
  LocalCloudLeaderboard board(scheduler, network, File());
  EXPECT_NE(board.LoadError().find("cloud_leaderboard.json"), std::string::npos) << board.LoadError();
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "cloud_leaderboard.json.bad"));
  EXPECT_TRUE(board.posted().empty());
  std::vector<CloudFriendScores> friends;
  board.FetchFriends(kKeys, "Robin",
                     [&](const std::string&, std::vector<CloudFriendScores> list) { friends = std::move(list); });
  scheduler.RunAll();
  // The player, Ada and Bram; the twelve others do not belong to this list. The player is included
  // although nothing has been posted.
  ASSERT_EQ(friends.size(), 3u);
  EXPECT_EQ(friends.front().name, "Robin") << "the player first, ahead of friends with the same score";
}

}  // namespace
}  // namespace ir::platform
