// `sparkfield check`: what it prints and its exit codes, and every shipped content file passing it.
#include "app/check_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace sf {
namespace {

const std::string kRoot = SF_SOURCE_DIR;
const std::string kFixtures = kRoot + "/tests/content/fixtures/";

struct CheckRun {
  int status;
  std::string out, err;
};

CheckRun Check(std::vector<std::string> files) {
  Options o;
  o.command = "check";
  o.args = std::move(files);
  std::ostringstream out, err;
  const int status = RunCheckCommand(o, out, err);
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
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "sparkfield check: no files given\nUsage: sparkfield check FILE...\n");
}

// Every level file in levels/, and the two data files, pass as the game will read them.
TEST(CheckCommand, EveryShippedContentFilePasses) {
  std::vector<std::string> files = {kRoot + "/levels/towers.json", kRoot + "/levels/game.json"};
  size_t levels = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kRoot + "/levels"))
    if (entry.path().extension() == ".lvl") files.push_back(entry.path().string()), levels++;
  EXPECT_GE(levels, 1u);
  const CheckRun r = Check(files);
  EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
}  // namespace sf
