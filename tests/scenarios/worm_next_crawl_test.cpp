// A worm's head lays a faint mark on the tile it will crawl onto next turn, turned the way it goes, so that the
// player can plan around the worm: the mark is where the worm's next step really goes, it follows the board as
// towers change it, and it goes with the worm when a bomb blows the worm away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "board/tile.h"
#include "board/tileset.h"
#include "enemies/worm.h"
#include "platform/node.h"
#include "solver/level_play.h"

namespace sf::test {
namespace {

using solver::test::GameSide;

struct Mark {
  bool shown = false;
  int x = -1, y = -1;
  int direction = -1;  // Worm::MOVE_UP ...
};

Worm* Head(GameSide& g) {
  for (Worm* w : g.world.FindObjectsOfType<Worm>(true))
    if (w->isHead) return w;
  return nullptr;
}

Mark MarkOf(GameSide& g) {
  Mark m;
  Worm* head = Head(g);
  Node* n = head ? head->nextCrawlMark.get() : nullptr;
  if (!n || !n->activeInHierarchy()) return m;
  Tileset* board = g.world.FindObjectOfType<Tileset>();
  const Tile* t = board ? board->GetTileAt(n->position(), false) : nullptr;
  if (!t) return m;
  m.shown = true;
  m.x = t->x;
  m.y = t->y;
  const int quarter = static_cast<int>(std::lround(-n->rotation().z / 90.0f));
  m.direction = ((quarter % 4) + 4) % 4;
  return m;
}

TEST(WormNextCrawl, TheMarkLiesWhereTheNextStepGoesAndPointsThatWay) {
  // Level 11: the head on (1,0) faces its tail on (0,0), finds no field there and turns clockwise, up onto (1,1).
  const struct {
    const char* before;  // towers played first
    Mark expected;
    const char* why;
  } cases[] = {
      {"", {true, 1, 1, Worm::MOVE_UP}, "at the start: up, the first way with a field"},
      {"3,0", {true, 2, 0, Worm::MOVE_DOWN}, "up, then right onto (2,1): facing right, it turns down"},
      {"2,1", {false, -1, -1, -1}, "turned left by the tower in its way, it has no field left beside it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    GameSide g;
    std::string error;
    ASSERT_TRUE(g.Open("LVL11", &error)) << error;
    if (*c.before) {
      ASSERT_TRUE(g.Do(c.before, &error)) << error;
    }
    const Mark m = MarkOf(g);
    EXPECT_EQ(m.shown, c.expected.shown);
    EXPECT_EQ(m.x, c.expected.x);
    EXPECT_EQ(m.y, c.expected.y);
    EXPECT_EQ(m.direction, c.expected.direction);
  }
}

TEST(WormNextCrawl, TheWormTakesTheMarkedStep) {
  GameSide g;
  std::string error;
  ASSERT_TRUE(g.Open("LVL11", &error)) << error;
  for (const char* move : {"3,0", "2,2"}) {
    SCOPED_TRACE(move);
    const Mark m = MarkOf(g);
    ASSERT_TRUE(m.shown);
    Worm* head = Head(g);
    // The start tile is the first entry, once the head has looked for it on its first turn.
    const size_t before = std::max<size_t>(head->visited.size(), 1);
    ASSERT_TRUE(g.Do(move, &error)) << error;
    ASSERT_GT(head->visited.size(), before);
    const Tile* first = head->visited[before].get();
    EXPECT_EQ(first->x, m.x);
    EXPECT_EQ(first->y, m.y);
  }
}

TEST(WormNextCrawl, ABlownAwayWormShowsNoMark) {
  // Level 45: a bomb blows the whole worm away.
  GameSide g;
  std::string error;
  ASSERT_TRUE(g.Open("LVL45", &error)) << error;
  EXPECT_TRUE(MarkOf(g).shown);
  ASSERT_TRUE(g.Do("1,0", &error)) << error;
  EXPECT_FALSE(MarkOf(g).shown);
}

}  // namespace
}  // namespace sf::test
