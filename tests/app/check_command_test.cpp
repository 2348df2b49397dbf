// `sparkfield check`: what it prints and its exit codes, and every shipped content file passing it.
#include "app/check_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sf {
namespace {

// Runs the check command in this process through RunCheckCommand and looks at its exit status and
// the text it writes. Check is the one way in: a test hands it the arguments and reads the
// CheckRun that comes back. The input is fixtures from the source tree, the shipped levels folder
// and, for the gate test, a temporary copy of a fixture set. Many messages are compared whole,
// with line and column, so rewording one or moving a line in a fixture means changing the text
// here too.
const std::string kRoot = SF_SOURCE_DIR;
// Ends in a slash so that a name can follow at once; kRoot has none, so what is added to it starts
// with one.
const std::string kFixtures = kRoot + "/tests/content/fixtures/";

// The two streams stay apart so that a test can tell which one a message went to.
struct CheckRun {
  int status;
  std::string out, err;
};

// Fills Options by hand, so ParseOptions plays no part; flags such as --design travel in args
// among the files, and the command sorts them out.
CheckRun Check(std::vector<std::string> files) {
  Options o;
  o.command = "check";
  o.args = std::move(files);
  std::ostringstream out, err;
  const int status = RunCheckCommand(o, out, err);
  // The order must follow CheckRun's fields: swapping the two strings would still compile.
  return {status, out.str(), err.str()};
}

TEST(CheckCommand, GoodFilesPassWithOkLines) {
  const std::string a = kFixtures + "good/all_kinds.lvl", b = kFixtures + "good/final.lvl";
  const CheckRun r = Check({a, b});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "OK " + a + "\nOK " + b + "\n");
  EXPECT_EQ(r.err, "");
}

TEST(CheckCommand, AnyBrokenFileFailsTheRunAndIsNamed) {
  const std::string good = kFixtures + "good/final.lvl", bad = kFixtures + "broken/requirement.lvl";
  // The broken file comes first, so the OK line for the good one proves that the run goes on after
  // a failure. The message for notes.txt is about its kind, not about whether it exists.
  const CheckRun r = Check({bad, good, "missing.lvl", "notes.txt"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "OK " + good + "\n");
  EXPECT_EQ(r.err, bad +
                       ":11:22: a requirement is E (energy) or W (water), not 'X'\n"
                       "missing.lvl: no such file\n"
                       "notes.txt: not a file 'check' reads: expected a level file (.lvl), towers.json, game.json or progress.json\n");
}

TEST(CheckCommand, NoFilesIsABadCommandLine) {
  const CheckRun r = Check({});
  // 2 is a command line that cannot be used, as opposed to 1 for files that fail.
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "sparkfield check: no files given\nUsage: sparkfield check [--design [--strict]] FILE...\n");
}

// --design adds the design warnings to the check: printed on standard output, they fail the run only with --strict;
// a file with errors is refused as without --design, and a silenced warning only counts in the OK line.
TEST(CheckCommand, DesignWarningsFailTheRunOnlyWhenStrict) {
  const std::string d = kRoot + "/tests/solver/fixtures/design/";
  const std::string decorative = d + "decorative.lvl", tight = d + "tight.lvl", bad = kFixtures + "broken/requirement.lvl";
  for (const bool strict : {false, true}) {
    SCOPED_TRACE(strict ? "strict" : "not strict");
    std::vector<std::string> args = {"--design", tight, decorative};
    // One past the start puts --strict between --design and the first file.
    if (strict) args.insert(args.begin() + 1, "--strict");
    const CheckRun r = Check(args);
    EXPECT_EQ(r.status, strict ? 1 : 0) << r.err;
    // Warnings stay off standard error even when --strict turns them into a failure.
    EXPECT_EQ(r.err, "");
    // rfind from position 0 can only match at the very start, so this compares the beginning of
    // the output and leaves the rest open.
    EXPECT_EQ(r.out.rfind("OK " + tight + "\n" + decorative +
                              ":9:9: design: every winning line takes the strawberry at (2,2): it asks nothing of the "
                              "player\n",
                          0),
              0u)
        << r.out;
    // The beginning compared above holds two line ends; five in all means three more lines, whose
    // wording is not fixed here.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 5) << r.out;
  }
  // tight.lvl passes --strict by itself, so the failure in the strict pass above is down to
  // decorative.lvl.
  const CheckRun strictTight = Check({"--design", "--strict", tight});
  EXPECT_EQ(strictTight.status, 0) << strictTight.out;

  const CheckRun broken = Check({"--design", bad});
  EXPECT_EQ(broken.status, 1);
  EXPECT_EQ(broken.out, "");
  EXPECT_EQ(broken.err, bad + ":11:22: a requirement is E (energy) or W (water), not 'X'\n");

  const CheckRun alone = Check({"--strict", tight});
  EXPECT_EQ(alone.status, 2);
  EXPECT_EQ(alone.err.rfind("sparkfield check: --strict goes with --design", 0), 0u) << alone.err;
}

// progress.json's lists against the level files beside it: a set that agrees passes; one that disagrees is refused
// with a message for each disagreement, naming the level and the list (or the place in the level file).
TEST(CheckCommand, ProgressListsAreCheckedAgainstTheLevelsBesideThem) {
  const std::string good = kFixtures + "set_good/progress.json";
  const CheckRun ok = Check({good});
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_EQ(ok.out, "OK " + good + "\n");

  const std::string d = kFixtures + "set_broken/";
  const CheckRun r = Check({d + "progress.json"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  // Compared as one string, so the order counts too: the file with its own errors, then the lists,
  // then the places in level files. LVL5.lvl is set aside but still counts as present, which is
  // why only levels 3 to 4 are reported as having no files.
  EXPECT_EQ(r.err,
            d + "LVL5.lvl: has errors of its own (check it alone); the set is checked without it\n" +
                d + "progress.json: StrawberriesLevels lists level 1, but " + d + "LVL1.lvl holds no strawberry\n" +
                d + "progress.json: StrawberriesLevels lists level 7, but there is no " + d + "LVL7.lvl\n" +
                d + "progress.json: easterLevels lists level 0, but " + d + "LVL0.lvl holds no easter-egg stone\n" +
                d + "progress.json: IntermissionLevels lists level 4, but there is no " + d + "LVL4.lvl\n" +
                d + "progress.json: lastLevelId is 5, but levels 3 to 4 have no files (" + d + "LVL3.lvl ...)\n" +
                d + "progress.json: the four stones of " + d +
                "FINAL.lvl stand for the first four easterLevels, but easterLevels lists 1\n" +
                d + "LVL0.lvl:7:6: a strawberry in level 0, which StrawberriesLevels does not list: it would never count "
                    "towards the final gate\n" +
                d + "LVL1.lvl:11:8: a warp gate in level 1, which WarpLevels does not list: its warp would never count "
                    "towards the final warp gate\n" +
                d + "LVL2.lvl:7:6: an easter-egg stone in level 2, which easterLevels does not list: the final level "
                    "would never count its egg\n" +
                d + "LVL2.lvl:11:8: warp gate zone=3 leads to LVLwarp3, but there is no " + d + "LVLwarp3.lvl\n" +
                d + "LVLwarp1.lvl:2:1: LVLwarp1 says level 0, but the gate that leads here is in level 1; a warp level "
                    "says the number of the level whose gate leads there\n");
}

// The strawberry gate (levels/game.json beside the lists) asks for every strawberry: one that only a later level holds
// could never be found in time.
TEST(CheckCommand, EveryStrawberryComesBeforeTheGateThatAsksForThemAll) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / "sparkfield_check_gate";
  // A failed ASSERT below skips the clean-up at the end, and fs::copy throws when its target
  // already exists.
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const auto& entry : fs::directory_iterator(kFixtures + "set_good")) fs::copy(entry.path(), dir);
  std::ifstream shipped(kRoot + "/levels/game.json");
  std::string game((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
  const std::string gateAt77 = "\"strawberryGate\": 77";
  // Without this stop, a changed game.json would make find return npos and replace throw.
  ASSERT_NE(game.find(gateAt77), std::string::npos);
  // The set lists a strawberry in level 1. With the gate at 1 it is still in time, as the gate's
  // own level counts; with the gate at 0 it comes after.
  for (const auto& [gate, refused] : {std::pair{"1", false}, std::pair{"0", true}}) {
    SCOPED_TRACE(std::string("the gate at level ") + gate);
    std::string text = game;
    text.replace(text.find(gateAt77), gateAt77.size(), std::string("\"strawberryGate\": ") + gate);
    // The unnamed stream closes at the end of the statement, so the text is on disk before Check
    // reads it.
    std::ofstream(dir / "game.json") << text;
    const CheckRun r = Check({(dir / "progress.json").string()});
    EXPECT_EQ(r.status, refused ? 1 : 0) << r.err;
    EXPECT_EQ(r.err, refused ? (dir / "progress.json").string() +
                                   ": StrawberriesLevels lists level 1, which comes after the strawberry gate of level 0 "
                                   "(levels/game.json): the gate asks for every strawberry before it lets the player on\n"
                             : "");
  }
  fs::remove_all(dir);
}

// The shipped lists agree with the shipped levels.
TEST(CheckCommand, TheShippedLevelsAgreeWithTheirLists) {
  const CheckRun r = Check({kRoot + "/levels/progress.json"});
  EXPECT_EQ(r.status, 0) << r.err;
}

// Every level file in levels/, and the two data files, pass as the game will read them.
TEST(CheckCommand, EveryShippedContentFilePasses) {
  std::vector<std::string> files = {kRoot + "/levels/towers.json", kRoot + "/levels/game.json"};
  size_t levels = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kRoot + "/levels"))
    if (entry.path().extension() == ".lvl") files.push_back(entry.path().string()), levels++;
  // Guards against an empty pass: with no level found, the two data files alone would satisfy the
  // check below.
  EXPECT_GE(levels, 1u);
  const CheckRun r = Check(files);
  EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
}  // namespace sf
