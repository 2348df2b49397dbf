// `sparkfield solve`: the shipped levels proved winnable with their lines, the difficulty table, JSON, and the exit
// status for a level that cannot be won, a file with errors and bad arguments.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/options.h"
#include "app/solve_command.h"

namespace sf {
namespace {

namespace fs = std::filesystem;

// Runs the solve command inside the test process and checks its exit status and its two text
// streams. Solve fills an Options by hand and passes string streams in place of the standard ones;
// Solved keeps what came back and splits the output into lines. The tests tell three statuses
// apart: 0 when every level asked for is winnable, 1 when a level is unwinnable or broken, and 2
// for bad arguments.
struct Solved {
  int status = 0;
  std::string out, err;
  std::vector<std::string> lines() const {
    std::vector<std::string> v;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
  }
};

// The arguments skip ParseOptions and reach the command as they are, so the command's own argument
// checks are what is tested.
Solved Solve(std::vector<std::string> args) {
  Options o;
  o.command = "solve";
  o.args = std::move(args);
  std::ostringstream out, err;
  Solved r;
  r.status = RunSolveCommand(o, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

fs::path WriteLevel(const std::string& name, const std::string& text) {
  const fs::path p = fs::path(::testing::TempDir()) / name;
  // The stream is a temporary that closes at the end of this statement, so the text is on disk
  // before the path is returned.
  std::ofstream(p) << text;
  return p;
}

TEST(SolveCommand, EveryShippedLevelIsProvedWinnableWithItsShortestLine) {
  // With no arguments the command solves the shipped levels.
  const Solved r = Solve({});
  EXPECT_EQ(r.status, 0) << r.err;
  const auto lines = r.lines();
  ASSERT_GE(lines.size(), 10u);
  // rfind with position 0 is a starts-with test. The rest of the line, after the count of winning
  // lines, is left open.
  EXPECT_EQ(lines[0].rfind("LVL0: winnable with 1 tower: 2,1  (1 winning line; ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[9].rfind("LVL9: winnable with 4 towers: 0,3;0,0;1,0;0,2  (", 0), 0u) << lines[9];
}

TEST(SolveCommand, StatsAndJsonDescribeEachLevel) {
  const Solved stats = Solve({"LVL1", "LVL7", "--stats"});
  EXPECT_EQ(stats.status, 0);
  const auto rows = stats.lines();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].substr(rows[0].rfind("| First")),
            "| First moves that can still win | Random lines that win | Players looking 1 / 2 / 3 / 4 ahead who win | "
            "Difficulty |");
  EXPECT_EQ(rows[2], "| LVL1 | 2 | 2 | 2 | 50% (1 of 2) | 33% | 100% / 100% / 100% / 100% | 1/10 |");
  EXPECT_EQ(rows[3], "| LVL7 | 4 | 2 | 5 | 40% (2 of 5) | 0.22% | 8% / 0% / 100% / 100% | 4/10 |");

  const Solved json = Solve({std::string(SF_SOURCE_DIR) + "/levels/LVL5.lvl", "--json"});
  EXPECT_EQ(json.status, 0);
  const auto j = nlohmann::json::parse(json.lines().at(0));
  EXPECT_EQ(j["level"], "LVL5");
  EXPECT_EQ(j["verdict"], "winnable");
  EXPECT_EQ(j["moves"], "1,0;3,1;3,0");
  EXPECT_EQ(j["line"], nlohmann::json::parse("[[1,0],[3,1],[3,0]]"));
  EXPECT_EQ(j["winningLines"], 1);
  EXPECT_EQ(j["firstMoves"], 3);
  EXPECT_EQ(j["firstMovesWinning"], 1);
  EXPECT_GT(j["nodes"], 0);
  EXPECT_GT(j["randomShare"], 0.01);
  EXPECT_LT(j["randomShare"], 0.02);
  ASSERT_EQ(j["lookahead"].size(), 4u);
  EXPECT_EQ(j["lookahead"][3], 1.0);  // three towers: a player who looks four ahead sees the whole line
  EXPECT_EQ(j["lookaheadExact"], true);
  EXPECT_GE(j["difficulty"], 1);
  EXPECT_LE(j["difficulty"], 10);
}

TEST(SolveCommand, ALevelThatCannotBeWonOrIsBrokenFailsAndBadArgumentsAreRefused) {
  // The puddle is the only tile a tower stands on, and the house wants energy.
  const fs::path dry = WriteLevel("dry.lvl", "level 3\ntowers arc\nboard\n  .. .. H. .. ..\n  .. .. .. .. ..\n"
                                             "  .. .. .~ .. ..\n  .. .. .. .. ..\nend\n(2,3): house needs=E size=1\n");
  const Solved unwinnable = Solve({dry.string(), "LVL0"});
  EXPECT_EQ(unwinnable.status, 1);
  EXPECT_EQ(unwinnable.lines().at(0).rfind("dry: cannot be won  (", 0), 0u) << unwinnable.out;
  EXPECT_EQ(unwinnable.lines().at(1).rfind("LVL0: winnable", 0), 0u) << "the other levels are still solved";

  const Solved broken = Solve({std::string(SF_SOURCE_DIR) + "/tests/scenarios/fixtures/broken.lvl"});
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.err.find("broken.lvl:11:22: "), std::string::npos) << broken.err;
  EXPECT_NE(broken.err.find("not 'X'"), std::string::npos) << broken.err;

  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {"--max-seconds", "0"}, {"--max-seconds", "soon"}, {"--max-towers", "2.5"}, {"--max-towers"}, {"--fast"},
           {"--max-boards", "0"}, {"--max-boards", "many"}, {"--max-memory", "0.5"}}) {
    const Solved r = Solve(bad);
    EXPECT_EQ(r.status, 2) << bad[0];
    EXPECT_NE(r.err.find("Usage: sparkfield solve"), std::string::npos);
  }

  // The line is proved within the cap, its winning lines are not counted; a cap too small for the proof says so.
  const Solved uncounted = Solve({"LVL18", "--max-boards", "20"});
  EXPECT_EQ(uncounted.status, 0);
  EXPECT_EQ(uncounted.lines().at(0), "LVL18: winnable with 4 towers: 2,0;1,0;1,1;0,0  (winning lines not counted "
                                     "within 20 boards; --max-boards lets it keep more)");
  const Solved unproved = Solve({"LVL18", "--max-boards", "2"});
  EXPECT_EQ(unproved.status, 1);
  EXPECT_EQ(unproved.lines().at(0), "LVL18: not proved within 2 boards (--max-boards lets it keep more)");

  const char* argv[] = {"sparkfield", "solve", "LVL2", "--max-towers", "1", "--json"};
  const ParseResult parsed = ParseOptions(6, const_cast<char**>(argv));
  EXPECT_TRUE(parsed.error.empty()) << parsed.error;
  EXPECT_EQ(parsed.options.args, (std::vector<std::string>{"LVL2", "--max-towers", "1", "--json"}));
  EXPECT_EQ(Solve(parsed.options.args).status, 1) << "LVL2 needs two towers";
}

}  // namespace
}  // namespace sf
