// The progress store keeps its stamps beside the save file, never in it, and takes another device's progress in
// through the merge.
#include "store/progress_merge.h"
#include "store/store_fixture.h"

namespace sf {
namespace {

using SaveStampsTest = test::StoreTest;

TEST_F(SaveStampsTest, TheSaveFileStaysTheOldFormatAndTheStampsGoBesideIt) {
  SaveControl* store = NewRun();
  store->UpdateSaveStatus(3, 1, 0, 0, 2, true);
  store->Save();
  const std::string bytes = FileBytes(SavePath());
  EXPECT_EQ(bytes, WritePlayerData(Decode(bytes)));
  EXPECT_EQ(bytes.find("resetAt"), std::string::npos);
  std::string error;
  const auto stamps = ReadStamps(FileBytes(dataDir / "playerInfoT.stamps.json"), &error);
  ASSERT_TRUE(stamps) << error;
  EXPECT_GT(stamps->lists[0][3], 0);
  EXPECT_GT(stamps->lists[1][3], 0);
  EXPECT_EQ(stamps->lists[0][4], 0);

  // The next run reads them back, and a reset marks itself for the other devices.
  store = NewRun();
  EXPECT_EQ(store->Record().stamps.lists[0][3], stamps->lists[0][3]);
  SaveControl::ResetProgress();
  const ProgressRecord after = store->Record();
  EXPECT_EQ(after.stamps.resetGeneration, 1);
  EXPECT_GE(after.stamps.resetAt, stamps->lists[0][3]);
  EXPECT_EQ(SaveControl::Entry(store->towersUsedToWin, 3), -1);
}

TEST_F(SaveStampsTest, MergeInKeepsBothSidesAndSavesOnlyWhenItAddsSomething) {
  SaveControl* store = NewRun();
  store->UpdateSaveStatus(1, 0, 0, 0, 2, true);
  store->Save();
  ProgressRecord other = ProgressRecord::Empty();
  other.List(0)[5] = 1;
  other.List(1)[7] = 1;
  EXPECT_TRUE(store->MergeIn(other));
  const int saves = store->saveCount();
  EXPECT_FALSE(store->MergeIn(other));
  EXPECT_EQ(store->saveCount(), saves);
  const PlayerData onDisk = Decode(FileBytes(SavePath()));
  EXPECT_EQ(onDisk.towersUsedToWin[1], 1);
  EXPECT_EQ(onDisk.towersUsedToWin[5], 1);
  EXPECT_EQ((*onDisk.strawberryGot)[7], 1);
  EXPECT_EQ(store->CountStrawberries(), 1);
}

// Two copies of the game on one folder: a reset the other copy made reaches this one at its next save (what it had
// read before goes), and its own win after the reset stays.
TEST_F(SaveStampsTest, AResetByTheOtherCopyOnTheFolderStandsAndALaterWinStays) {
  WriteFile(SavePath(), WritePlayerData(Record(4)));
  SaveControl* store = NewRun();
  store->Load();
  ProgressRecord reset{Record(4), {}};
  reset.ResetAll(WallClockMs());
  WriteFile(SavePath(), WritePlayerData(reset.data));
  WriteFile(dataDir / "playerInfoT.stamps.json", WriteStamps(reset.stamps));
  store->UpdateSaveStatus(6, 0, 0, 0, 2, true);
  store->Save();
  std::vector<int32_t> won(100, -1);
  won[6] = 1;
  EXPECT_EQ(Decode(FileBytes(SavePath())).towersUsedToWin, won);
  EXPECT_EQ(store->towersUsedToWin, won);
}

// A stamps file that cannot be read is kept aside; the progress itself is untouched.
TEST_F(SaveStampsTest, AnUnreadableStampsFileCostsOnlyTheStamps) {
  WriteFile(SavePath(), WritePlayerData(Record(4)));
  WriteFile(dataDir / "playerInfoT.stamps.json", "{not json");
  SaveControl* store = NewRun();
  EXPECT_EQ(store->LastWonLevel(), 4);
  EXPECT_EQ(store->Record().stamps.resetAt, 0);
  EXPECT_TRUE(std::filesystem::exists(dataDir / "playerInfoT.stamps.json.corrupt"));
}

}  // namespace
}  // namespace sf
