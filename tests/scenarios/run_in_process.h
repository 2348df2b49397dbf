// `sparkfield run` and `sparkfield progress` called in the test's own process (the run's content folder comes from
// SPARKFIELD_DATA): every printed state as JSON, standard error and the exit status.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/progress_command.h"
#include "app/run_command.h"
#include "platform/device.h"
#include "support/test_support.h"

namespace sf::test {

struct RunResult {
  int status = 0;
  std::vector<nlohmann::json> states;  // one per printed line
  std::string err;
  const nlohmann::json& last() const { return states.back(); }
};

inline RunResult RunInProcess(std::vector<std::string> args, const std::string& dataDir,
                              PlatformKind platform = PlatformKind::Desktop) {
  Options o;
  o.command = "run";
  o.args = std::move(args);
  o.dataDir = dataDir;
  o.platform = platform;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  RunResult r;
  r.status = RunRunCommand(o);
  const std::string out = testing::internal::GetCapturedStdout();
  r.err = testing::internal::GetCapturedStderr();
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) r.states.push_back(nlohmann::json::parse(line));
  return r;
}

// What `sparkfield progress --json --data-dir DIR` prints.
inline nlohmann::json ProgressIn(const std::string& dataDir) {
  Options o;
  o.command = "progress";
  o.args = {"--json"};
  o.dataDir = dataDir;
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunProgressCommand(o), 0);
  return nlohmann::json::parse(testing::internal::GetCapturedStdout());
}

// In a printed state, the interface element (`ui`) or the text (`texts`) of that name; null when there is none.
inline nlohmann::json Named(const nlohmann::json& state, const char* list, const std::string& name) {
  for (const nlohmann::json& e : state[list])
    if (e["name"] == name) return e;
  return nullptr;
}

// Runs on a data folder of the test's own (this process's: the same test may run at the same time from another build
// or checkout), with the shipped levels as their content.
class RunFolderTest : public ::testing::Test {
 protected:
  std::filesystem::path data;

  void SetUp() override {
    data = FreshTestDir();
    setenv("SPARKFIELD_DATA", SF_SOURCE_DIR, 1);
  }
  void TearDown() override {
    unsetenv("SPARKFIELD_DATA");
    std::filesystem::remove_all(data);
  }
  RunResult Run(std::vector<std::string> args, PlatformKind platform = PlatformKind::Desktop) {
    return RunInProcess(std::move(args), data.string(), platform);
  }
  nlohmann::json Progress() { return ProgressIn(data.string()); }
  static nlohmann::json Element(const nlohmann::json& state, const std::string& name) {
    return Named(state, "ui", name);
  }
  static nlohmann::json TextNamed(const nlohmann::json& state, const std::string& name) {
    return Named(state, "texts", name);
  }
  // A text's words, empty when there is no text of that name.
  static std::string TextOf(const nlohmann::json& state, const std::string& name) {
    const nlohmann::json t = TextNamed(state, name);
    return t.is_null() ? "" : t["text"].get<std::string>();
  }
};

}  // namespace sf::test
