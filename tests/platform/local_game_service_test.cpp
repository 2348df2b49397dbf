// The local game service: late answers on Poll, saved games as files shared between services, handles, refusals.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/debug.h"
#include "platform/local_game_service.h"
#include "platform/unreadable_files.h"

namespace sf {
namespace {

// Drives a LocalGameService against a fresh temporary directory and checks what its callbacks
// bring back. A request only queues an answer; Poll delivers it once called as many times as the
// constructor's second argument says, so answers are checked after Polls. The saved-game tests go
// through OpenSlot, which signs in and returns the handle that reads and writes need. What
// outlasts a service lives in the directory, which is how a second service in the same test sees
// it.
class LocalGameServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array, and it is
    // copied to dir only afterwards.
    char pattern[] = "/tmp/sparkfield-service-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    Debug::SetStderr(false);
  }
  void TearDown() override {
    Debug::SetStderr(true);
    std::filesystem::remove_all(dir);
  }
  static void Polls(LocalGameService& s, int n) {
    for (int i = 0; i < n; ++i) s.Poll();
  }
  // Signs in and opens "Slot", answering everything.
  static SavedGame OpenSlot(LocalGameService& s) {
    s.SignIn();
    // The sign-in has to be answered before the open is asked, or the open is refused; ten polls
    // are plenty for the delay of 1 that callers use.
    Polls(s, 10);
    SavedGame game;
    s.OpenSavedGame("Slot", [&](const SavedGame& g, const std::string& error) {
      EXPECT_EQ(error, "");
      game = g;
    });
    // The callback writes into the local game, so it has to run before the return.
    Polls(s, 10);
    return game;
  }
  std::filesystem::path dir;
};

TEST_F(LocalGameServiceTest, AnswersArriveOnALaterPollInTheOrderAsked) {
  LocalGameService service(dir, 3);
  std::vector<std::string> answers;
  service.AddSignInListener([&](bool ok) { answers.push_back(ok ? "signed in" : "refused"); });
  service.InitializeRuntime();
  // With a delay of 3, both requests fall due on the third poll: two polls bring nothing, and one
  // more brings both answers in order.
  service.OpenSavedGame("Slot", [&](const SavedGame&, const std::string& error) { answers.push_back(error); });
  Polls(service, 2);
  EXPECT_TRUE(answers.empty());
  EXPECT_FALSE(service.IsSignedIn());
  Polls(service, 1);
  // The open was asked before the sign-in had answered.
  EXPECT_EQ(answers, (std::vector<std::string>{"signed in", "not signed in"}));
  EXPECT_TRUE(service.IsSignedIn());
}

TEST_F(LocalGameServiceTest, SavedGamesAreFilesThatAnotherServiceOnTheSameDirectorySees) {
  LocalGameService phone(dir, 1), tablet(dir, 1);
  const SavedGame game = OpenSlot(phone);
  std::string written = "?";
  // The length is given because the data starts with a zero byte; without it the string would end
  // there and be empty.
  phone.WriteSavedGame(game, std::string("\x00\x01\x02", 3), [&](const SavedGame&, const std::string& e) { written = e; });
  Polls(phone, 1);
  EXPECT_EQ(written, "");

  const SavedGame other = OpenSlot(tablet);
  std::string data, error = "?";
  tablet.ReadSavedGame(other, [&](const SavedGame&, const std::string& d, const std::string& e) {
    data = d;
    error = e;
  });
  Polls(tablet, 1);
  EXPECT_EQ(error, "");
  EXPECT_EQ(data, std::string("\x00\x01\x02", 3));
}

// The copy comes from outside the game like the save file: what is not a save-sized regular file is refused at once
// with a reason (a FIFO once hung the game, /dev/zero grew without end).
TEST_F(LocalGameServiceTest, ASavedGameThatIsNotASaveSizedFileIsRefusedWithoutWaiting) {
  for (const auto& u : test::UnreadableFiles()) {
    LocalGameService service(dir, 1);
    // Opened before the bad file is planted, so the handle is valid and the refusal has to come
    // from the read.
    const SavedGame game = OpenSlot(service);
    std::filesystem::remove_all(service.SavedGamePath("Slot"));
    u.plant(service.SavedGamePath("Slot"));
    std::string data = "?", error;
    service.ReadSavedGame(game, [&](const SavedGame&, const std::string& d, const std::string& e) {
      data = d;
      error = e;
    });
    // One poll is all the read gets, so an answer that took longer would leave data at "?" and
    // fail.
    Polls(service, 1);
    EXPECT_EQ(data, "") << u.what;
    EXPECT_NE(error.find(u.reason), std::string::npos) << u.what << ": " << error;
    std::filesystem::remove_all(service.SavedGamePath("Slot"));
  }
}

TEST_F(LocalGameServiceTest, HandlesFromAnEarlierOpeningOrAfterClosingAreNotOpen) {
  LocalGameService service(dir, 1);
  const SavedGame first = OpenSlot(service);
  EXPECT_TRUE(service.IsSavedGameOpen(first));
  // Opening the same name again gives a new handle and ends the first, though nothing was closed
  // in between.
  const SavedGame second = OpenSlot(service);
  EXPECT_FALSE(service.IsSavedGameOpen(first));
  EXPECT_TRUE(service.IsSavedGameOpen(second));
  service.CloseSavedGames();
  std::string error;
  service.ReadSavedGame(second, [&](const SavedGame&, const std::string&, const std::string& e) { error = e; });
  Polls(service, 1);
  EXPECT_EQ(error, "the saved game is not open");
}

TEST_F(LocalGameServiceTest, NamesThatAreNotPlainFileNamesAreRefused) {
  LocalGameService service(dir, 1);
  // Signed in first, since otherwise the error would be about the missing sign-in rather than the
  // name.
  service.SignIn();
  Polls(service, 1);
  for (const char* name : {"../escape", "", ".hidden", "a/b"}) {
    std::string error;
    service.OpenSavedGame(name, [&](const SavedGame&, const std::string& e) { error = e; });
    Polls(service, 1);
    EXPECT_NE(error.find("invalid saved game name"), std::string::npos) << name;
  }
  EXPECT_EQ(LocalGameService::DirectoryFor("", "/data"), std::filesystem::path("/data/cloud"));
  EXPECT_EQ(LocalGameService::DirectoryFor("/shared", "/data"), std::filesystem::path("/shared"));
}

TEST_F(LocalGameServiceTest, UnlockedAchievementsAreRecordedOnceAndKeptInTheDirectory) {
  {
    // The block destroys this service before the next one exists, so the list read below can come
    // only from the directory.
    LocalGameService service(dir, 1);
    service.SignIn();
    Polls(service, 1);
    service.UnlockAchievement("Space Baby");
    service.UnlockAchievement("Space Baby");
    service.UnlockAchievement("Freeganin");
    EXPECT_TRUE(service.UnlockedAchievements().empty());
    Polls(service, 1);
  }
  LocalGameService later(dir, 1);
  // Read without a sign-in or a poll: three unlocks leave two entries, in the order they were
  // first unlocked.
  EXPECT_EQ(later.UnlockedAchievements(), (std::vector<std::string>{"Space Baby", "Freeganin"}));
}

}  // namespace
}  // namespace sf
