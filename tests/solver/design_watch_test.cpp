// The solver watching a design: the verdict arrives in two steps (the figures, then the lint's warnings), a newer
// design stops the search of an older one and only its own verdict comes.
#include "solver/design_watch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "content/level_parser.h"
#include "platform/background.h"
#include "platform/storage.h"
#include "support/test_support.h"

namespace sf::solver {
namespace {

LevelDescription Level(const std::string& name, std::string* text = nullptr) {
  const auto path = std::filesystem::path(SF_SOURCE_DIR) / "levels" / name;
  const std::string t = Storage::ReadFile(path).value_or("");
  if (text) *text = t;
  LevelParseResult r = ParseLevel(t, name);
  EXPECT_TRUE(r.ok()) << name;
  return r.ok() ? *r.level : LevelDescription{};
}

// Polls until the verdict is linted (or the generous deadline passes); every verdict seen is kept.
std::vector<DesignVerdict> Watch(DesignWatch& watch) {
  std::vector<DesignVerdict> seen;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (std::chrono::steady_clock::now() < deadline) {
    if (!kJobsHaveThreads) RunWaitingJob();
    if (auto v = watch.Poll()) {
      seen.push_back(*v);
      if (v->linted) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return seen;
}

TEST(DesignWatch, GivesTheFiguresThenTheWarnings) {
  DesignWatch watch(test::TowerData(), test::GameData());
  std::string text;
  watch.Submit(7, Level("LVL7.lvl", &text), text);
  const std::vector<DesignVerdict> seen = Watch(watch);
  ASSERT_FALSE(seen.empty());
  const DesignVerdict& last = seen.back();
  EXPECT_EQ(last.version, 7);
  EXPECT_TRUE(last.linted);
  EXPECT_TRUE(last.result.winnable());
  EXPECT_EQ(last.result.line.size(), 4u);
  EXPECT_EQ(last.difficulty, PlayerModel::Difficulty(last.players, last.result.randomShare));
  EXPECT_GE(last.difficulty, 1);
  EXPECT_FALSE(watch.busy());
  EXPECT_FALSE(watch.Poll());  // each step is handed out once
}

TEST(DesignWatch, ANewerDesignStopsTheOlderOne) {
  DesignWatch watch(test::TowerData(), test::GameData());
  std::string big, small;
  const LevelDescription slow = Level("LVL78.lvl", &big);
  watch.Submit(1, slow, big);
  watch.Submit(2, Level("LVL0.lvl", &small), small);
  const std::vector<DesignVerdict> seen = Watch(watch);
  ASSERT_FALSE(seen.empty());
  for (const DesignVerdict& v : seen) EXPECT_EQ(v.version, 2);
  EXPECT_EQ(seen.back().result.line.size(), 1u);
  // Cancelled, nothing more comes.
  watch.Submit(3, slow, big);
  watch.Cancel();
  if (!kJobsHaveThreads) RunWaitingJob();
  EXPECT_FALSE(watch.Poll());
  EXPECT_FALSE(watch.busy());
}

}  // namespace
}  // namespace sf::solver
