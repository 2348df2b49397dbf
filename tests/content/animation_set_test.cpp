// The animation set format: what a file turns into, and errors that name the file, line and column.
#include "content/animation_set.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "content/sprite_library.h"

namespace sf {
namespace {

// Parses animation set texts and checks the clips, rules and errors that come out. The fixture
// prepares one colour, a sprite with four frames (mark) and one with a single frame (dot), so
// every frame reference in the tests has a known answer. AddSet hands back an error or nothing, so
// ASSERT_FALSE on its result means success. Sets are resolved against the sprites when they are
// added, which is why the sprites have to be in place first.
struct AnimationSetTest : ::testing::Test {
  SpriteLibrary sprites;
  AnimationLibrary lib;
  void SetUp() override {
    // The palette gives r its colour before the sprite texts use it as a pixel. A failed ASSERT
    // here makes gtest skip the test body.
    ASSERT_FALSE(sprites.palette().Parse("r ff0000\n", "palette.txt"));
    ASSERT_FALSE(sprites.AddSprite("sprite mark\nframe\nr\nframe\nr\nframe\nr\nframe\nr\n", "mark.txt"));
    ASSERT_FALSE(sprites.AddSprite("sprite dot\nframe\nr\n", "dot.txt"));
  }
};

TEST_F(AnimationSetTest, ParsesClipsFramesAndRules) {
  const char* text =
      "# a marker\n"
      "set marker   # trailing comment\n"
      "renderer Body\n"
      "\n"
      "clip idle loop fps 4 frames mark:0-2 mark:1*2 - dot\n"
      "clip back once frames mark:3-1\n"
      "clip all fps 2 once frames mark\n"
      "on trigger poke -> back then all\n"
      "state PowerUpTile -> back\n"
      "when int state == 1 and not bool warp and float speed >= 0.5 -> all\n"
      "otherwise -> idle\n";
  ASSERT_FALSE(lib.AddSet(text, "marker.txt", &sprites));
  const AnimationSet* set = lib.Find("marker");
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->renderer, "Body");
  ASSERT_EQ(set->clips.size(), 3u);
  const AnimationClip& idle = set->clips[0];
  // Frame 0 is stored under the plain sprite name and the others as name:N. mark:0-2 gives three
  // entries, mark:1*2 holds one frame for two entries, '-' becomes an empty name, and dot is the
  // seventh.
  EXPECT_EQ(idle.frames, (std::vector<std::string>{"mark", "mark:1", "mark:2", "mark:1", "mark:1", "", "dot"}));
  EXPECT_TRUE(idle.loop);
  // Seven entries at 4 frames per second last 1.75 seconds; held and empty frames count like the
  // others.
  EXPECT_FLOAT_EQ(idle.length(), 7 / 4.0f);
  // A range written from high to low plays backwards.
  EXPECT_EQ(set->clips[1].frames, (std::vector<std::string>{"mark:3", "mark:2", "mark:1"}));
  EXPECT_FALSE(set->clips[1].loop);
  EXPECT_FLOAT_EQ(set->clips[1].fps, 10);  // the default
  // A bare sprite name stands for all its frames, four for mark.
  EXPECT_EQ(set->clips[2].frames.size(), 4u);
  ASSERT_EQ(set->rules.size(), 4u);
  EXPECT_EQ(set->rules[0].kind, AnimationRule::Kind::Trigger);
  EXPECT_EQ(set->rules[0].thenClip, "all");
  EXPECT_EQ(set->rules[1].name, "PowerUpTile");
  const auto& when = set->rules[2].conditions;
  ASSERT_EQ(when.size(), 3u);
  EXPECT_EQ(when[0].kind, AnimationCondition::Kind::Int);
  EXPECT_EQ(when[1].parameter, "warp");
  // 'not bool warp' is stored as a comparison with 0.
  EXPECT_EQ(when[1].value, 0);
  EXPECT_EQ(when[2].op, AnimationCondition::Op::Ge);
  EXPECT_FLOAT_EQ(when[2].value, 0.5f);
  EXPECT_EQ(set->rules[3].kind, AnimationRule::Kind::Otherwise);
}

TEST_F(AnimationSetTest, ErrorsNameFileLineAndColumn) {
  struct Case {
    const char* text;
    int line, column;
    const char* message;
  };
  // Columns count from 1 and point at the offending word or number: in 'mark:4' that is the 4 in
  // column 20, not the sprite. A missing word is placed where it would start after one space, so
  // 'clip a loop', 11 characters long, gives 13. Ten dot*1000 reach exactly 10000 frames, and the
  // eleventh entry at column 105 goes over.
  const Case cases[] = {
      {"clip a frames dot\n", 1, 1, "expected 'set NAME'"},
      {"set s\nset t\n", 2, 1, "named twice"},
      {"set s\n", 1, 1, "has no clip"},
      {"", 1, 1, "names no set"},
      {"set s\nclip a frames dot\nclip a frames dot\n", 3, 6, "already defined on line 2"},
      {"set s\nclip a fps 0 frames dot\n", 2, 12, "frames per second"},
      {"set s\nclip a fast frames dot\n", 2, 8, "expected loop, once"},
      {"set s\nclip a loop\n", 2, 13, "expected 'frames'"},
      {"set s\nclip a frames\n", 2, 15, "lists no frames"},
      {"set s\nclip a frames ghost:0\n", 2, 15, "no sprite named 'ghost'"},
      {"set s\nclip a frames mark:4\n", 2, 20, "has 4 frames (0 to 3)"},
      {"set s\nclip a frames mark:x\n", 2, 20, "frame number"},
      {"set s\nclip a frames dot*0\n", 2, 19, "hold count"},
      {"set s\nclip a frames dot*1000 dot*1000 dot*1000 dot*1000 dot*1000 dot*1000 dot*1000 dot*1000 dot*1000 "
       "dot*1000 dot\n", 2, 105, "at most 10000 frames"},
      {"set s\nclip a frames dot\nwhen int n = 1 -> a\n", 3, 12, "expected ==, !="},
      {"set s\nclip a frames dot\nwhen int n == 1.5 -> a\n", 3, 15, "whole number"},
      {"set s\nclip a frames dot\nwhen not int n == 1 -> a\n", 3, 10, "bool parameters only"},
      {"set s\nclip a frames dot\nwhen bool b a\n", 3, 13, "expected '-> CLIP'"},
      {"set s\nclip a frames dot\nwhen bool b ->\n", 3, 16, "clip's name after '->'"},
      {"set s\nclip a frames dot\nwhen bool b -> b\n", 3, 16, "no clip named 'b'"},
      {"set s\nclip a frames dot\non trigger t -> a then z\n", 3, 24, "no clip named 'z'"},
      {"set s\nclip a frames dot\non poke -> a\n", 3, 4, "expected 'on trigger"},
      {"set s\nclip a frames dot\notherwise -> a extra\n", 3, 16, "unexpected 'extra'"},
      {"set s\nclip a frames dot\ndance\n", 3, 1, "unknown line 'dance'"},
  };
  for (const Case& c : cases) {
    // Nearly all cases name their set s, so a shared library could mix up their results. A new one
    // also lets the last check show that a refused set leaves no name behind.
    AnimationLibrary fresh;
    auto e = fresh.AddSet(c.text, "bad.txt", &sprites);
    ASSERT_TRUE(e) << c.text;
    EXPECT_EQ(e->file, "bad.txt");
    EXPECT_EQ(std::pair(e->line, e->column), std::pair(c.line, c.column)) << c.text << "\n" << e->ToString();
    EXPECT_NE(e->message.find(c.message), std::string::npos) << c.text << "\n" << e->ToString();
    EXPECT_TRUE(fresh.Names().empty());
  }
}

TEST_F(AnimationSetTest, ASetNamedTwiceIsRefusedAndTheFirstKept) {
  ASSERT_FALSE(lib.AddSet("set s\nclip a frames dot\n", "one.txt", &sprites));
  auto e = lib.AddSet("set s\nclip b frames dot\n", "two.txt", &sprites);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->ToString(), "two.txt:1:1: set 's' is already defined in one.txt");
  // The first text defines clip a and the second clip b, so finding a shows that the first set was
  // not replaced.
  EXPECT_TRUE(lib.Find("s")->FindClip("a"));
}

TEST_F(AnimationSetTest, ADirectoryKeepsTheGoodSetsAndReportsTheBadOnes) {
  // The process id keeps test processes that run at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("sf_anim_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto write = [&](const char* name, const char* text) {
    FILE* f = std::fopen((dir / name).string().c_str(), "w");
    std::fputs(text, f);
    // Closing flushes the text to disk before LoadDirectory reads it.
    std::fclose(f);
  };
  write("a.txt", "set a\nclip x frames dot\n");
  write("b.txt", "set b\nclip x frames nothing:0\n");
  // With one error expected in total, this file must be passed over because of its extension.
  write("notes.md", "not a set");
  const auto errors = lib.LoadDirectory(dir, &sprites);
  // Removed before the assertions, because a failing ASSERT returns at once and would leave the
  // directory behind.
  std::filesystem::remove_all(dir);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].ToString(), (dir / "b.txt").string() + ":2:15: no sprite named 'nothing'");
  EXPECT_EQ(lib.Names(), std::vector<std::string>{"a"});
}

}  // namespace
}  // namespace sf
