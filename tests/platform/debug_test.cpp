// The log functions' formats in development and release builds.
#include <gtest/gtest.h>

#include <regex>

#include "platform/debug.h"

namespace sf {
namespace {

// Checks which log calls reach a sink in development and in release mode, and with what level and
// text. Each test builds a Capture first and switches the mode afterwards, because the mode to
// restore is read while the object is being constructed. The sink keeps the object's address, so a
// Capture has to stay in place until its destructor has removed the sink.
struct Capture {
  std::vector<std::pair<LogLevel, std::string>> lines;
  int id;
  bool wasDev = Debug::development();
  Capture() {
    Debug::SetStderr(false);
    id = Debug::AddSink([this](LogLevel l, const std::string& s) { lines.emplace_back(l, s); });
  }
  ~Capture() {
    Debug::RemoveSink(id);
    Debug::SetDevelopment(wasDev);
    Debug::SetStderr(true);
  }
};

TEST(Debug, DevelopmentBuildPrefixesLocalTimeExceptForLogFormat) {
  Capture c;
  Debug::SetDevelopment(true);
  Debug::Log("power change na zasob");
  Debug::LogWarning("w");
  Debug::LogError("e");
  Debug::LogFormat("{} of {}", 3, 5);
  ASSERT_EQ(c.lines.size(), 4u);
  // regex_match has to cover the whole line, so 09:05:07:042 followed by " : " and the message
  // passes, while extra text at either end fails.
  const std::regex stamped(R"(\d\d:\d\d:\d\d:\d\d\d : power change na zasob)");
  EXPECT_TRUE(std::regex_match(c.lines[0].second, stamped)) << c.lines[0].second;
  EXPECT_EQ(c.lines[1].first, LogLevel::Warning);
  EXPECT_EQ(c.lines[2].first, LogLevel::Error);
  EXPECT_EQ(c.lines[3].second, "3 of 5");
  EXPECT_TRUE(std::regex_match(Debug::Now(), std::regex(R"(([01]\d|2[0-3]):[0-5]\d:[0-5]\d:\d{3})")));
}

TEST(Debug, ReleaseBuildWritesOnlyExceptions) {
  Capture c;
  Debug::SetDevelopment(false);
  Debug::Log("a");
  Debug::LogWarning("b");
  Debug::LogError("c");
  Debug::LogFormat("{}", 1);
  Debug::LogException(std::runtime_error("bad"));
  ASSERT_EQ(c.lines.size(), 1u);
  EXPECT_EQ(c.lines[0].first, LogLevel::Exception);
  EXPECT_NE(c.lines[0].second.find("bad"), std::string::npos);
}

}  // namespace
}  // namespace sf
