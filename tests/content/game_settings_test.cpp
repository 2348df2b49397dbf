// The game manager's scene settings file: the values the game starts with, and a broken file refused.
#include "content/game_settings.h"

#include <gtest/gtest.h>

#include "platform/storage.h"

namespace sf {
namespace {

// Checks the reading of the game settings against the shipped game.json. One test loads the file
// and compares chosen values; the other spoils a copy of the same text in one place per case and
// expects an exact error. Both depend on the shipped file, so changing a value or moving a line
// there means updating the expectations here.
const std::string kGameJson = std::string(SF_SOURCE_DIR) + "/levels/game.json";

TEST(GameSettings, ReadsTheShippedSettings) {
  GameSettingsResult r = LoadGameSettings(kGameJson);
  // The errors are reported before the ASSERT, so a refused file shows its reasons and not just a
  // failed ok().
  for (const ContentError& e : r.errors) ADD_FAILURE() << e.ToString();
  ASSERT_TRUE(r.ok());
  const GameSettings& s = *r.settings;
  EXPECT_FLOAT_EQ(s.delayPowerFx, 0.4f);
  EXPECT_FLOAT_EQ(s.delayPowerLargeFx, 0.5f);
  EXPECT_EQ(s.lastLevelIdBEFOREFAKE, 29);
  EXPECT_TRUE(s.OPENlastLEVEL);
  EXPECT_EQ(s.CrystalPrefab, "crystal");
  EXPECT_EQ(s.WaterSpread2Prefab, "waterSpread2");
  EXPECT_EQ(s.powerUpFlashEffect, "powerUpFlash");
  EXPECT_EQ(s.bubbleCreep, "bubbleCreep");
  EXPECT_EQ(s.waterOff, "waterOff");
  EXPECT_EQ(s.blooms[4], "bloom4");
  EXPECT_EQ(s.grounds[3], "ground3");
  const SpecialLevels& special = s.specialLevels;
  EXPECT_EQ(special.rocketLevel, 40);
  EXPECT_EQ(special.strawberryGateLevel, 77);
  EXPECT_EQ(special.yearMarkerLevels, (std::array<int, 5>{73, 74, 75, 76, 77}));
  EXPECT_EQ(special.autoMoveLevel, 57);
  // Ranges include both ends: for 25 to 39 the levels 25 and 39 are inside, 24 and 40 outside.
  EXPECT_TRUE(special.creepUnderTowerLevels.Contains(25) && special.creepUnderTowerLevels.Contains(39));
  EXPECT_FALSE(special.creepUnderTowerLevels.Contains(24) || special.creepUnderTowerLevels.Contains(40));
  EXPECT_TRUE(special.creepBubbleLevels.Contains(34) && !special.creepBubbleLevels.Contains(33));
  // The backdrop: levels 0 to 40 the first set, 41 to 66 the second, the rest the fourth; warp levels the third.
  for (const auto& [level, set] : std::vector<std::pair<int, int>>{{0, 0}, {40, 0}, {41, 1}, {66, 1}, {67, 3}, {99, 3}})
    EXPECT_EQ(special.LevelSetOf(level, false), set) << level;
  // The warp flag outranks the level number: level 5 would otherwise fall in set 0, but gets the
  // warp set, 2.
  EXPECT_EQ(special.LevelSetOf(5, true), 2);
}

TEST(GameSettings, RefusesABrokenFile) {
  const std::string good = *Storage::ReadFile(kGameJson);
  // Replaces the first match of from in a copy of the good text. If the text is not found, the
  // test fails and names it, which happens when game.json changes without this table. No
  // replacement contains a line break, so the line numbers in the errors are those of the shipped
  // file.
  const auto damaged = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
  };
  // A bad value is reported at its key, so -1 and "fast" both give 8:3. A missing key has no place
  // of its own and is reported at the object that should hold it: without CrystalPrefab the error
  // is at templates, 37:3, while a bad CrystalPrefab is at 39:5. The level set case fails because
  // its last level, 30, is below the 40 of the set before it.
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {damaged("\"delayPowerFx\": 0.4", "\"delayPowerFx\": -1"),
       "g.json:8:3: delayPowerFx: expected a number from 0.0 to 10.0"},
      {damaged("\"delayPowerFx\": 0.4", "\"delayPowerFx\": \"fast\""),
       "g.json:8:3: delayPowerFx: expected a number, not a text"},
      {damaged("\"OPENlastLEVEL\": true", "\"OPENlastLEVEL\": 1"),
       "g.json:14:3: OPENlastLEVEL: expected true or false, not a number"},
      {damaged("\"CrystalPrefab\": \"crystal\",", ""), "g.json:37:3: templates: expected \"CrystalPrefab\""},
      {damaged("\"CrystalPrefab\": \"crystal\"", "\"CrystalPrefab\": \"two words\""),
       "g.json:39:5: templates.CrystalPrefab: expected a name without spaces, 1 to 100 characters"},
      {damaged(", \"bloom4\"", ""), "g.json:63:5: templates.blooms: expected a list of 5 names"},
      {damaged("\"tint\": \"whiteTint\",", "\"tint\": \"whiteTint\", \"tnit\": \"x\","),
       "g.json:59:26: templates.tnit: unknown template setting"},
      {damaged("\"lastLevelIdBEFOREFAKE\"", "\"lastLevelId\""),
       "g.json:12:3: lastLevelId: unknown key; expected delayPowerFx, delayPowerLargeFx, lastLevelIdBEFOREFAKE, "
       "OPENlastLEVEL, specialLevels, templates, sprites"},
      {damaged("[73, 74, 75, 76, 77]", "[73, 74]"),
       "g.json:25:5: specialLevels.yearMarkers: expected a list of 5 level numbers"},
      {damaged("\"rocket\": 40", "\"rocket\": 400"), "g.json:21:5: specialLevels.rocket: expected -1 to 99"},
      {damaged("\"creepUnderTowers\": [25, 39]", "\"creepUnderTowers\": [39, 25]"),
       "g.json:31:5: specialLevels.creepUnderTowers: expected [first, last]: two level numbers from 0 to 99, the first "
       "not above the last"},
      {damaged("{\"last\": 66, \"set\": 1}", "{\"last\": 30, \"set\": 1}"),
       "g.json:33:44: specialLevels.levelSets[1].last: the level sets go in rising order of their last levels"},
      {damaged("\"warpLevelSet\": 2", "\"warpLevelSet\": 4"), "g.json:34:5: specialLevels.warpLevelSet: expected 0 to 3"},
  };
  for (const auto& c : cases) {
    GameSettingsResult r = ParseGameSettings(c.text, "g.json");
    EXPECT_FALSE(r.ok()) << c.error;
    // Guards errors[0] below. Only the first error is compared, so a case may produce more than
    // one.
    ASSERT_GE(r.errors.size(), 1u) << c.error;
    EXPECT_EQ(r.errors[0].ToString(), c.error);
  }
}

}  // namespace
}  // namespace sf
