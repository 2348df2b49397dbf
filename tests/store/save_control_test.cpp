// The progress store: creation, loading and its rules, saving, and what survives failures.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/unreadable_files.h"
#include "store/store_fixture.h"

namespace sf {
namespace {

using test::StoreTest;

TEST_F(StoreTest, CreationGivesUnwonLevelsMarksCollectibleLevelsAndKeepsOneStore) {
  SaveControl* store = NewRun();
  ASSERT_EQ(SaveControl::instance.get(), store);
  EXPECT_EQ(store->node()->scene(), Node::kPersistentScene);
  EXPECT_EQ(store->towersUsedToWin, std::vector<int32_t>(100, -1));
  for (int level = 0; level < 100; ++level) {
    EXPECT_EQ(SaveControl::instance->strawberryGot[level], level == 3 || level == 7 ? 0 : -1) << level;
    EXPECT_EQ(SaveControl::instance->warpGot[level], level == 13 ? 0 : -1) << level;
    EXPECT_EQ(SaveControl::instance->easterGot[level], level == 26 ? 0 : -1) << level;
  }

  // A later scene's store removes itself and leaves the shared lists as they are.
  SaveControl::instance->strawberryGot[3] = 1;
  Ref<SaveControl> second = MakeStore();
  Frames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(SaveControl::instance.get(), store);
  EXPECT_EQ(SaveControl::instance->strawberryGot.size(), 100u);
  EXPECT_EQ(SaveControl::instance->strawberryGot[3], 1);
}

TEST_F(StoreTest, WithoutASaveFileNothingIsWonAndNothingIsWritten) {
  SaveControl* store = NewRun();
  EXPECT_EQ(store->LastWonLevel(), 0);
  EXPECT_TRUE(store->loaded);
  EXPECT_EQ(store->lastLoad().state, SaveControl::FileState::Absent);
  EXPECT_TRUE(std::filesystem::is_empty(dataDir));
}

TEST_F(StoreTest, ProgressRoundTripsThroughTheFile) {
  SaveControl* store = NewRun();
  store->UpdateSaveStatus(0, 0, 0, 0, 4, true);
  store->UpdateSaveStatus(3, 1, 0, 0, 4, true);
  store->UpdateSaveStatus(13, 0, 1, 0, 4, true);
  // A later report with a flag of 0 does not undo a find; 0 on an unrecorded level records it.
  store->UpdateSaveStatus(3, 0, 0, 0, 4, false);
  store->UpdateSaveStatus(5, 0, 0, 0, 4, false);
  store->warpSwitchesUnlocked = true;
  store->Save();
  EXPECT_EQ(store->CountStrawberries(), 1);

  store = NewRun();
  EXPECT_EQ(store->LastWonLevel(), 1);
  EXPECT_EQ(store->lastLoad().state, SaveControl::FileState::Read);
  EXPECT_EQ(store->towersUsedToWin[3], 1);
  EXPECT_EQ(store->towersUsedToWin[13], 1);
  EXPECT_EQ(SaveControl::instance->strawberryGot[3], 1);
  EXPECT_EQ(SaveControl::instance->strawberryGot[5], 0);
  EXPECT_EQ(SaveControl::instance->strawberryGot[6], -1);
  EXPECT_EQ(SaveControl::instance->warpGot[13], 1);
  EXPECT_EQ(store->languageChosen, 4);
  EXPECT_TRUE(store->warpSwitchesUnlocked);
  EXPECT_EQ(store->ancientUpdateCheck, 1);
  EXPECT_EQ(store->CountStrawberries(), 1);
}

TEST_F(StoreTest, RecordingBeforeTheFirstLoadKeepsTheStoredProgress) {
  WriteFile(SavePath(), WritePlayerData(Record(20)));
  SaveControl* store = NewRun();
  store->UpdateSaveStatus(20, 0, 0, 0, 2, true);
  store->Save();
  EXPECT_EQ(NewRun()->LastWonLevel(), 21);
}

TEST_F(StoreTest, ANegativeLevelChangesNothingNotEvenTheLanguage) {
  SaveControl* store = NewRun();
  store->UpdateSaveStatus(-1, 1, 1, 1, 7, true);
  EXPECT_EQ(store->languageChosen, -1);
  EXPECT_EQ(store->towersUsedToWin, std::vector<int32_t>(100, -1));
  EXPECT_EQ(store->CountStrawberries(), 0);
}

TEST_F(StoreTest, AFreshStoreIsNeverTakenForARecordBeforeTheMigration) {
  SaveControl* store = NewRun();
  for (int level = 0; level < 50; ++level) store->UpdateSaveStatus(level, 0, 0, 0, 0, true);
  store->Save();
  const std::string written = FileBytes(SavePath());
  EXPECT_EQ(Decode(written).ancientUpdateCheck, 1);

  store = NewRun();
  EXPECT_EQ(store->LastWonLevel(), 50);
  EXPECT_EQ(FileBytes(SavePath()), written);
}

TEST_F(StoreTest, TheMigrationRunsOnceOnOldRecordsAndRewritesTheFile) {
  struct Case {
    int won;
    int lastWonAfter;
  } cases[] = {{60, 39}, {30, 30}};
  for (const auto& c : cases) {
    PlayerData old = Record(c.won, 0);
    old.towersUsedToWin[70] = 1;
    WriteFile(SavePath(), WritePlayerData(old));
    SaveControl* store = NewRun();
    store->Load();
    EXPECT_EQ(store->ancientUpdateCheck, 1) << c.won;
    EXPECT_EQ(store->LastWonLevel(), c.lastWonAfter) << c.won;
    EXPECT_EQ(store->towersUsedToWin[70], c.won > 39 ? -1 : 1) << c.won;
    // Written at once, and not migrated a second time.
    const PlayerData onDisk = Decode(FileBytes(SavePath()));
    EXPECT_EQ(onDisk.ancientUpdateCheck, 1);
    EXPECT_EQ(onDisk.towersUsedToWin, store->towersUsedToWin);
    EXPECT_EQ(NewRun()->LastWonLevel(), c.lastWonAfter);
  }
}

TEST_F(StoreTest, AShortRecordIsLengthenedWithUnwonLevels) {
  PlayerData old = Record(10);
  old.towersUsedToWin.resize(60);
  old.strawberryGot->resize(60);
  (*old.strawberryGot)[3] = 1;
  old.warpGot->resize(60);
  old.easterGot->resize(60);
  WriteFile(SavePath(), WritePlayerData(old));
  SaveControl* store = NewRun();
  EXPECT_EQ(store->LastWonLevel(), 10);
  EXPECT_EQ(store->towersUsedToWin.size(), 100u);
  EXPECT_EQ(store->towersUsedToWin[99], -1);
  for (const auto* list : {&store->strawberryGot, &store->warpGot, &store->easterGot}) {
    EXPECT_EQ(list->size(), 100u);
    EXPECT_EQ(list->back(), -1);
  }
  EXPECT_EQ(SaveControl::instance->strawberryGot[3], 1);
}

TEST_F(StoreTest, ARecordWithoutACollectibleListKeepsTheStoresOwn) {
  PlayerData old = Record(5);
  old.strawberryGot.reset();
  (*old.warpGot)[13] = 1;
  WriteFile(SavePath(), WritePlayerData(old));
  SaveControl* store = NewRun();
  SaveControl::instance->strawberryGot[7] = 1;
  store->Load();
  EXPECT_EQ(SaveControl::instance->strawberryGot[3], 0);
  EXPECT_EQ(SaveControl::instance->strawberryGot[7], 1);
  EXPECT_EQ(SaveControl::instance->warpGot[13], 1);
}

TEST_F(StoreTest, CollectibleListsShorterThanTheLevelsAreFilledWithNothingRecorded) {
  PlayerData odd = Record(5);
  odd.strawberryGot = std::vector<int32_t>{1, 1};
  WriteFile(SavePath(), WritePlayerData(odd));
  SaveControl* store = NewRun();
  store->UpdateSaveStatus(60, 1, 0, 0, 2, true);
  EXPECT_EQ(SaveControl::instance->strawberryGot.size(), 100u);
  EXPECT_EQ(SaveControl::instance->strawberryGot[60], 1);
  EXPECT_EQ(store->CountStrawberries(), 3);
}

TEST_F(StoreTest, LastWonLevelCountsTheLevelsWonInARow) {
  struct Case {
    const char* name;
    std::vector<int> won;
    int expected;
  } cases[] = {
      {"none", {}, 0}, {"0 to 4 and 6", {0, 1, 2, 3, 4, 6}, 5}, {"all", {}, 100}, {"60 entries, all won", {}, 60}};
  for (auto& c : cases) {
    PlayerData d = Record(0);
    if (std::string(c.name) == "all") d = Record(100);
    if (std::string(c.name) == "60 entries, all won") d.towersUsedToWin.assign(60, 1);
    for (int level : c.won) d.towersUsedToWin[level] = 1;
    EXPECT_EQ(SaveControl::LastWonLevel(d), c.expected) << c.name;
    WriteFile(SavePath(), WritePlayerData(d));
    // The store lengthens a short list first, with unwon levels.
    EXPECT_EQ(NewRun()->LastWonLevel(), c.expected) << c.name;
  }
}

TEST_F(StoreTest, ResetClearsProgressToNothingRecordedButKeepsLanguageAndFlags) {
  SaveControl* store = NewRun();
  store->UpdateSaveStatus(3, 1, 0, 0, 5, true);
  store->UpdateSaveStatus(26, 0, 0, 1, 5, true);
  store->warpSwitchesUnlocked = true;
  store->Save();
  SaveControl::ResetProgress();
  EXPECT_EQ(store->LastWonLevel(), 0);
  EXPECT_EQ(SaveControl::instance->strawberryGot[3], -1);
  EXPECT_EQ(SaveControl::instance->easterGot[26], -1);
  EXPECT_EQ(store->languageChosen, 5);
  EXPECT_TRUE(store->warpSwitchesUnlocked);
  const PlayerData onDisk = Decode(FileBytes(SavePath()));
  EXPECT_EQ(onDisk.towersUsedToWin, std::vector<int32_t>(100, -1));
  EXPECT_EQ(onDisk.strawberryGot, std::vector<int32_t>(100, -1));
  EXPECT_EQ(onDisk.languageChosen, 5);
}

TEST_F(StoreTest, AnUnreadableSaveFileIsMovedAsideAndTheDefaultsStay) {
  const std::string good = WritePlayerData(Record(12));
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {{"garbage", "not a save file"},
               {"truncated", good.substr(0, good.size() / 2)},
               {"another root", std::string(good).replace(good.find("PlayerData"), 10, "PlayerInfo")},
               {"empty", ""}};
  const auto firstAside = std::filesystem::path(SavePath().string() + ".corrupt");
  WriteFile(firstAside, "an older refused file");
  int n = 1;
  for (const auto& c : cases) {
    logs.clear();
    WriteFile(SavePath(), c.bytes);
    SaveControl* store = NewRun();
    store->Load();
    EXPECT_EQ(Logged("Failed to load player info "), 1u) << c.name;
    EXPECT_FALSE(store->loaded) << c.name;
    EXPECT_EQ(store->lastLoad().state, SaveControl::FileState::MovedAside) << c.name;
    EXPECT_FALSE(std::filesystem::exists(SavePath())) << c.name;
    // Every refused file keeps its own place; none replaces an earlier one.
    const auto aside = std::filesystem::path(SavePath().string() + ".corrupt." + std::to_string(++n));
    EXPECT_EQ(store->lastLoad().movedTo, aside) << c.name;
    EXPECT_EQ(FileBytes(aside), c.bytes) << c.name;
    EXPECT_EQ(FileBytes(firstAside), "an older refused file") << c.name;
    EXPECT_EQ(store->towersUsedToWin, std::vector<int32_t>(100, -1)) << c.name;
    // The player is told where it went.
    EXPECT_NE(store->TakeLoadNotice().find(aside.string()), std::string::npos) << c.name;
    // The next load finds no file.
    EXPECT_EQ(store->LastWonLevel(), 0) << c.name;
    EXPECT_TRUE(store->loaded) << c.name;
  }
}

// The files in the data folder besides the save file and refused ones: temporaries left behind.
std::vector<std::string> Leftovers(const std::filesystem::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().find(".tmp") != std::string::npos) out.push_back(e.path().filename().string());
  return out;
}

TEST_F(StoreTest, ASaveThatCannotBeWrittenKeepsTheProgressAndTheOldFileAndIsReported) {
  const std::string old = WritePlayerData(Record(3));
  WriteFile(SavePath(), old);
  SaveControl* store = NewRun();
  store->UpdateSaveStatus(3, 1, 0, 0, 2, true);

  // As on a full disk: files may not grow past 64 bytes, so neither the write nor its retry gets through.
  rlimit was{};
  getrlimit(RLIMIT_FSIZE, &was);
  auto* oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small{64, was.rlim_max};
  setrlimit(RLIMIT_FSIZE, &small);
  store->Save();
  setrlimit(RLIMIT_FSIZE, &was);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(Logged("Failed to save player info cannot write"), 2u);
  EXPECT_EQ(FileBytes(SavePath()), old);
  EXPECT_TRUE(Leftovers(dataDir).empty());
  EXPECT_EQ(store->LastWonLevel(), 4);
  EXPECT_FALSE(store->retrySave);
  // The player is told: the failure is handed out once.
  EXPECT_TRUE(store->saveFailed());
  EXPECT_NE(store->TakeSaveProblem().find("cannot write"), std::string::npos);
  EXPECT_EQ(store->TakeSaveProblem(), "");

  // Once the disk has room again the next save stores everything.
  store->Save();
  EXPECT_FALSE(store->saveFailed());
  EXPECT_EQ(NewRun()->LastWonLevel(), 4);
}

// A link planted at a name the save might use as its temporary file is never written through.
TEST_F(StoreTest, ASaveNeverWritesThroughALinkPlantedBesideIt) {
  WriteFile(root / "victim", "keep me");
  std::filesystem::create_symlink(root / "victim", SavePath().string() + ".tmp");
  SaveControl* store = NewRun();
  store->UpdateSaveStatus(0, 0, 0, 0, 1, true);
  store->Save();
  EXPECT_FALSE(store->saveFailed());
  EXPECT_EQ(FileBytes(root / "victim"), "keep me");
  EXPECT_TRUE(std::filesystem::is_symlink(SavePath().string() + ".tmp"));
  EXPECT_EQ(NewRun()->LastWonLevel(), 1);
}

// Only a regular file of a save's size is read: a link to an endless device, a FIFO, a folder or a huge file is
// refused at once, never read into memory or waited on. It may be a good save out of reach, not a corrupt one: it
// stays where it is, the player is told, and this run's progress is never written over it.
TEST_F(StoreTest, AFileThatCannotBeReadIsKeptToldOfAndNeverWrittenOver) {
  for (const test::Unreadable& c : test::UnreadableFiles()) {
    c.plant(SavePath());
    const auto before = std::filesystem::symlink_status(SavePath()).type();
    SaveControl* store = NewRun();
    store->Load();
    EXPECT_EQ(store->lastLoad().state, SaveControl::FileState::Unreadable) << c.what;
    EXPECT_NE(store->lastLoad().error.find(c.reason), std::string::npos) << c.what << ": " << store->lastLoad().error;
    const std::string notice = store->TakeLoadNotice();
    EXPECT_NE(notice.find(SavePath().string()), std::string::npos) << c.what << ": " << notice;
    EXPECT_NE(notice.find("left as it is"), std::string::npos) << c.what << ": " << notice;
    store->UpdateSaveStatus(0, 0, 0, 0, 1, true);
    store->Save();
    EXPECT_EQ(store->LastWonLevel(), 1) << c.what << ": the progress stays in memory";
    EXPECT_EQ(std::filesystem::symlink_status(SavePath()).type(), before) << c.what;
    EXPECT_FALSE(std::filesystem::exists(SavePath().string() + ".corrupt")) << c.what;
    std::filesystem::remove_all(SavePath());
  }
  // Out of reach by its permissions (only a user other than root is refused).
  if (getuid() != 0) {
    WriteFile(SavePath(), WritePlayerData(Record(5)));
    chmod(SavePath().c_str(), 0);
    SaveControl* store = NewRun();
    store->UpdateSaveStatus(0, 0, 0, 0, 1, true);
    store->Save();
    EXPECT_EQ(store->lastLoad().state, SaveControl::FileState::Unreadable);
    chmod(SavePath().c_str(), 0644);
    EXPECT_EQ(NewRun()->LastWonLevel(), 5);
  }
}

// Two copies of the game on one data folder: each saves what it found, and neither loses what the other saved.
TEST_F(StoreTest, TwoGamesOnOneFolderKeepWhatEitherFound) {
  WriteFile(SavePath(), WritePlayerData(Record(2)));
  SaveControl* first = NewRun();
  first->Load();
  // Meanwhile the other copy wins level 5, finds level 7's strawberry and unlocks the warp switches.
  PlayerData theirs = Record(2);
  theirs.towersUsedToWin[5] = 1;
  (*theirs.strawberryGot)[7] = 1;
  theirs.warpSwitchesUnlocked = true;
  WriteFile(SavePath(), WritePlayerData(theirs));
  // This one, which read the file before, wins level 2 and saves.
  first->UpdateSaveStatus(2, 0, 0, 0, 1, true);
  first->Save();
  const PlayerData onDisk = Decode(FileBytes(SavePath()));
  EXPECT_EQ(onDisk.towersUsedToWin[2], 1);
  EXPECT_EQ(onDisk.towersUsedToWin[5], 1);
  EXPECT_EQ((*onDisk.strawberryGot)[7], 1);
  EXPECT_TRUE(onDisk.warpSwitchesUnlocked);
  EXPECT_EQ(first->LastWonLevel(), 3);
  // Resetting progress is the one save that forgets the file.
  SaveControl::ResetProgress();
  EXPECT_EQ(Decode(FileBytes(SavePath())).towersUsedToWin, std::vector<int32_t>(100, -1));
}

// A kill during a save leaves its temporary file; the next start removes ours and nothing else.
TEST_F(StoreTest, TemporariesLeftByAKilledSaveAreRemovedAtTheNextStart) {
  const std::string stale = SavePath().string() + ".tmp.Ab12Cd";
  WriteFile(stale, "half a save");
  WriteFile(dataDir / "notes.tmp.Ab12Cd", "someone else's");
  WriteFile(SavePath().string() + ".tmp.longer1", "not mkostemp's");
  NewRun()->Load();
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(dataDir / "notes.tmp.Ab12Cd"));
  EXPECT_TRUE(std::filesystem::exists(SavePath().string() + ".tmp.longer1"));
}

// A store that only reads leaves the data folder as it found it.
TEST_F(StoreTest, AReadOnlyStoreNeitherMovesNorWritesFiles) {
  WriteFile(SavePath(), "not a save file");
  SaveControl* store = NewRun();
  store->readOnly = true;
  store->Load();
  EXPECT_EQ(store->lastLoad().state, SaveControl::FileState::Unreadable);
  store->UpdateSaveStatus(0, 0, 0, 0, 1, true);
  store->Save();
  EXPECT_EQ(FileBytes(SavePath()), "not a save file");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dataDir), {}), 1);
}

TEST_F(StoreTest, ASaveIntoADirectoryThatIsNotThereKeepsTheProgress) {
  // Below a regular file nothing can be made, not even as root.
  WriteFile(root / "file", "x");
  SaveControl* store = NewRun(PlatformKind::Desktop, root / "file" / "data");
  store->UpdateSaveStatus(0, 0, 0, 0, 1, true);
  store->Save();
  EXPECT_EQ(Logged("Failed to save player info "), 2u);
  EXPECT_EQ(store->LastWonLevel(), 1);
}

TEST_F(StoreTest, ASaveIntoAReadOnlyDirectoryKeepsTheOldFile) {
  const std::string old = WritePlayerData(Record(3));
  WriteFile(SavePath(), old);
  std::filesystem::permissions(dataDir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  if (::access(dataDir.c_str(), W_OK) == 0) GTEST_SKIP() << "this user may write into read-only directories";
  SaveControl* store = NewRun();
  store->UpdateSaveStatus(3, 0, 0, 0, 2, true);
  store->Save();
  EXPECT_EQ(Logged("Failed to save player info "), 2u);
  EXPECT_EQ(FileBytes(SavePath()), old);
  EXPECT_EQ(store->LastWonLevel(), 4);
}

// Runs a save in a child process whose files may grow to 256 bytes only; the save file is longer. With the
// signal's default action the write is killed part-way; with it ignored the write fails as on a full disk.
int SaveInChildWithSmallFileLimit(SaveControl* store, bool killed) {
  const pid_t pid = fork();
  if (pid == 0) {
    rlimit limit{256, 256};
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, killed ? SIG_DFL : SIG_IGN);
    for (int level = 0; level < 100; ++level) store->UpdateSaveStatus(level, 1, 1, 1, 9, true);
    store->Save();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

TEST_F(StoreTest, AKilledWriteLeavesThePreviousSave) {
  const std::string old = WritePlayerData(Record(7));
  WriteFile(SavePath(), old);
  SaveControl* store = NewRun();
  store->Load();
  const int status = SaveInChildWithSmallFileLimit(store, true);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
  EXPECT_EQ(FileBytes(SavePath()), old);
  EXPECT_EQ(NewRun()->LastWonLevel(), 7);
}

TEST_F(StoreTest, AWriteThatRunsOutOfSpaceLeavesThePreviousSaveAndNoTemporaryFile) {
  const std::string old = WritePlayerData(Record(7));
  WriteFile(SavePath(), old);
  SaveControl* store = NewRun();
  store->Load();
  const int status = SaveInChildWithSmallFileLimit(store, false);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(FileBytes(SavePath()), old);
  EXPECT_TRUE(Leftovers(dataDir).empty());
  EXPECT_EQ(NewRun()->LastWonLevel(), 7);
}

}  // namespace
}  // namespace sf
