// The program as a process: what it prints must arrive (standard output on a full disk, a screenshot that cannot be
// written), and a save that fails is told to the player while the game goes on.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace sf {
namespace {

struct Exit {
  int status = -1;
  std::string err;
};

// Runs `binary` (the game's, unless a test names another) with standard output going to `out`.
Exit RunProgram(const std::string& binary, std::vector<std::string> args, const std::string& out = "/dev/null") {
  // One file per test process: ctest runs the tests of this file side by side.
  const auto errFile =
      std::filesystem::path(::testing::TempDir()) / ("sparkfield_process_err_" + std::to_string(getpid()));
  const pid_t pid = fork();
  if (pid == 0) {
    const int o = open(out.c_str(), O_WRONLY);
    const int e = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(o, 1);
    dup2(e, 2);
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::ostringstream err;
  err << std::ifstream(errFile).rdbuf();
  std::error_code ec;
  std::filesystem::remove(errFile, ec);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err.str()};
}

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
