// The finds of the shipped levels, taken the way a player takes them, through `sparkfield run`: every strawberry level's
// strawberry on a winning line, every easter level's stone powered on a winning line, every warp level's gate
// leading to its warp level, whose win goes back to the gate's level with the warp found, and the final level's
// switch, which answers only once the four eggs are found, before a win that plays the ending.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "presentation/scene_names.h"
#include "scenarios/run_in_process.h"
#include "support/test_support.h"

namespace sf::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Find {
  int level;
  const char* line;  // a winning line that takes the find
  const char* list;  // the progress entry it sets: "strawberryGot" or "easterGot"
};

const Find kFinds[] = {
    {3, "3,0;3,1;4,0;3,3", "strawberryGot"},
    {11, "2,1;3,1;2,2", "strawberryGot"},
    {16, "4,0;4,3;0,2", "strawberryGot"},
    {20, "2,2;4,2;0,2;2,2", "strawberryGot"},
    {24, "1,3;0,0;1,0;2,1;0,2;1,2;3,0;2,2", "strawberryGot"},
    {26, "2,0;1,3;2,1", "easterGot"},
    {28, "2,2;4,1;2,0;3,1", "strawberryGot"},
    {33, "2,1;0,3;0,2;1,3;2,2", "strawberryGot"},
    {37, "1,2;2,1;3,2;2,3", "strawberryGot"},
    {38, "0,3;1,3;2,1;1,0", "easterGot"},
    {42, "1,2;3,1;2,2;1,1", "strawberryGot"},
    {46, "1,0;3,1;0,0;1,1", "strawberryGot"},
    {50, "1,1;4,2;1,1;3,0", "strawberryGot"},
    {53, "1,2;1,2;2,1;2,0", "easterGot"},
    {55, "1,3;0,3;1,1;3,1", "strawberryGot"},
    {59, "3,1;0,3;2,2;1,0;0,0", "strawberryGot"},
    {63, "3,0;3,1;2,2;0,3;4,2", "strawberryGot"},
    {68, "1,2;0,2;1,0;3,1;1,1", "strawberryGot"},
    {70, "4,0;4,3;0,2;0,3;1,0", "easterGot"},
    {72, "3,2;2,2;0,3;1,2;3,3", "strawberryGot"},
    {75, "2,2;4,0;3,1;0,1;2,0", "strawberryGot"},
};

struct Warp {
  int level;
  const char* toGate;     // the drop on the gate, and the jump
  const char* warpScene;
  const char* warpLine;   // a winning line of the warp level
};

const Warp kWarps[] = {
    {13, "4,0;wait:3", "LVLwarp1", "4,1;0,1;4,0"},
    {31, "0,3;wait:3", "LVLwarp2", "0,0;2,1;2,1;3,0"},
    {48, "0,3;wait:3", "LVLwarp3", "4,3;3,1;2,2;1,3"},
    {66, "0,0;wait:3", "LVLwarp4", "3,2;2,0;2,1;0,0"},
};

class LevelFinds : public ::testing::Test {
 protected:
  fs::path data;

  void SetUp() override { setenv("SPARKFIELD_DATA", SF_SOURCE_DIR, 1); }
  void TearDown() override {
    unsetenv("SPARKFIELD_DATA");
    fs::remove_all(data);
  }
  // A fresh progress folder for each run.
  std::string Fresh() {
    data = FreshTestDir();
    return data.string();
  }
};

TEST_F(LevelFinds, EveryStrawberryAndStoneIsTakenOnAWinningLine) {
  for (const Find& f : kFinds) {
    SCOPED_TRACE("level " + std::to_string(f.level) + " " + f.line);
    const std::string dir = Fresh();
    // Long enough for an intermission level too, whose postcard holds the scene change (and the save) 2 s longer.
    const RunResult r = RunInProcess({scene::Level(f.level), "--moves", std::string(f.line) + ";wait:10"}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.last()["won"], true);
    const json p = ProgressIn(dir);
    EXPECT_EQ(p[f.list][f.level], 1);
    EXPECT_GT(p["towersUsedToWin"][f.level], 0) << "the win is stored too";
  }
}

TEST_F(LevelFinds, EveryWarpGateLeadsToItsWarpLevelWhoseWinComesBackWithTheWarpFound) {
  for (const Warp& w : kWarps) {
    SCOPED_TRACE("level " + std::to_string(w.level));
    const std::string gateLevel = scene::Level(w.level);
    const std::string dir = Fresh();
    const RunResult jump = RunInProcess({gateLevel, "--moves", w.toGate}, dir);
    ASSERT_EQ(jump.status, 0) << jump.err;
    EXPECT_EQ(jump.last()["scene"], w.warpScene);
    EXPECT_EQ(jump.last()["level"], w.level) << "a warp level plays as the level whose gate leads there";

    const RunResult trip =
        RunInProcess({gateLevel, "--moves", std::string(w.toGate) + ";" + w.warpLine + ";wait:9"}, Fresh());
    ASSERT_EQ(trip.status, 0) << trip.err;
    EXPECT_EQ(trip.last()["scene"], gateLevel);
    const json p = ProgressIn(data.string());
    EXPECT_EQ(p["warpGot"][w.level], 1);
    EXPECT_GT(p["towersUsedToWin"][w.level], 0);
  }
}

TEST_F(LevelFinds, TheFinalSwitchAnswersOnlyOnceEveryEggIsFoundAndTheFinalWinPlaysTheEnding) {
  constexpr const char* kFinalLine = "3,1;3,1;1,1;3,1;2,1";
  constexpr const char* kSwitch = "odpal animacje tutaj final";
  auto fired = [&](const RunResult& r) {
    for (const auto& line : r.last()["log"])
      if (line.get<std::string>().find(kSwitch) != std::string::npos) return true;
    return false;
  };
  const std::string dir = Fresh();
  for (const Find& f : kFinds) {
    if (std::string(f.list) != "easterGot") continue;
    const RunResult before = RunInProcess({"FINAL", "--moves", kFinalLine}, dir);
    ASSERT_EQ(before.status, 0) << before.err;
    EXPECT_EQ(before.last()["won"], true);
    EXPECT_FALSE(fired(before)) << "eggs are still missing before level " << f.level;
    ASSERT_EQ(RunInProcess({scene::Level(f.level), "--moves", std::string(f.line) + ";wait:8"}, dir).status, 0);
  }
  const RunResult last = RunInProcess({"FINAL", "--moves", std::string(kFinalLine) + ";wait:75"}, dir);
  ASSERT_EQ(last.status, 0) << last.err;
  EXPECT_TRUE(fired(last));
  EXPECT_EQ(last.last()["scene"], "END") << "the ending played";
}

}  // namespace
}  // namespace sf::test
