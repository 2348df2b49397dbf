// The store's scene settings in levels/progress.json: the shipped file, and clear refusals of broken ones.
#include <gtest/gtest.h>

#include "store/progress_settings.h"

namespace sf {
namespace {

TEST(ProgressSettings, TheShippedFileHoldsTheGamesLevels) {
  std::string error;
  const auto s = ProgressSettings::LoadFile(ProgressSettings::DefaultFile(), &error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->lastLevelId, 78);
  // Level 77's strawberry gate is the fifth intermission; the "Freeganin" achievement needs 10 strawberries.
  ASSERT_GE(s->IntermissionLevels.size(), 5u);
  EXPECT_EQ(s->IntermissionLevels[4], 77);
  EXPECT_GE(s->StrawberriesLevels.size(), 10u);
  EXPECT_FALSE(s->WarpLevels.empty());
}

TEST(ProgressSettings, BrokenFilesAreRefusedWithTheFileAndTheProblem) {
  const std::string good =
      R"({"saveVersion": "1", "lastLevelId": 78, "StrawberriesLevels": [3], "WarpLevels": [13],
          "easterLevels": [], "IntermissionLevels": [77]})";
  struct Case {
    std::string text;
    const char* error;
  } cases[] = {
      {"{\n  \"saveVersion\": \"1\",\n  oops\n}", "line 3"},
      {"[1, 2]", "one JSON object"},
      {std::string(good).replace(good.find("\"1\""), 3, "\"../x\""), "\"saveVersion\" may hold"},
      {std::string(good).replace(good.find("78"), 2, "100"), "\"lastLevelId\""},
      {std::string(good).replace(good.find("[3]"), 3, "[3, -1]"), "\"StrawberriesLevels\" entry 2"},
      {std::string(good).replace(good.find("[13]"), 4, "13"), "\"WarpLevels\" must be a list"},
      {std::string(good).replace(good.find("\"easterLevels\": [],"), 19, ""), "\"easterLevels\" is missing"},
      {std::string(good).replace(good.find("{") + 1, 0, "\"lastLevel\": 3,"), "unknown setting \"lastLevel\""},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ProgressSettings::Parse(c.text, "levels/progress.json", &error)) << c.text;
    EXPECT_EQ(error.rfind("levels/progress.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  std::string error;
  EXPECT_TRUE(ProgressSettings::Parse(good, "x", &error)) << error;
}

}  // namespace
}  // namespace sf
