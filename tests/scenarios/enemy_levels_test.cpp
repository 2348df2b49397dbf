// Levels 10 and 11 bring the enemies: creep, then a worm. Each is won by its line through `sparkfield run` and lost by
// a tempting wrong one in which every tower lands, for the reason the level teaches; the same seed plays the same run
// byte for byte, and winning them leads on through the levels.
#include <gtest/gtest.h>

#include <string>

#include "scenarios/run_level.h"

namespace sf::test {
namespace {

struct EnemyLevel {
  int level;
  const char* win;
  const char* wrong;
};

const EnemyLevel kEnemyLevels[] = {
    // The near house first, before the creep reaches it; then the far one twice.
    {10, "1,0;4,0;3,1", "4,0;2,0;3,1"},
    // The side tower in the worm's way; beside it, it turns the worm onto the bottom row.
    {11, "2,1;3,0;3,1", "1,1;3,1;2,1"},
};

class EnemyLevels : public ::testing::TestWithParam<EnemyLevel> {};

TEST_P(EnemyLevels, TheWinningLineWinsThroughSparkfieldRun) {
  const EnemyLevel& l = GetParam();
  int status = -1;
  const nlohmann::json state = RunLevel(LevelFile(l.level), l.win, &status);
  ASSERT_FALSE(state.is_discarded());
  EXPECT_EQ(status, 0);
  EXPECT_EQ(state["level"], l.level);
  EXPECT_EQ(state["won"], true);
  EXPECT_EQ(state["turnId"], 3) << "every tower of the queue is needed";
  for (const auto& house : state["houses"]) EXPECT_EQ(house["powered"], true) << house.dump();
}

TEST_P(EnemyLevels, TheWrongLineLandsEveryTowerAndLoses) {
  const EnemyLevel& l = GetParam();
  int status = -1;
  const nlohmann::json state = RunLevel(LevelFile(l.level), l.wrong, &status);
  ASSERT_FALSE(state.is_discarded());
  EXPECT_EQ(status, 0);
  EXPECT_EQ(state["won"], false);
  EXPECT_EQ(state["turnId"], 3);
  if (l.level == 10) {
    // The near house went under the creep before any tower could reach it.
    EXPECT_EQ(state["houses"][0]["creeped"], true) << state["houses"].dump();
  } else {
    // The worm turned onto the bottom row and ate it.
    EXPECT_EQ(state["worms"][0]["pieces"], nlohmann::json::parse(R"([{"x":3,"y":0},{"x":2,"y":0}])"));
  }
}

TEST_P(EnemyLevels, TheSameSeedPlaysTheSameRunByteForByte) {
  const EnemyLevel& l = GetParam();
  int first = -1, second = -1;
  const std::string a = RunLevelOutput(LevelFile(l.level), l.wrong, &first, "--seed 7 --trace");
  const std::string b = RunLevelOutput(LevelFile(l.level), l.wrong, &second, "--seed 7 --trace");
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, b);
}

INSTANTIATE_TEST_SUITE_P(Levels, EnemyLevels, ::testing::ValuesIn(kEnemyLevels),
                         [](const ::testing::TestParamInfo<EnemyLevel>& info) {
                           return "LVL" + std::to_string(info.param.level);
                         });

// Level 9 leads on to the enemies, and level 11 on to level 12.
TEST(LevelSequence, WinningLevel9OpensLevel10AndLevel11OpensLevel12) {
  const struct {
    int level;
    const char* win;
    const char* next;
  } cases[] = {{9, "0,3;0,0;1,0;0,2", "LVL10"}, {11, "2,1;3,0;3,1", "LVL12"}};
  for (const auto& c : cases) {
    int status = -1;
    const nlohmann::json state = RunLevel(LevelFile(c.level), std::string(c.win) + ";wait:9", &status);
    ASSERT_FALSE(state.is_discarded());
    EXPECT_EQ(status, 0);
    EXPECT_EQ(state["won"], true);
    EXPECT_EQ(state["scene"], c.next) << "after level " << c.level;
  }
}

}  // namespace
}  // namespace sf::test
