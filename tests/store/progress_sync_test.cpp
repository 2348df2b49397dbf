// The running game's sync: rounds on the worker's thread at start, after saves and when the window comes back,
// what they bring merged into the store on the frame's thread, and a failure that leaves the store alone, says why
// and is tried again.
#include "platform/device.h"
#include "store/folder_place.h"
#include "store/progress_sync.h"
#include "store/store_fixture.h"

namespace sf {
namespace {

class ProgressSyncTest : public test::StoreTest {
 protected:
  std::filesystem::path Folder() const { return root / "Synced"; }
  // Polls as the frames would until the worker is idle and what it brought is taken in.
  void Settle(ProgressSync& sync, SaveControl& store) {
    for (int i = 0; i < 3; ++i) {
      sync.Poll(store, world->device());
      ASSERT_TRUE(sync.WaitIdle(std::chrono::seconds(30)));
    }
    sync.Poll(store, world->device());
  }
  ProgressRecord FolderCopy() {
    std::string error;
    auto r = ReadProgressFile(FileBytes(Folder() / FolderPlace::kFile), &error);
    EXPECT_TRUE(r) << error;
    return r.value_or(ProgressRecord::Empty());
  }
};

TEST_F(ProgressSyncTest, RoundsAtStartAfterSavesAndOnFocusMergeBothWays) {
  std::filesystem::create_directories(Folder());
  ProgressRecord other = ProgressRecord::Empty();
  other.List(0)[4] = 1;
  WriteFile(Folder() / FolderPlace::kFile, WriteProgressFile(other));

  SaveControl* store = NewRun();
  store->UpdateSaveStatus(1, 0, 0, 0, 2, true);
  store->Save();
  ProgressSync sync(dataDir, Folder().string());
  Settle(sync, *store);
  EXPECT_EQ(SaveControl::Entry(store->towersUsedToWin, 4), 1) << "the folder's win came in";
  EXPECT_EQ(FolderCopy().List(0)[1], 1) << "this device's win went out";
  EXPECT_TRUE(sync.StateText().rfind("Last synced at ", 0) == 0) << sync.StateText();

  // Saves in a row fold into few rounds; each find still goes out.
  const int rounds = sync.state().rounds;
  for (int level : {2, 3, 5}) {
    store->UpdateSaveStatus(level, 0, 0, 0, 2, true);
    store->Save();
    sync.Poll(*store, world->device());
  }
  Settle(sync, *store);
  EXPECT_LE(sync.state().rounds - rounds, 3);
  for (int level : {2, 3, 5}) EXPECT_EQ(FolderCopy().List(0)[level], 1) << level;

  // Another device writes; the window comes back to the front and the game takes it in.
  ProgressRecord later = FolderCopy();
  later.List(1)[7] = 1;
  WriteFile(Folder() / FolderPlace::kFile, WriteProgressFile(later));
  ++world->device().focusGains;
  Settle(sync, *store);
  EXPECT_EQ(SaveControl::Entry(store->strawberryGot, 7), 1);
}

TEST_F(ProgressSyncTest, AFailedRoundLeavesTheStoreAloneSaysWhyAndSyncNowTriesAgain) {
  SaveControl* store = NewRun();
  store->UpdateSaveStatus(1, 0, 0, 0, 2, true);
  store->Save();
  const std::string before = FileBytes(SavePath());
  ProgressSync sync(dataDir, Folder().string());  // the folder is not there yet
  Settle(sync, *store);
  EXPECT_EQ(FileBytes(SavePath()), before);
  const std::string state = sync.StateText();
  EXPECT_NE(state.find("Could not sync: "), std::string::npos) << state;
  EXPECT_NE(state.find("is not there"), std::string::npos) << state;
  EXPECT_NE(state.find("Trying again in "), std::string::npos) << state;

  std::filesystem::create_directories(Folder());
  sync.SyncNow();
  Settle(sync, *store);
  EXPECT_EQ(FolderCopy().List(0)[1], 1);
  EXPECT_TRUE(sync.state().problem.empty());
}

// The settings go to sync.json without the password; the password goes to the secret store (a 0600 file here,
// where no Secret Service runs).
TEST_F(ProgressSyncTest, ThePasswordIsKeptApartFromTheSettings) {
  setenv("SPARKFIELD_NO_SECRET_SERVICE", "1", 1);
  SaveControl* store = NewRun();
  store->Load();
  {
    ProgressSync sync(dataDir, "");
    SyncSettings s;
    s.url = "http://127.0.0.1:9/";
    s.user = "anna";
    sync.Configure(s, std::string("very-secret-9"));
    Settle(sync, *store);
    EXPECT_NE(sync.StateText().find("no answer from http://127.0.0.1:9/"), std::string::npos) << sync.StateText();
    EXPECT_EQ(sync.SecretText(), SecretStore::Describe(SecretStore::Where::File));
  }
  const std::string settings = FileBytes(dataDir / "sync.json");
  EXPECT_NE(settings.find("anna"), std::string::npos);
  EXPECT_EQ(settings.find("very-secret-9"), std::string::npos);
  const auto file = dataDir / "sync-password";
  EXPECT_NE(FileBytes(file).find("very-secret-9"), std::string::npos);
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  for (const std::string& line : logs) EXPECT_EQ(line.find("very-secret-9"), std::string::npos) << line;

  // The next start finds the password again.
  ProgressSync again(dataDir, "");
  Settle(again, *store);
  EXPECT_TRUE(again.hasPassword());
  unsetenv("SPARKFIELD_NO_SECRET_SERVICE");
}

}  // namespace
}  // namespace sf
