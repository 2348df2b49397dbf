// `sparkfield run`: a level file played headless from a script, through the pointer, reported as JSON.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/options.h"
#include "app/run_command.h"

namespace sf {
namespace {

struct RunResult {
  int status = 0;
  std::vector<nlohmann::json> states;  // one per printed line
  std::string err;
};

RunResult RunLevel(std::vector<std::string> args) {
  Options o;
  o.command = "run";
  o.args = std::move(args);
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

TEST(RunCommand, TheFirstLevelIsWonWithOneTowerAndTheWinIsRecorded) {
  const RunResult r = RunLevel({std::string(SF_SOURCE_DIR) + "/levels/LVL0.lvl", "--moves", "2,1"});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.states.size(), 1u);
  const auto& s = r.states[0];
  std::printf("%s\n", s.dump(2).c_str());
  EXPECT_TRUE(s["won"].get<bool>());
}

}  // namespace
}  // namespace sf
