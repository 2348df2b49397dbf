// The design warnings: fixtures whose pieces, collectibles, houses or whole level ask nothing of the player are
// named at the right places; a level where every piece matters stays quiet; a comment with a reason silences one.
#include "solver/design_lint.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "content/level_parser.h"
#include "solver/level_play.h"

namespace sf::solver::test {
namespace {

using Kind = DesignWarning::Kind;

const std::filesystem::path kFixtures = std::filesystem::path(SF_SOURCE_DIR) / "tests/solver/fixtures/design";

struct Linted {
  DesignReport report;
  std::string text;
};

Linted Lint(const std::string& name, const std::atomic<bool>* stop = nullptr) {
  const std::filesystem::path path = kFixtures / name;
  std::string text;
  EXPECT_FALSE(ReadContentFile(path, text)) << path;
  LevelParseResult parsed = ParseLevel(text, path.string());
  EXPECT_TRUE(parsed.ok()) << (parsed.errors.empty() ? "" : parsed.errors[0].ToString());
  if (!parsed.ok()) return {};
  DesignLintOptions options;
  options.stop = stop;
  return {DesignLint::Run(*parsed.level, text, Content().kinds, Content().game, options), text};
}

std::string Describe(const DesignReport& r) {
  std::string out;
  for (const DesignWarning& w : r.warnings)
    out += fmt::format("{}:{}{} {}\n", w.where.line, w.where.column, w.silenced ? " (silenced)" : "", w.message);
  return out;
}

struct Expected {
  Kind kind;
  int line, column;
  bool silenced = false;
};

struct Case {
  const char* file;
  std::vector<Expected> warnings;  // in file order
};

TEST(DesignLint, NamesWhatAsksNothingOfThePlayerAtItsPlace) {
  const std::vector<Case> cases = {
      // Every piece matters, and the level is neither won in one move nor by luck.
      {"tight.lvl", {}},
      {"decorative.lvl",
       {{Kind::Decorative, 8, 15, true},  // the rocks whose line says why they are there
        {Kind::AlwaysCollected, 9, 9},    // the strawberry on the puddle every line builds on
        {Kind::Decorative, 9, 15},        // the crystal no power comes near
        {Kind::NeverCollected, 11, 12},   // the strawberry where no line builds
        {Kind::Decorative, 11, 15}}},     // the rocks in the corner
      {"one_move.lvl", {{Kind::OneMove, 2, 1}, {Kind::Lucky, 2, 1}}},
      // The same level as a drag tutorial: a first lesson may be won by any drop.
      {"tutorial.lvl", {}},
      {"lit_first.lvl", {{Kind::Lucky, 2, 1}, {Kind::HouseLitFirst, 13, 8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Linted l = Lint(c.file);
    const DesignReport& r = l.report;
    EXPECT_FALSE(r.stopped);
    ASSERT_EQ(r.warnings.size(), c.warnings.size()) << Describe(r);
    for (size_t i = 0; i < c.warnings.size(); ++i) {
      const DesignWarning& w = r.warnings[i];
      EXPECT_EQ(w.kind, c.warnings[i].kind) << Describe(r);
      EXPECT_EQ(w.where.line, c.warnings[i].line) << Describe(r);
      EXPECT_EQ(w.where.column, c.warnings[i].column) << Describe(r);
      EXPECT_EQ(w.silenced, c.warnings[i].silenced) << Describe(r);
      EXPECT_EQ(w.message.rfind("design: ", 0), 0u) << w.message;
    }
  }
}

TEST(DesignLint, WarningsSayWhatAndWhere) {
  const Linted l = Lint("decorative.lvl");
  ASSERT_EQ(l.report.warnings.size(), 5u) << Describe(l.report);
  EXPECT_EQ(l.report.Open(), 4u);
  EXPECT_EQ(l.report.warnings[0].reason, "the corner frames the board");
  EXPECT_EQ(DesignLint::Format("d.lvl", l.report.warnings[2]),
            "d.lvl:9:15: design: removing the enemy crystal at (4,2) changes nothing: the level keeps the same "
            "winning line");
  EXPECT_EQ(l.report.warnings[3].message,
            "design: no winning line takes the strawberry at (3,0): no player who wins can find it");
  EXPECT_EQ(l.report.shortest, 4);
  EXPECT_EQ(l.report.winningLines, 1u);
}

TEST(DesignLint, AStopFlagEndsTheAnalysisWithoutWarnings) {
  const std::atomic<bool> stop{true};
  const Linted l = Lint("decorative.lvl", &stop);
  EXPECT_TRUE(l.report.stopped);
  EXPECT_TRUE(l.report.warnings.empty()) << Describe(l.report);
}

TEST(DesignLint, OnlyACommentWithAReasonSilences) {
  struct Line {
    const char* text;
    const char* reason;
  };
  const std::vector<Line> lines = {
      {"(1,1): rocks   # design: walls the worm in", "walls the worm in"},
      {"(1,1): rocks #design:walls it in  ", "walls it in"},
      {"(1,1): rocks   # design:", ""},           // no reason: not silenced
      {"(1,1): rocks   # design:   ", ""},
      {"(1,1): rocks   # the design: no", ""},    // a comment about the design is not the tag
      {"name \"# design: no\"", ""},              // inside the name's quotes
      {"name \"a \\\" # design: x\" # design: y", "y"},
      {"(1,1): rocks", ""},
  };
  for (const Line& l : lines) EXPECT_EQ(DesignLint::SilencingReason(l.text, 1), l.reason) << l.text;
  // Lines are counted over every line ending the format takes.
  const std::string text = "level 3\r\n# design: first\rboard\n  R. # design: third\n";
  EXPECT_EQ(DesignLint::SilencingReason(text, 2), "first");
  EXPECT_EQ(DesignLint::SilencingReason(text, 3), "");
  EXPECT_EQ(DesignLint::SilencingReason(text, 4), "third");
  EXPECT_EQ(DesignLint::SilencingReason(text, 9), "");
}

}  // namespace
}  // namespace sf::solver::test
