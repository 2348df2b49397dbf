// The cloud copy through the local game service: the merge rule at sign-in, the mirror of every save, failures,
// achievements, and desktop builds doing none of it.
#include "platform/local_game_service.h"
#include "store/cloud_save_control.h"
#include "store/services_initializer.h"
#include "store/services_manager.h"
#include "store/store_fixture.h"

namespace sf {
namespace {

// Runs the store against a game service whose saved game is an ordinary file under the test's
// root. A test plants cloud or device files first, then calls Start, because the cloud is read
// soon after the services initializer appears. Settle runs the frames in which the answers arrive,
// so expectations about the cloud come after it. Start may be called again within a test to act as
// a restart or a second device: the cloud directory stays the same while the data directory can
// differ. The service pointer and the list of opened levels describe the latest Start.
class CloudTest : public test::StoreTest {
 protected:
  // One start of the game on a device: the first scene makes the store and the services initializer.
  SaveControl* Start(PlatformKind platform = PlatformKind::Android, const std::filesystem::path& data = {},
                     std::function<void(LocalGameService&)> prepare = {}) {
    opened.clear();
    SaveControl* store = NewRun(platform, data);
    auto owned = std::make_unique<LocalGameService>(cloudDir(), 2);
    // The raw pointer is taken before the move below empties the unique_ptr. The world owns the
    // service, so this pointer is good only until the next Start installs another.
    service = owned.get();
    // Runs before the initializer exists, so an error set here already applies to the first
    // sign-in.
    if (prepare) prepare(*service);
    world->SetGameService(std::move(owned));
    store->SetLevelOpener([this](int level) { opened.push_back(level); });
    // Added last, so that the service and the level opener are both in place when sign-in starts.
    world->CreateNode("Services")->AddComponent<ServicesInitializer>();
    return store;
  }
  std::filesystem::path cloudDir() const { return root / "cloud"; }
  // Asks a throwaway service for the path, so it also works before Start, while the service member
  // is still null.
  std::filesystem::path CloudFile() const { return LocalGameService(cloudDir()).SavedGamePath("My_Saved_Game"); }
  void Settle() { Frames(20); }

  LocalGameService* service = nullptr;
  std::vector<int> opened;
};

TEST_F(CloudTest, ANewDeviceTakesOverALongerCloudRunAndOpensItsLevel) {
  PlayerData cloud = Record(12);
  (*cloud.strawberryGot)[3] = 1;
  cloud.languageChosen = 6;
  WriteFile(CloudFile(), WritePlayerData(cloud));
  SaveControl* store = Start();
  Settle();
  EXPECT_EQ(Logged("Reading save from cloud"), 1u);
  EXPECT_EQ(Logged("Saved game data has been retrieved successfully!"), 1u);
  EXPECT_EQ(store->LastWonLevel(), 12);
  EXPECT_EQ(SaveControl::instance->strawberryGot[3], 1);
  EXPECT_EQ(store->languageChosen, 6);
  EXPECT_EQ(opened, std::vector<int>{12});
  // Taken over without the migration, so the device's file waits for the next save.
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
}

TEST_F(CloudTest, TheMergeKeepsTheDeviceUnlessTheCloudHasMoreLevelsInARow) {
  // The cloud must be strictly ahead: a tie at 12 keeps the device, 13 replaces it, and 5 does
  // not.
  struct Case {
    const char* name;
    int cloudWon;
    bool cloudTakesOver;
  } cases[] = {{"12 vs 12", 12, false}, {"13 vs 12", 13, true}, {"5 vs 12", 5, false}};
  // Both files are written anew in each round, since the save at the end of a round overwrites
  // them.
  for (const auto& c : cases) {
    PlayerData device = Record(12);
    (*device.strawberryGot)[3] = (*device.strawberryGot)[7] = 1;
    WriteFile(SavePath(), WritePlayerData(device));
    PlayerData cloud = Record(c.cloudWon);
    (*cloud.strawberryGot)[7] = 1;  // fewer strawberries than the device
    WriteFile(CloudFile(), WritePlayerData(cloud));

    SaveControl* store = Start();
    Settle();
    EXPECT_EQ(store->LastWonLevel(), c.cloudTakesOver ? 13 : 12) << c.name;
    // A takeover replaces the record and does not unite the two. The device has strawberries 3 and
    // 7 and the cloud only 7, so after a takeover entry 3 is back to -1 and the count falls from 2
    // to 1.
    EXPECT_EQ(SaveControl::instance->strawberryGot[3], c.cloudTakesOver ? -1 : 1) << c.name;
    EXPECT_EQ(store->CountStrawberries(), c.cloudTakesOver ? 1 : 2) << c.name;
    EXPECT_EQ(opened, c.cloudTakesOver ? std::vector<int>{13} : std::vector<int>{}) << c.name;
    // The next save writes the device's progress to the cloud as well.
    store->Save();
    Settle();
    EXPECT_EQ(FileBytes(CloudFile()), FileBytes(SavePath())) << c.name;
  }
}

TEST_F(CloudTest, AnEmptySavedGameIsFilledByTheNextSave) {
  SaveControl* store = Start();
  Settle();
  EXPECT_EQ(Logged("The saved game has no data!"), 1u);
  store->UpdateSaveStatus(0, 0, 0, 0, 1, true);
  store->Save();
  EXPECT_FALSE(std::filesystem::exists(CloudFile()));  // the answer comes a few frames later
  Settle();
  EXPECT_EQ(Logged("Saved game data has been written successfully!"), 1u);
  EXPECT_EQ(Decode(FileBytes(CloudFile())).towersUsedToWin[0], 1);
}

TEST_F(CloudTest, UndecodableCloudBytesChangeNothing) {
  WriteFile(SavePath(), WritePlayerData(Record(4)));
  // The length is given because the text starts with a zero byte, where a plain C string would
  // end. Two escaped bytes and seven letters make 9.
  WriteFile(CloudFile(), std::string("\x00\x01garbage", 9));
  SaveControl* store = Start();
  Settle();
  EXPECT_EQ(Logged("Failed to read the cloud save "), 1u);
  EXPECT_EQ(store->LastWonLevel(), 4);
  EXPECT_TRUE(opened.empty());
}

TEST_F(CloudTest, TwoDevicesSharingOneCloudCarryProgressBetweenThem) {
  // Each phone has its own data directory, so progress can pass between them only through the
  // shared cloud file.
  const auto phoneA = root / "a", phoneB = root / "b";
  SaveControl* store = Start(PlatformKind::Android, phoneA);
  Settle();
  // Winning levels 0 to 4 makes LastWonLevel 5, one past the highest index won. Only level 3 also
  // gets its strawberry.
  for (int level = 0; level < 5; ++level) store->UpdateSaveStatus(level, level == 3, 0, 0, 2, true);
  store->Save();
  Settle();

  store = Start(PlatformKind::IOS, phoneB);
  Settle();
  EXPECT_EQ(store->LastWonLevel(), 5);
  EXPECT_EQ(SaveControl::instance->strawberryGot[3], 1);
  EXPECT_EQ(opened, std::vector<int>{5});
  store->UpdateSaveStatus(5, 0, 0, 0, 2, true);
  store->Save();
  Settle();

  // Phone A still has its own save with 5 levels, so the cloud's 6 wins by the same strict
  // comparison.
  store = Start(PlatformKind::Android, phoneA);
  Settle();
  EXPECT_EQ(store->LastWonLevel(), 6);
  EXPECT_EQ(opened, std::vector<int>{6});
}

TEST_F(CloudTest, FailuresAreLoggedAndTheLocalSaveGoesOn) {
  struct Case {
    const char* name;
    std::function<void(LocalGameService&)> prepare;
    const char* logged;  // nullptr: nothing beyond the local save
    bool cloudWritten;
  } cases[] = {
      {"sign-in fails", [](LocalGameService& s) { s.signInError = "no account"; }, nullptr, false},
      {"open fails", [](LocalGameService& s) { s.openError = "quota"; }, nullptr, false},
      {"read fails", [](LocalGameService& s) { s.readError = "timeout"; },
       "Reading saved game data failed with error: timeout", true},
      {"write fails", [](LocalGameService& s) { s.writeError = "disk full"; },
       "Writing saved game data failed with error: disk full", false},
  };
  // Logs and both files are cleared in each round, so that the counts and the file checks belong
  // to one case.
  for (const auto& c : cases) {
    logs.clear();
    std::filesystem::remove(CloudFile());
    std::filesystem::remove(SavePath());
    SaveControl* store = Start(PlatformKind::Android, {}, c.prepare);
    Settle();
    store->UpdateSaveStatus(0, 0, 0, 0, 1, true);
    store->Save();
    Settle();
    if (c.logged) EXPECT_EQ(Logged(c.logged), 1u) << c.name;
    else EXPECT_EQ(Logged("Reading save from cloud"), 0u) << c.name;
    // A failed read does not stop later writes, so that is the one case in which the cloud file
    // appears.
    EXPECT_EQ(std::filesystem::exists(CloudFile()), c.cloudWritten) << c.name;
    EXPECT_EQ(Decode(FileBytes(SavePath())).towersUsedToWin[0], 1) << c.name;
  }
}

TEST_F(CloudTest, ASavedGameThatReportsNotOpenIsNeitherReadNorWritten) {
  SaveControl* store = Start();
  Settle();
  // Closed only after sign-in has settled, so the save and the read below are what meet the closed
  // game, and each logs its own refusal.
  service->CloseSavedGames();
  store->Save();
  store->TryReadCloud();
  Settle();
  EXPECT_EQ(Logged("You must open the saved game before writing to it."), 1u);
  EXPECT_EQ(Logged("You must open the saved game before reading its data."), 1u);
  EXPECT_FALSE(std::filesystem::exists(CloudFile()));
}

TEST_F(CloudTest, AchievementsAreUnlockedAndShownOnPhones) {
  Start();
  Settle();
  ServicesManager::UnlockRocketAchievement();
  ServicesManager::FreeganinAchievement();
  ServicesManager::CrazyStrawberryAchievement();
  ServicesManager::WhatNowAchievement();
  ServicesManager::SpaceBabyAchievement();
  // A repeat of the first unlock: the expected list still holds it once, in its original place.
  ServicesManager::UnlockRocketAchievement();
  ServicesManager::ShowAchievements();
  Settle();
  EXPECT_EQ(service->UnlockedAchievements(),
            (std::vector<std::string>{"Rocket Launched", "Freeganin", "What's going on there?", "What Now?!",
                                      "Space Baby"}));
  EXPECT_EQ(service->achievementsShown, 1);
}

TEST_F(CloudTest, ShowingAchievementsWhenSignedOutSignsInAndReadsTheCloudAgain) {
  WriteFile(CloudFile(), WritePlayerData(Record(8)));
  SaveControl* store = Start(PlatformKind::Android, {}, [](LocalGameService& s) { s.signInError = "cancelled"; });
  Settle();
  EXPECT_EQ(store->LastWonLevel(), 0);
  service->signInError.clear();
  // With nobody signed in, this call goes into signing in and reading the cloud, so the
  // achievements are not shown until the second call.
  ServicesManager::ShowAchievements();
  Settle();
  EXPECT_EQ(service->achievementsShown, 0);
  // The failed first sign-in never reached the read, so the single line comes from the retry.
  EXPECT_EQ(Logged("Reading save from cloud"), 1u);
  EXPECT_EQ(store->LastWonLevel(), 8);
  ServicesManager::ShowAchievements();
  Settle();
  EXPECT_EQ(service->achievementsShown, 1);
}

TEST_F(CloudTest, DesktopDoesNothing) {
  WriteFile(CloudFile(), WritePlayerData(Record(30)));
  SaveControl* store = Start(PlatformKind::Desktop);
  Settle();
  EXPECT_FALSE(service->IsRuntimeInitialized());
  store->Save();
  store->TryReadCloud();
  ServicesManager::SpaceBabyAchievement();
  ServicesManager::ShowAchievements();
  Settle();
  EXPECT_EQ(store->LastWonLevel(), 0);
  EXPECT_EQ(service->PendingCount(), 0u);
  EXPECT_TRUE(service->UnlockedAchievements().empty());
  EXPECT_EQ(service->achievementsShown, 0);
  // Cloud progress of 30 levels would show either mistake: a read would raise LastWonLevel from 0,
  // and a mirrored save would overwrite this record.
  EXPECT_EQ(Decode(FileBytes(CloudFile())), Record(30));
}

}  // namespace
}  // namespace sf
