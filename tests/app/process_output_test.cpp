// The program as a process: what it prints must arrive (standard output on a full disk, a screenshot that cannot be
// written), and a save that fails is told to the player while the game goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace sf {
namespace {

using Exit = test::ProgramExit;
using test::RunProgram;

Exit RunGame(std::vector<std::string> args, const std::string& out = "/dev/null") {
  return RunProgram(SF_BINARY, std::move(args), out);
}

TEST(Process, OutputThatCannotBeWrittenIsAFailure) {
  const std::string data = (std::filesystem::path(::testing::TempDir()) / "sparkfield_process_data").string();
  const std::string level = std::string(SF_SOURCE_DIR) + "/levels/LVL0.lvl";
  const std::vector<std::vector<std::string>> commands = {
      {"--version"}, {"--help"}, {"check", level}, {"progress", "--data-dir", data}, {"run", "LVL0", "--moves", "2,1"}};
  for (const auto& args : commands) {
    SCOPED_TRACE(args.front());
    EXPECT_EQ(RunGame(args).status, 0);
    const Exit full = RunGame(args, "/dev/full");
    EXPECT_NE(full.status, 0);
    EXPECT_NE(full.err.find("sparkfield: cannot write to standard output"), std::string::npos) << full.err;
  }
  const Exit shot = RunGame({"--headless", "--data-dir", data, "--frames", "2", "--screenshot", "/dev/full"});
  EXPECT_EQ(shot.status, 1);
  EXPECT_NE(shot.err.find("cannot write /dev/full: No space left on device"), std::string::npos) << shot.err;
}

TEST(Process, ASaveThatFailsIsToldAndTheGameGoesOn) {
  // A folder in which no file can be made, not even by root; the level's start saves the language.
  const Exit r = RunGame({"--headless", "--dev", "--level", "0", "--data-dir", "/proc/self", "--frames", "60"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("sparkfield: progress was not saved: cannot create /proc/self/playerInfo1.dat"),
            std::string::npos)
      << r.err;
}

// `sparkfield` starts the game program beside it for the game; the tool commands are its own.
TEST(Process, WithoutTheGameProgramTheToolsWorkAndTheGameSaysWhereItLooked) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / ("sparkfield_alone_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string alone = (dir / "sparkfield").string();
  std::filesystem::copy_file(SF_BINARY, alone, std::filesystem::copy_options::overwrite_existing);

  EXPECT_EQ(RunProgram(alone, {"check", std::string(SF_SOURCE_DIR) + "/levels/LVL0.lvl"}).status, 0);
  const Exit game = RunProgram(alone, {"--headless", "--frames", "1"});
  EXPECT_EQ(game.status, 1);
  EXPECT_NE(game.err.find("sparkfield: cannot find the game program (sparkfield-game); looked in:\n  " +
                          (dir / "sparkfield-game").string()),
            std::string::npos)
      << game.err;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sf
