// The tower kinds file: the six kinds as designed, and a broken file refused with the place of the fault.
#include "content/tower_kinds.h"

#include <gtest/gtest.h>

#include <set>

namespace sf {
namespace {

using Offsets = std::vector<TowerOffset>;

TEST(TowerKinds, TheSixKindsAsDesigned) {
  TowerKindsResult r = LoadTowerKinds(std::string(SF_SOURCE_DIR) + "/levels/towers.json");
  // Each loading error is reported as its own failure before the assertion below ends the test, so
  // a broken file shows its faults and `r.kinds` is never dereferenced without a result.
  for (const ContentError& e : r.errors) ADD_FAILURE() << e.ToString();
  ASSERT_TRUE(r.ok());
  const TowerKinds& k = *r.kinds;
  // A kind's place in the array, its id and its entry in the name table must agree, and looking
  // the name up has to lead back to the same number.
  for (int i = 0; i < kTowerKindCount; ++i) {
    EXPECT_EQ(k.kinds[i].id, i);
    EXPECT_EQ(k.kinds[i].name, kTowerKindNames[i]);
    EXPECT_EQ(TowerKindId(kTowerKindNames[i]), i);
  }
  // These are vector comparisons, so the order of the offsets counts as well as their values: the
  // same three cells listed in another order would fail.
  EXPECT_EQ(k.Find("arc")->powerOffsets, (Offsets{{-1, -1}, {0, -2}, {1, -1}}));
  EXPECT_EQ(k.Find("up")->powerOffsets, (Offsets{{0, -1}, {0, -2}, {0, -3}}));
  EXPECT_EQ(k.Find("side")->powerOffsets, (Offsets{{-1, 0}, {1, 0}, {-2, 0}, {2, 0}}));
  const TowerKind& horizontal = *k.Find("horizontal");
  const TowerKind& vertical = *k.Find("vertical");
  EXPECT_EQ(std::pair(horizontal.shiftX, horizontal.shiftY), std::pair(1, 0));
  EXPECT_EQ(std::pair(vertical.shiftX, vertical.shiftY), std::pair(0, 1));
  EXPECT_FALSE(horizontal.powerOffsets.empty() || vertical.powerOffsets.empty());  // both shift towers also power
  const TowerKind& bomb = *k.Find("bomb");
  EXPECT_TRUE(bomb.powerOffsets.empty());
  // The set drops order and repeats, so the three checks below pin the shape alone: eight distinct
  // cells, none at {0, 0} and none more than one step away, can only be the full ring of a 3 by 3
  // square.
  std::set<std::pair<int, int>> around;
  for (const TowerOffset& o : bomb.bombOffsets) around.emplace(o.x, o.y);
  EXPECT_EQ(around.size(), 8u);
  EXPECT_FALSE(around.count({0, 0}));
  for (const auto& [x, y] : around) EXPECT_TRUE(std::abs(x) <= 1 && std::abs(y) <= 1);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(k.kinds[i].bombOffsets.empty()) << i;
  EXPECT_EQ(k.minePowerOffsets, (Offsets{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}));
  EXPECT_EQ(k.Find("laser"), nullptr);
}

TEST(TowerKinds, RefusesABrokenFile) {
  // A valid file to damage one piece at a time.
  const std::string good = R"({"kinds": [
  {"id": 0, "name": "arc", "power": [[-1, -1]]},
  {"id": 1, "name": "up", "power": [[0, -1]]},
  {"id": 2, "name": "side", "power": [[1, 0]]},
  {"id": 3, "name": "horizontal", "power": [], "shiftX": 1},
  {"id": 4, "name": "vertical", "power": [], "shiftY": 1},
  {"id": 5, "name": "bomb", "power": [], "bomb": [[1, 1]]}],
 "mine": {"power": [[0, 1]]}})";
  // The undamaged text has to parse, otherwise an error below could come from the base and not
  // from the damage.
  ASSERT_TRUE(ParseTowerKinds(good, "t.json").ok());
  // Only the first match is replaced, in a fresh copy. `from` must occur in `good`: if it doesn't,
  // `find` gives npos and `replace` throws.
  const auto damaged = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {damaged("[[0, 1]]}}", "[[0, 1]]"),
       "t.json:8:28: not valid JSON: syntax error while parsing object - unexpected "
       "end of input; expected '}'"},
      {damaged("\"id\": 1,", "\"id\": 2,"),
       "t.json:3:4: kinds[1].id: the kinds are listed in id order; this place holds id 1"},
      {damaged("\"name\": \"up\"", "\"name\": \"down\""), "t.json:3:13: kinds[1].name: kind 1 is \"up\", not \"down\""},
      {damaged("\"shiftY\": 1}", "\"shiftY\": 1, \"shiftX\": 1}"),
       "t.json:6:3: kinds[4]: a tower shifts its row or its column, not both: one of shiftX and shiftY is 0"},
      {damaged("[[1, 0]]", "[[1, 0], [5, 0]]"),
       "t.json:4:47: kinds[2].power[1]: an offset's x is -4 to 4 and its y -3 to 3"},
      {damaged("[[1, 0]]", "[[1, 0], [1, 0]]"), "t.json:4:47: kinds[2].power[1]: [1, 0] is listed twice"},
      {damaged("[[1, 0]]", "[[1, \"0\"]]"),
       "t.json:4:39: kinds[2].power[0]: expected an offset [x, y] of two whole numbers"},
      {damaged("\"shiftX\": 1", "\"shiftx\": 1"),
       "t.json:5:48: kinds[3].shiftx: unknown key; expected id, name, power, "
       "shiftX, shiftY, bomb"},
      {damaged("\"shiftX\": 1", "\"shiftX\": 1, \"shiftX\": 2"),
       "t.json:5:61: the key \"shiftX\" is given twice in one object"},
      {damaged("{\"id\": 5, \"name\": \"bomb\", \"power\": [], \"bomb\": [[1, 1]]}", "{\"id\": 5, \"name\": \"bomb\"}"),
       "t.json:7:3: kinds[5]: expected \"power\", the power pattern in cascade order"},
  };
  for (const auto& c : cases) {
    TowerKindsResult r = ParseTowerKinds(c.text, "t.json");
    EXPECT_FALSE(r.ok()) << c.error;
    // One piece of damage must give exactly one error, with no follow-on errors. Asserting this
    // also guards the `errors[0]` read below.
    ASSERT_EQ(r.errors.size(), 1u) << c.error;
    EXPECT_EQ(r.errors[0].ToString(), c.error);
  }
  // A file that can't be opened comes back through the same error list, with a path but no line or
  // column.
  EXPECT_EQ(LoadTowerKinds("/nonexistent/towers.json").errors.at(0).ToString(),
            "/nonexistent/towers.json: no such file");
}

}  // namespace
}  // namespace sf
