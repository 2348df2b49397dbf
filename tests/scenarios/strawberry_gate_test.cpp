// A player who wins every level the short way and leaves strawberries behind, played through `sparkfield run` on one
// progress folder: the set must let that happen (a strawberry off some shortest line), and level 77 then answers
// as the gate does with a strawberry missing, with the count and the level select, while the last level still plays
// the ending.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "presentation/scene_names.h"
#include "scenarios/run_in_process.h"
#include "solver/level_play.h"
#include "solver/solver.h"
#include "support/test_support.h"

namespace sf::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using solver::test::Content;

std::string ShortestLine(int level) {
  solver::test::ModelLevel m = solver::test::LoadModelLevel(scene::Level(level));
  if (!m.model) return {};
  const solver::TurnModel model(*m.model);
  return solver::Solver::Moves(solver::Solver::Solve(model, model.Start()).line);
}

bool Shows(const json& state, const std::string& name) {
  for (const json& ui : state["ui"])
    if (ui["name"] == name) return true;
  return false;
}

TEST(StrawberryGate, ShortestLinesSkipAStrawberryAndLevel77StopsAtTheGateButTheEndingStillPlays) {
  setenv("SPARKFIELD_DATA", SF_SOURCE_DIR, 1);
  const fs::path data = FreshTestDir();
  const int gate = Content().game.specialLevels.strawberryGateLevel;
  const int last = Content().progress.lastLevelId;
  ASSERT_GT(gate, 0);
  ASSERT_EQ(last, gate + 1) << "the ending follows the gate";

  json state;
  for (int level = 0; level <= gate; ++level) {
    const std::string line = ShortestLine(level);
    SCOPED_TRACE("level " + std::to_string(level) + " " + line);
    ASSERT_FALSE(line.empty());
    const RunResult r = RunInProcess({scene::Level(level), "--moves", line + ";wait:10"}, data.string());
    ASSERT_EQ(r.status, 0) << r.err;
    state = r.last();
    if (level < gate) {
      ASSERT_NE(state["scene"], scene::Level(level)) << "the win leads on";
    }
  }

  const json progress = ProgressIn(data.string());
  int got = 0;
  const auto& strawberries = Content().progress.StrawberriesLevels;
  for (int level : strawberries) got += progress["strawberryGot"][level].get<int>() == 1;
  EXPECT_LT(got, static_cast<int>(strawberries.size())) << "the short way takes every strawberry";
  EXPECT_GT(got, 0) << "and some lie on it";

  // The gate's answer to a missing strawberry: the level stays, the count shows and the level select opens.
  EXPECT_EQ(state["scene"], scene::Level(gate));
  EXPECT_EQ(state["won"], true);
  EXPECT_EQ(state["windows"]["levels"], true);
  EXPECT_TRUE(Shows(state, "PadlockFinal")) << "the final level stays locked";
  const std::string count = std::to_string(got) + " / " + std::to_string(strawberries.size());
  bool counted = false;
  for (const json& t : state["texts"]) counted = counted || t.dump().find(count) != std::string::npos;
  EXPECT_TRUE(counted) << "the gate shows " << count << ": " << state["texts"].dump();

  // Picked from the level select, the last level is won the short way too and plays the ending to its end.
  const RunResult end = RunInProcess({scene::Level(last), "--moves", ShortestLine(last) + ";wait:75"}, data.string());
  ASSERT_EQ(end.status, 0) << end.err;
  EXPECT_EQ(end.last()["scene"], scene::kEnd);

  unsetenv("SPARKFIELD_DATA");
  fs::remove_all(data);
}

}  // namespace
}  // namespace sf::test
