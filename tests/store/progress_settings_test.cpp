// The store's scene settings in levels/progress.json: the shipped file, and clear refusals of broken ones.
#include <gtest/gtest.h>

#include "store/progress_settings.h"

namespace sf {
namespace {

TEST(ProgressSettings, TheShippedFileHoldsTheGamesLevels) {
  const ProgressSettingsResult r = ProgressSettings::LoadFile(ProgressSettings::DefaultFile());
  // Asserted because the next line dereferences the settings, which a failed load does not have.
  ASSERT_TRUE(r.ok()) << r.errors.front();
  const ProgressSettings* s = &*r.settings;
  EXPECT_EQ(s->lastLevelId, 78);
  // Level 77's strawberry gate is the fifth intermission; the "Freeganin" achievement needs 10 strawberries.
  ASSERT_GE(s->IntermissionLevels.size(), 5u);
  // Index 4 is the fifth entry; the size check above must stay an assertion, since this access
  // would otherwise run past a shorter list.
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
      {"{\n  \"saveVersion\": \"1\",\n  oops\n}", "p.json:3:3: not valid JSON"},
      {"[1, 2]", "p.json:1:1: expected an object"},
      {std::string(good).replace(good.find("\"1\""), 3, "\"../x\""),
       "p.json:1:2: saveVersion: expected at most 32 letters, digits, '_', '-' or '.'"},
      {std::string(good).replace(good.find("78"), 2, "100"), "p.json:1:22: lastLevelId: expected 0 to 99"},
      {std::string(good).replace(good.find("[3]"), 3, "[3, -1]"),
       "p.json:1:67: StrawberriesLevels[1]: expected a level number from 0 to 99, not -1"},
      {std::string(good).replace(good.find("[13]"), 4, "13"),
       "p.json:1:68: WarpLevels: expected a list of level numbers"},
      {std::string(good).replace(good.find("\"easterLevels\": [],"), 19, ""), "p.json:1:1: expected \"easterLevels\""},
      {std::string(good).replace(good.find("{") + 1, 0, "\"lastLevel\": 3,"), "p.json:1:2: lastLevel: unknown key"},
      // A number no double holds is refused like any other fault, not thrown past the reader.
      {"{\n  \"saveVersion\": 1e400}", "p.json:2:18: not valid JSON: number overflow parsing '1e400'"},
      // A // comment ended by a carriage return or a NUL ends there, as the parser reads it (the scanner that
      // places values once looped forever on these).
      {"{\"saveVersion\": [1 //\r]} /*\n} */", "p.json:1:2: saveVersion: expected a text, not a list"},
      {std::string("{\"saveVersion\": [1 //\0]} /*\n} */", 33), "p.json:1:2: saveVersion: expected a text, not a list"},
  };
  for (const auto& c : cases) {
    const ProgressSettingsResult r = ProgressSettings::Parse(c.text, "p.json");
    EXPECT_FALSE(r.ok()) << c.text;
    ASSERT_FALSE(r.errors.empty()) << c.text;
    EXPECT_EQ(r.errors[0].ToString().rfind(c.error, 0), 0u) << r.errors[0];
  }
  EXPECT_TRUE(ProgressSettings::Parse(good, "x").ok());
}

}  // namespace
}  // namespace sf
