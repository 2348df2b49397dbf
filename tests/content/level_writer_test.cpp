// Writing levels back to text: every shipped level and the fixtures read back to the same level, an unchanged edit is
// the file byte for byte, and an edit rewrites only the lines whose content changed.
#include "content/level_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/level_parser.h"
#include "platform/storage.h"

namespace sf {
namespace {

using namespace level;

const std::string kSource = SF_SOURCE_DIR;

std::string ReadText(const std::filesystem::path& path) {
  std::optional<std::string> text = Storage::ReadFile(path);
  EXPECT_TRUE(text) << path;
  return text.value_or("");
}

LevelDescription Parse(const std::string& text, const std::string& name) {
  LevelParseResult r = ParseLevel(text, name);
  for (const ContentError& e : r.errors) ADD_FAILURE() << e.ToString() << "\n" << text;
  return r.ok() ? *r.level : LevelDescription{};
}

std::vector<std::filesystem::path> LevelFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(kSource + "/levels"))
    if (e.path().extension() == ".lvl") files.push_back(e.path());
  for (const char* f : {"all_kinds.lvl", "final.lvl"}) files.push_back(kSource + "/tests/content/fixtures/good/" + f);
  std::sort(files.begin(), files.end());
  return files;
}

Tile& At(LevelDescription& d, int x, int y) { return d.rows[static_cast<size_t>(3 - y)][static_cast<size_t>(x)]; }

TEST(LevelWriter, EveryLevelReadsBackTheSame) {
  const auto files = LevelFiles();
  ASSERT_GT(files.size(), 80u);
  for (const auto& path : files) {
    SCOPED_TRACE(path.string());
    const std::string text = ReadText(path);
    const LevelDescription first = Parse(text, path.filename().string());
    // A new file says the same level...
    const std::string fresh = WriteLevel(first);
    EXPECT_TRUE(SameLevel(first, Parse(fresh, path.filename().string()))) << fresh;
    // ...and saving an unchanged level keeps the file as it was.
    EXPECT_EQ(WriteLevel(first, text, first), text);
  }
}

TEST(LevelWriter, SameLevelSeesEveryKindOfChange) {
  const std::string text = ReadText(kSource + "/tests/content/fixtures/good/all_kinds.lvl");
  const LevelDescription base = Parse(text, "all_kinds.lvl");
  using Change = void (*)(LevelDescription&);
  const std::vector<std::pair<const char*, Change>> changes = {
      {"name", [](LevelDescription& d) { d.settings.levelName = "x"; }},
      {"queue", [](LevelDescription& d) { d.settings.towerPrefab[2] = 1; }},
      {"auto-move",
       [](LevelDescription& d) {
         d.settings.autoMoveTargets[1] = Cell{0, 0};
       }},
      {"edge loop", [](LevelDescription& d) { d.settings.edgeLoop = false; }},
      {"house need",
       [](LevelDescription& d) { std::get<House>(At(d, 0, 3).children[0].value).requiredResources.pop_back(); }},
      {"mine pattern", [](LevelDescription& d) { std::get<Mine>(At(d, 3, 3).children[0].value).patternKind = 2; }},
      {"worm order", [](LevelDescription& d) { std::get<Worm>(At(d, 4, 2).children[0].value).turnOrder = 5; }},
      {"hidden", [](LevelDescription& d) { At(d, 1, 0).active = false; }},
      {"field order", [](LevelDescription& d) { std::swap(At(d, 3, 1).children[1], At(d, 3, 1).children[2]); }},
      {"teleporter", [](LevelDescription& d) { d.teleporters[0].path[0].x = 1; }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    LevelDescription d = base;
    change(d);
    EXPECT_FALSE(SameLevel(base, d));
  }
}

TEST(LevelWriter, AnEditRewritesOnlyWhatChanged) {
  const std::string path = kSource + "/levels/LVL12.lvl";
  const std::string text = ReadText(path);
  const LevelDescription before = Parse(text, "LVL12.lvl");
  LevelDescription after = before;
  // A house needs more, a new mine with its own pattern (a tile line), the queue gets a third tower, the board loops.
  std::get<House>(At(after, 1, 3).children[0].value).requiredResources.push_back(kWater);
  At(after, 0, 0).children = {Content{Mine{2}, {}}};
  after.settings.towerPrefab[2] = 2;
  after.settings.edgeLoop = true;
  // And the toggle rock on (3,1) goes, which the picture alone says.
  At(after, 3, 1).children.erase(At(after, 3, 1).children.begin());

  const std::string edited = WriteLevel(after, text, before);
  EXPECT_TRUE(SameLevel(after, Parse(edited, "LVL12.lvl"))) << edited;
  // Comments stay, including the one after the name; the changed lines are rewritten in place.
  EXPECT_NE(edited.find("# Level 12: toggle rocks."), std::string::npos) << edited;
  EXPECT_NE(edited.find("name \"13\"   # the title splash"), std::string::npos) << edited;
  EXPECT_NE(edited.find("towers up up side\nedge-loop\nlesson toggle-rocks\n\nboard\n"), std::string::npos) << edited;
  EXPECT_NE(edited.find("  .+ .+ .+ .+ .+\n"), std::string::npos) << edited;
  EXPECT_NE(edited.find("  M. .. .. .. ..\n"), std::string::npos) << edited;
  EXPECT_NE(edited.find("(1,3): house needs=E,W size=1\n(3,3): house needs=E size=1\n(0,0): mine pattern=side\n"),
            std::string::npos)
      << edited;
  EXPECT_NE(edited.find("# The rock on (3,1) is open now"), std::string::npos) << edited;

  // Clearing a tile that had a tile line removes the line, and nothing else moves.
  LevelDescription cleared = before;
  At(cleared, 3, 3).children.clear();
  const std::string clearedText = WriteLevel(cleared, text, before);
  EXPECT_TRUE(SameLevel(cleared, Parse(clearedText, "LVL12.lvl"))) << clearedText;
  EXPECT_EQ(clearedText.find("(3,3)"), std::string::npos) << clearedText;
  EXPECT_NE(clearedText.find("  .. H. .. .. ..\n"), std::string::npos) << clearedText;
}

TEST(LevelWriter, NamesWithQuotesAndBackslashesSurvive) {
  LevelDescription d =
      Parse("level 3\nboard\n.. .. .. .. ..\n.. .. .. .. ..\n.. .. .. .. ..\n.. .. .. .. ..\nend\n", "x");
  d.settings.levelName = "a \"quoted\" \\ name # not a comment";
  const LevelDescription back = Parse(WriteLevel(d), "x");
  EXPECT_EQ(back.settings.levelName, d.settings.levelName);
}

}  // namespace
}  // namespace sf
