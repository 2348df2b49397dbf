// `sparkfield run` and `sparkfield progress` called in the test's own process (the run's content folder comes from
// SPARKFIELD_DATA): every printed state as JSON, standard error and the exit status.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/progress_command.h"
#include "app/run_command.h"
#include "platform/device.h"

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

}  // namespace sf::test
