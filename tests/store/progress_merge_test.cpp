// The merge of two devices' progress, as a table of cases; every case is also merged the other way round and
// merged again with its own result, which must change nothing.
#include <gtest/gtest.h>

#include "store/nrbf_writer.h"
#include "store/progress_merge.h"
#include "store/progress_record.h"

namespace sf {
namespace {

// A record made entry by entry: each find with the stamp it was made at.
struct Rec {
  ProgressRecord r = ProgressRecord::Empty();
  Rec& Won(int level, int64_t at) { return Set(0, level, 1, at); }
  Rec& Berry(int level, int64_t at) { return Set(1, level, 1, at); }
  Rec& Warp(int level, int64_t at) { return Set(2, level, 1, at); }
  Rec& Egg(int level, int64_t at) { return Set(3, level, 1, at); }
  Rec& Set(int list, int level, int value, int64_t at) {
    r.List(list)[level] = value;
    r.stamps.lists[list][level] = at;
    r.stamps.clock = std::max(r.stamps.clock, at);
    return *this;
  }
  Rec& Language(int id, int64_t at) {
    r.data.languageChosen = id;
    r.stamps.languageChosenAt = at;
    return *this;
  }
  Rec& Switches(int64_t at) {
    r.data.warpSwitchesUnlocked = true;
    r.stamps.warpSwitchesUnlockedAt = at;
    return *this;
  }
  Rec& Reset(int64_t at, int generation = 1) {
    // As a device resets: everything it had goes, stamped with the reset.
    for (int i = 0; i < ProgressStamps::kLists; ++i) {
      std::fill(r.List(i).begin(), r.List(i).end(), -1);
      std::fill(r.stamps.lists[i].begin(), r.stamps.lists[i].end(), at);
    }
    r.stamps.resetAt = at;
    r.stamps.resetGeneration = generation;
    r.stamps.clock = std::max(r.stamps.clock, at);
    return *this;
  }
  Rec& Short(size_t levels) {
    for (int i = 0; i < ProgressStamps::kLists; ++i) {
      r.List(i).resize(levels);
      r.stamps.lists[i].resize(levels);
    }
    return *this;
  }
};

std::vector<int> Found(const ProgressRecord& r, int list) {
  std::vector<int> out;
  for (size_t i = 0; i < r.List(list).size(); ++i)
    if (r.List(list)[i] > 0) out.push_back(static_cast<int>(i));
  return out;
}

struct Case {
  const char* name;
  Rec a, b;
  std::vector<int> won = {}, berries = {}, warps = {}, eggs = {};
  int language = -1;
  bool switches = false;
  int64_t resetAt = 0;
  int64_t generation = 0;
};

TEST(ProgressMerge, TableOfCases) {
  const std::vector<Case> cases = {
      {"levels won on either side are won", Rec().Won(0, 10).Won(1, 11), Rec().Won(0, 12).Won(5, 13), {0, 1, 5}},
      {"strawberries, warps and eggs found on either side are found",
       Rec().Won(3, 1).Berry(3, 2).Warp(13, 3), Rec().Berry(7, 4).Egg(26, 5), {3}, {3, 7}, {13}, {26}},
      {"old saves without stamps merge as a union", Rec().Won(0, 0).Berry(3, 0), Rec().Won(1, 0), {0, 1}, {3}},
      {"the language chosen last", Rec().Language(4, 100), Rec().Language(8, 200), {}, {}, {}, {}, 8},
      {"a language chosen is kept over none", Rec().Language(2, 50), Rec(), {}, {}, {}, {}, 2},
      {"switches unlocked stay unlocked", Rec().Switches(5), Rec(), {}, {}, {}, {}, -1, true},
      {"a reset takes what was found before it", Rec().Reset(100), Rec().Won(0, 50).Won(1, 60).Berry(3, 99), {}, {},
       {}, {}, -1, false, 100, 1},
      {"a reset takes old saves' progress too", Rec().Reset(100), Rec().Won(0, 0).Egg(26, 0), {}, {}, {}, {}, -1, false,
       100, 1},
      {"progress after a reset survives it", Rec().Reset(100).Won(0, 150),
       Rec().Won(0, 50).Won(4, 120).Berry(7, 130), {0, 4}, {7}, {}, {}, -1, false, 100, 1},
      {"a reset keeps the language and the switches", Rec().Reset(100),
       Rec().Language(6, 40).Switches(40).Won(2, 40), {}, {}, {}, {}, 6, true, 100, 1},
      {"of two resets the later one counts", Rec().Reset(100, 1).Won(1, 110).Won(2, 210),
       Rec().Reset(200, 2).Won(3, 250), {2, 3}, {}, {}, {}, -1, false, 200, 2},
      {"a shorter list is padded", Rec().Short(40).Won(39, 5), Rec().Won(90, 6), {39, 90}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgressRecord m = MergeProgress(c.a.r, c.b.r);
    EXPECT_EQ(Found(m, 0), c.won);
    EXPECT_EQ(Found(m, 1), c.berries);
    EXPECT_EQ(Found(m, 2), c.warps);
    EXPECT_EQ(Found(m, 3), c.eggs);
    EXPECT_EQ(m.data.languageChosen, c.language);
    EXPECT_EQ(m.data.warpSwitchesUnlocked, c.switches);
    EXPECT_EQ(m.stamps.resetAt, c.resetAt);
    EXPECT_EQ(m.stamps.resetGeneration, c.generation);
    EXPECT_GE(m.stamps.clock, std::max(c.a.r.stamps.clock, c.b.r.stamps.clock));
    EXPECT_EQ(MergeProgress(c.b.r, c.a.r), m) << "the order of the two sides matters";
    EXPECT_EQ(MergeProgress(m, m), m) << "merging a record with itself changes it";
    EXPECT_EQ(MergeProgress(m, c.a.r), m) << "merging a side in again changes the result";
    EXPECT_EQ(MergeProgress(m, c.b.r), m) << "merging a side in again changes the result";
  }
}

// The device's own stamps: a change is stamped after everything it has seen, even when its clock is behind; a
// reset marks itself and is followed by a merge.
TEST(ProgressMerge, StampsComeAfterEverythingSeenAndAResetTravels) {
  ProgressRecord phone = ProgressRecord::Empty();
  ProgressRecord before = phone;
  phone.List(0)[0] = 1;
  phone.StampChangesSince(before, 1000);
  EXPECT_EQ(phone.stamps.lists[0][0], 1000);

  ProgressRecord desk = MergeProgress(ProgressRecord::Empty(), phone);
  // The desktop's clock is an hour behind: its reset still comes after the phone's win it knew of.
  desk.ResetAll(1000 - 3600 * 1000);
  EXPECT_GT(desk.stamps.resetAt, 1000);
  EXPECT_EQ(desk.stamps.resetGeneration, 1);

  before = phone;
  phone.List(0)[7] = 1;  // won on the phone, after the reset, before it heard of it
  phone.StampChangesSince(before, 5000);
  const ProgressRecord m = MergeProgress(phone, desk);
  EXPECT_EQ(Found(m, 0), std::vector<int>{7});
}

TEST(ProgressMerge, TheProgressFileCarriesTheSaveAndTheStamps) {
  Rec r;
  r.Won(0, 10).Berry(3, 11).Language(5, 12).Reset(9, 3).Won(2, 20);
  const std::string file = WriteProgressFile(r.r);
  std::string error;
  const auto back = ReadProgressFile(file, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, r.r);

  // A plain save file reads as progress from before any stamps.
  const auto plain = ReadProgressFile(WritePlayerData(r.r.data), &error);
  ASSERT_TRUE(plain) << error;
  EXPECT_EQ(plain->data, r.r.data);
  EXPECT_EQ(plain->stamps.resetAt, 0);

  for (const std::string& bad : {std::string("{\"kind\":\"other\"}"), std::string("{\"kind\":\"sparkfield-progress\",\"format\":1,\"save\":\"@@@@\"}"),
                                std::string("{\"kind\":\"sparkfield-progress\",\"format\":9,\"save\":\"\"}"), std::string("PK\x03\x04")}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ReadProgressFile(bad, &error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace sf
