// The players who look ahead: one who looks a single tower ahead falls for a house lit too early, one who looks two
// ahead sees the whole line; every player wins a level that forgives everything and none wins a level without a win;
// the difficulty scale grows with the lookahead a level asks for.
#include <gtest/gtest.h>

#include "solver/level_play.h"
#include "solver/player_model.h"

namespace sf::solver::test {
namespace {

PlayerResult PlayText(const std::string& text, double* randomShare = nullptr) {
  ModelLevel level = LoadModelLevel("LVL20", text);
  if (!level.model) return {};
  const TurnModel model(*level.model);
  if (randomShare) *randomShare = Solver::Solve(model, model.Start()).randomShare;
  return PlayerModel::Play(model, model.Start());
}

// The arc on (3,0) lights the lower house at once but spends the spark the up tower needs; the arc on (1,3) lights
// nothing and leaves (3,0) to the up tower, which lights both houses.
constexpr const char* kEarlyHouseTrap = R"(level 20
towers arc up
board
  .. .+ .. H. ..
  .. .. .. H. ..
  .. .. .. .. ..
  .. .. .. .+ ..
end
(3,3): house needs=E size=1
(3,2): house needs=E size=1
)";

TEST(PlayerModel, APlayerWhoLooksOneTowerAheadTakesTheHouseLitTooEarly) {
  double luck = 0;
  const PlayerResult r = PlayText(kEarlyHouseTrap, &luck);
  ASSERT_FALSE(r.gaveUp);
  EXPECT_DOUBLE_EQ(r.winChance[0], 0.0);
  for (int k = 2; k <= kMaxLookahead; ++k) EXPECT_DOUBLE_EQ(r.winChance[static_cast<size_t>(k - 1)], 1.0) << k;
  EXPECT_DOUBLE_EQ(luck, 0.5);
}

TEST(PlayerModel, EveryPlayerWinsALevelThatForgivesAndNoneALevelWithoutAWin) {
  // Either spark's side tower lights the house's first need and the other the second.
  const PlayerResult forgiving = PlayText(R"(level 20
towers side side
board
  .. .. .. .. ..
  .. .. .. .. ..
  .+ .. H. .. .+
  .. .. .. .. ..
end
(2,1): house needs=E,E size=1
)");
  // The arc's three tiles miss the house.
  const PlayerResult hopeless = PlayText(R"(level 20
towers arc
board
  .. .. .. .. ..
  .. .. .. .. H.
  .. .. .. .. ..
  .+ .. .. .. ..
end
(4,2): house needs=E size=1
)");
  for (size_t k = 0; k < kMaxLookahead; ++k) {
    EXPECT_DOUBLE_EQ(forgiving.winChance[k], 1.0) << k + 1;
    EXPECT_DOUBLE_EQ(hopeless.winChance[k], 0.0) << k + 1;
  }
}

TEST(PlayerModel, TheDifficultyGrowsWithTheLookaheadALevelAsksFor) {
  PlayerResult everyone;
  everyone.winChance = {1, 1, 1, 1};
  PlayerResult planners;
  planners.winChance = {0, 1, 1, 1};
  PlayerResult fewPlanners;
  fewPlanners.winChance = {0, 0, 0.05, 0.2};
  PlayerResult nobody;
  EXPECT_EQ(PlayerModel::Difficulty(everyone, 1.0), 1);
  EXPECT_LT(PlayerModel::Difficulty(everyone, 0.5), PlayerModel::Difficulty(planners, 0.5));
  EXPECT_LT(PlayerModel::Difficulty(planners, 0.01), PlayerModel::Difficulty(fewPlanners, 0.01));
  EXPECT_LT(PlayerModel::Difficulty(fewPlanners, 1e-5), PlayerModel::Difficulty(nobody, 0.0));
  EXPECT_EQ(PlayerModel::Difficulty(nobody, 0.0), 10);
}

TEST(PlayerModel, ProgressCountsTheNeedsMetAndAPoweredHouseOneMore) {
  ModelLevel level = LoadModelLevel("LVL20", kEarlyHouseTrap);
  ASSERT_TRUE(level.model);
  const TurnModel model(*level.model);
  BoardState s = model.Start();
  EXPECT_EQ(PlayerModel::Progress(*level.model, s), 0);
  ASSERT_EQ(model.Drop(s, CellIndex(3, 0)), DropResult::Played);
  EXPECT_EQ(PlayerModel::Progress(*level.model, s), 2);
}

}  // namespace
}  // namespace sf::solver::test
