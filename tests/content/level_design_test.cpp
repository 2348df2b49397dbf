// The editor's model of a level: tools on cells, worms built segment by segment, values stepped, the queue and the
// settings, undo and redo, and the text it saves, which the game reads back as the same level.
#include "content/level_design.h"

#include <gtest/gtest.h>

#include "content/level_writer.h"
#include "platform/storage.h"

namespace sf {
namespace {

using namespace level;

std::vector<ContentKind> Kinds(const LevelDesign& d, Cell c) {
  std::vector<ContentKind> out;
  for (const Content& k : d.level().TileAt(c)->children) out.push_back(k.kind());
  return out;
}

// The design's text must read back as the design itself.
void ExpectReadsBack(const LevelDesign& d) {
  LevelParseResult r = d.Check();
  for (const ContentError& e : r.errors) ADD_FAILURE() << e.ToString() << "\n" << d.Text();
  if (r.ok()) {
    EXPECT_TRUE(SameLevel(*r.level, d.level())) << d.Text();
  }
}

TEST(LevelDesign, ToolsPutPiecesOverFieldsAndClearTiles) {
  using K = ContentKind;
  LevelDesign d;
  EXPECT_TRUE(d.Apply(DesignTool::Energy, {1, 1}));
  EXPECT_TRUE(d.Apply(DesignTool::Water, {1, 1}));
  EXPECT_TRUE(d.Apply(DesignTool::Rocks, {1, 1}));
  EXPECT_EQ(Kinds(d, {1, 1}), (std::vector<K>{K::Rocks, K::EnergyField, K::WaterField}));
  // A piece takes the place of the one before; the fields stay.
  EXPECT_TRUE(d.Apply(DesignTool::Strawberry, {1, 1}));
  EXPECT_EQ(Kinds(d, {1, 1}), (std::vector<K>{K::Strawberry, K::EnergyField, K::WaterField}));
  EXPECT_TRUE(d.Apply(DesignTool::Energy, {1, 1}));  // energy again takes it away
  EXPECT_EQ(Kinds(d, {1, 1}), (std::vector<K>{K::Strawberry, K::WaterField}));
  EXPECT_TRUE(d.Apply(DesignTool::Hidden, {4, 0}));
  EXPECT_FALSE(d.level().TileAt({4, 0})->active);
  ExpectReadsBack(d);
  EXPECT_TRUE(d.Apply(DesignTool::Erase, {1, 1}));
  EXPECT_TRUE(d.level().TileAt({1, 1})->children.empty());
  // Clearing an empty tile changes nothing, and is no step to undo.
  const int version = d.version();
  EXPECT_FALSE(d.Apply(DesignTool::Erase, {1, 1}));
  EXPECT_EQ(d.version(), version);
}

TEST(LevelDesign, WormsGrowFromTheirTailAndGoWithTheirHead) {
  LevelDesign d;
  ASSERT_TRUE(d.Apply(DesignTool::WormHead, {0, 3}));
  ASSERT_TRUE(d.Apply(DesignTool::WormBody, {1, 3}));
  ASSERT_TRUE(d.Apply(DesignTool::WormBody, {1, 2}));
  // Not next to the tail: refused, with the reason.
  EXPECT_FALSE(d.Apply(DesignTool::WormBody, {4, 0}));
  EXPECT_FALSE(d.note().empty());
  // A second worm gets the next letter; its head's values step on.
  ASSERT_TRUE(d.Apply(DesignTool::WormHead, {4, 0}));
  EXPECT_EQ(d.level().TileAt({4, 0})->children[0].as<Worm>()->name, "B");
  EXPECT_TRUE(d.CycleValue({4, 0}));
  EXPECT_TRUE(d.CycleOrder({4, 0}));
  const Worm& b = *d.level().TileAt({4, 0})->children[0].as<Worm>();
  EXPECT_EQ(b.moveCount, 3);
  EXPECT_EQ(b.turnOrder, 1);
  ExpectReadsBack(d);
  // The head's tile cleared takes the whole worm with it.
  ASSERT_TRUE(d.Apply(DesignTool::Erase, {0, 3}));
  EXPECT_TRUE(d.level().TileAt({1, 3})->children.empty());
  EXPECT_TRUE(d.level().TileAt({1, 2})->children.empty());
  ExpectReadsBack(d);
}

TEST(LevelDesign, ValuesQueueSettingsAndUndo) {
  LevelDesign d;
  d.Apply(DesignTool::House, {2, 3});
  d.AddNeed({2, 3}, kWater);
  d.CycleSize({2, 3});
  d.ToggleHouseCreep({2, 3});
  const House& h = *d.level().TileAt({2, 3})->children[0].as<House>();
  EXPECT_EQ(h.requiredResources, (std::vector<int>{kEnergy, kWater}));
  EXPECT_EQ(h.size, 2);
  EXPECT_TRUE(h.creep);
  d.Apply(DesignTool::Mine, {0, 0});
  d.CycleValue({0, 0});
  EXPECT_EQ(d.level().TileAt({0, 0})->children[0].as<Mine>()->patternKind, 0);

  // Queue: arc, up; then swapped, with its auto-move target; then the first taken out.
  d.CycleQueue(0);
  d.CycleQueue(1);
  d.CycleQueue(1);
  d.ToggleAutoMove(1, {0, 1});
  EXPECT_EQ(d.level().settings.towerPrefab, (std::array<int, 5>{0, 1, -1, -1, -1}));
  d.MoveQueue(1, -1);
  EXPECT_EQ(d.level().settings.towerPrefab, (std::array<int, 5>{1, 0, -1, -1, -1}));
  EXPECT_EQ(d.level().settings.autoMoveTargets[0], (Cell{0, 1}));
  d.ToggleLoopTowers();
  d.ToggleEdgeLoop();
  d.SetLevelNumber(42);
  d.SetName("43");
  ExpectReadsBack(d);
  const std::string full = d.Text();
  d.RemoveQueue(0);
  EXPECT_EQ(d.level().settings.towerPrefab, (std::array<int, 5>{0, -1, -1, -1, -1}));
  EXPECT_FALSE(d.level().settings.autoMoveTargets[0]);

  // Undo walks back step by step; redo forward again; a new edit ends the redo list.
  ASSERT_TRUE(d.Undo());
  EXPECT_EQ(d.Text(), full);
  ASSERT_TRUE(d.Redo());
  EXPECT_NE(d.Text(), full);
  ASSERT_TRUE(d.Undo());
  d.Apply(DesignTool::Rocks, {4, 3});
  EXPECT_FALSE(d.CanRedo());
  while (d.CanUndo()) d.Undo();
  EXPECT_TRUE(SameLevel(d.level(), LevelDesign().level()));
}

TEST(LevelDesign, AnOpenedFileKeepsItsWordsWhereNothingChanged) {
  const auto path = std::filesystem::path(SF_SOURCE_DIR) / "levels" / "LVL12.lvl";
  const std::string text = Storage::ReadFile(path).value_or("");
  LevelParseResult r = ParseLevel(text, "LVL12.lvl");
  ASSERT_TRUE(r.ok());
  LevelDesign d(*r.level, text);
  EXPECT_EQ(d.Text(), text);
  d.Apply(DesignTool::Strawberry, {0, 0});
  const std::string edited = d.Text();
  EXPECT_NE(edited.find("# Level 12: toggle rocks."), std::string::npos);
  EXPECT_NE(edited.find("  s. .. .. .. ..\n"), std::string::npos) << edited;
  d.Undo();
  EXPECT_EQ(d.Text(), text);
}

}  // namespace
}  // namespace sf
