// One of our programs run as a process, for the tests of what it prints and how it ends: its exit status and what
// it wrote to standard error.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace sf::test {

struct ProgramExit {
  int status = -1;  // the exit status, -1 when the program did not exit by itself
  std::string err;
};

// Runs `binary ARGS` with standard output going to `out`, without the environment variables `unset` (a display,
// say).
inline ProgramExit RunProgram(const std::string& binary, std::vector<std::string> args,
                              const std::string& out = "/dev/null", std::initializer_list<const char*> unset = {}) {
  // One file per test process: ctest runs the tests side by side.
  const auto errFile =
      std::filesystem::path(::testing::TempDir()) / ("sparkfield_program_err_" + std::to_string(getpid()));
  const pid_t pid = fork();
  if (pid == 0) {
    for (const char* name : unset) ::unsetenv(name);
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

}  // namespace sf::test
