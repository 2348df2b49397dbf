// Worms through the turn cycle: where a head goes first and how it turns, two worms that want one tile, a two-step
// turn that eats fields under the restart lock and its undo, the slide across a wrapping edge, bombs, and turn ids far
// past the twenty-five a worm level is planned for.
#include <algorithm>
#include <map>

#include "enemies/enemy_fixture.h"
#include "platform/animator.h"

namespace sf::test {
namespace {

// One cell of a test board: its symbol and, when the symbol needs one, its tile line.
struct Put {
  int x, y;
  std::string symbol;
  std::string line;
};

// A board with a house that is never powered at (0,3) and energy for the towers at (4,3), plus `puts`.
std::string Level(int number, const std::string& settings, const std::vector<Put>& puts) {
  std::map<std::pair<int, int>, std::string> symbols{{{0, 3}, "H."}, {{4, 3}, ".+"}};
  std::string lines = "(0,3): house needs=W,W,W\n";
  for (const Put& p : puts) {
    symbols[{p.x, p.y}] = p.symbol;
    if (!p.line.empty()) lines += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + "): " + p.line + "\n";
  }
  std::string text = "level " + std::to_string(number) + "\n" + settings + "\nboard\n";
  for (int y = 3; y >= 0; --y) {
    text += " ";
    for (int x = 0; x < 5; ++x) {
      auto it = symbols.find({x, y});
      text += " " + (it == symbols.end() ? std::string("..") : it->second);
    }
    text += "\n";
  }
  return text + "end\n" + lines;
}

class Worms : public EnemyFixture {
 protected:
  const nlohmann::json& First(const nlohmann::json& state) { return state["worms"].at(0); }
  // The first worm's head (the worm that crawls first).
  Worm* Head() {
    for (Worm* w : world.FindObjectsOfType<Worm>(true))
      if (w->isHead) return w;
    return nullptr;
  }
  int Direction() { return Head()->preferedMoveDir; }
  bool Disabled() { return First(State())["disabled"]; }
  int Explosions(bool reverse) {
    int n = 0;
    for (Animator* a : world.FindObjectsOfType<Animator>(true))
      if (a->animationSet == "bombExplosion" && a->GetBool("reverse") == reverse) ++n;
    return n;
  }
};

TEST_F(Worms, AHeadTriesItsFirstDirectionThenTurnsClockwise) {
  const struct {
    const char* name;
    std::vector<Put> worm;  // head first
    std::vector<Put> fields;
    const char* dxdy;
    Cells after;  // head first
    int direction;
  } cases[] = {
      {"beside its segment it tries towards it, then up",
       {{2, 1, "W.", "worm A head moves=1"}, {1, 1, "w.", "worm A 1"}},
       {{2, 2, ".+", ""}, {3, 1, ".+", ""}}, "dx = 1, dy = 0", {{2, 2}, {2, 1}}, Worm::MOVE_UP},
      {"above its segment it goes on up",
       {{2, 2, "W.", "worm A head moves=1"}, {2, 1, "w.", "worm A 1"}},
       {{2, 3, ".~", ""}, {3, 2, ".+", ""}}, "dx = 0, dy = 1", {{2, 3}, {2, 2}}, Worm::MOVE_UP},
      {"with nothing to eat above it turns right",
       {{2, 2, "W.", "worm A head moves=1"}, {2, 1, "w.", "worm A 1"}},
       {{1, 2, ".+", ""}, {3, 2, ".+", ""}}, "dx = 0, dy = 1", {{3, 2}, {2, 2}}, Worm::MOVE_RIGHT},
      {"left of its segment it tries right, then down",
       {{2, 1, "W.", "worm A head moves=1"}, {3, 1, "w.", "worm A 1"}},
       {{2, 0, ".+", ""}, {1, 1, ".+", ""}}, "dx = -1, dy = 0", {{2, 0}, {2, 1}}, Worm::MOVE_DOWN},
      {"below its segment it goes on down",
       {{2, 1, "W.", "worm A head moves=1"}, {2, 2, "w.", "worm A 1"}},
       {{2, 0, ".+", ""}, {1, 1, ".+", ""}}, "dx = 0, dy = -1", {{2, 0}, {2, 1}}, Worm::MOVE_DOWN},
  };
  int number = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Put> puts = c.worm;
    puts.insert(puts.end(), c.fields.begin(), c.fields.end());
    PlayText(Level(number++, "towers arc", puts));
    const size_t mark = Mark();
    Place(4, 3);
    Settle();
    const auto lines = LinesSince(mark);
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.dxdy), lines.end());
    EXPECT_EQ(WormCells(), std::vector<Cells>{c.after});
    EXPECT_EQ(Direction(), c.direction);
  }
}

TEST_F(Worms, AHeadWithNothingToEatStaysAndLocksNothing) {
  PlayText(Level(1, "towers arc", {{2, 1, "W.", "worm A head"}, {1, 1, "w.", "worm A 1"}, {3, 2, ".+", ""}}));
  Place(4, 3);
  Settle();
  EXPECT_TRUE(Has("Lock for 0"));
  EXPECT_EQ(WormCells(), (std::vector<Cells>{{{2, 1}, {1, 1}}}));
  Do("undo");
  Settle();
  EXPECT_TRUE(Has("Undo Tile not found?"));
  EXPECT_EQ(WormCells(), (std::vector<Cells>{{{2, 1}, {1, 1}}}));
}

// Both heads want (2,2): A from the left, B from the right. The lower order takes it; with equal orders the worm the
// board picture shows first (rows from the top, each from the left) does; the other turns clockwise to its next field.
TEST_F(Worms, OfTwoWormsThatWantOneTileTheFirstInTurnOrderTakesIt) {
  const struct {
    int orderA, orderB;
    bool aFirst;
  } cases[] = {{1, 2, true}, {2, 1, false}, {0, 0, true}, {5, 5, true}};
  int number = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "A order=" << c.orderA << ", B order=" << c.orderB);
    PlayText(Level(number++, "towers arc",
                   {{1, 2, "W.", "worm A head moves=1 order=" + std::to_string(c.orderA)},
                    {0, 2, "w.", "worm A 1"},
                    {3, 2, "W.", "worm B head moves=1 order=" + std::to_string(c.orderB)},
                    {4, 2, "w.", "worm B 1"},
                    {2, 2, ".+", ""},
                    {1, 1, ".+", ""},
                    {3, 3, ".+", ""}}));
    Place(4, 3);
    Settle();
    const Cells a = c.aFirst ? Cells{{2, 2}, {1, 2}} : Cells{{1, 1}, {1, 2}};  // A: left, up, right, then down
    const Cells b = c.aFirst ? Cells{{3, 3}, {3, 2}} : Cells{{2, 2}, {3, 2}};  // B: right, down, left, then up
    EXPECT_EQ(WormCells(), c.aFirst ? (std::vector<Cells>{a, b}) : (std::vector<Cells>{b, a}));
  }
}

TEST_F(Worms, ATwoStepTurnEatsItsFieldsUnderTheLockAndTheUndoGivesEverythingBack) {
  PlayText(Level(1, "towers arc",
                 {{1, 1, "W.", "worm A head"}, {0, 1, "w.", "worm A 1"}, {0, 2, "w.", "worm A 2"},
                  {2, 1, ".+", ""}, {3, 1, ".~", ""}}));
  Place(4, 3);
  ASSERT_TRUE(RunUntil([this] { return Has("Lock for 1.2"); }, 5));
  EXPECT_GE(host->lockedFor, 1.2f - 1e-4f);
  Worm* head = On<Worm>(3, 1);
  ASSERT_TRUE(head) << "the head stands on its last tile at once";
  ASSERT_TRUE(RunUntil([head] { return head->animator->GetInteger("state") == Worm::ANIM_STATE_HEAD_ATTACK; }, 1));
  EXPECT_FALSE(ShowsField(2, 1)) << "the first bite";
  int bursts = 0;
  for (Animator* a : world.FindObjectsOfType<Animator>()) bursts += a->animationSet == "sandExplosion";
  EXPECT_EQ(bursts, 1);
  Settle();
  EXPECT_EQ(WormCells(), (std::vector<Cells>{{{3, 1}, {2, 1}, {1, 1}}})) << "every segment takes the tile ahead";
  EXPECT_FALSE(ShowsField(3, 1));
  EXPECT_FALSE(TileAt(2, 1)->CanBuild());
  EXPECT_EQ(TileAt(3, 1)->powerLvl, -1) << "the kind stays, only its field is eaten";

  Do("undo");
  Settle();
  EXPECT_EQ(WormCells(), (std::vector<Cells>{{{1, 1}, {0, 1}, {0, 2}}}));
  EXPECT_TRUE(ShowsField(2, 1));
  EXPECT_TRUE(ShowsField(3, 1));
  EXPECT_TRUE(TileAt(3, 1)->CanBuild());
  EXPECT_EQ(head->node()->position(), TileAt(1, 1)->node()->position());
  EXPECT_EQ(Direction(), Worm::MOVE_LEFT) << "the head turns back to where it looked before the turn";
}

// The head ate every tile it arrived on, but not the one it started on: an undo that brings it home leaves that tile's
// field as it was.
TEST_F(Worms, AnUndoThatBringsAHeadHomeLeavesItsStartTileAsItWas) {
  PlayText(Level(1, "towers arc arc", {{1, 1, "W+", "worm A head; energy"}, {0, 1, "w.", "worm A 1"},
                                        {3, 0, ".+", ""}}));
  auto startField = [this] {
    for (Node* c : TileAt(1, 1)->node()->children())
      if (c->CompareTag("EnergyField") && !c->destroyed()) return c->activeSelf();
    ADD_FAILURE() << "no field on (1,1)";
    return false;
  };
  Place(4, 3);  // nothing to eat yet
  Settle();
  const bool before = startField();
  Place(3, 0);  // the arc brings energy to (2,1)
  Settle();
  ASSERT_EQ(WormCells(), (std::vector<Cells>{{{2, 1}, {1, 1}}}));
  Do("undo");
  Settle();
  EXPECT_EQ(WormCells(), (std::vector<Cells>{{{1, 1}, {0, 1}}}));
  EXPECT_EQ(startField(), before);
}

TEST_F(Worms, AHeadSlidesOutOverOneEdgeAndInOverTheOther) {
  PlayText(Level(1, "edge-loop\ntowers arc", {{4, 1, "W.", "worm A head moves=1"}, {3, 1, "w.", "worm A 1"},
                                               {0, 1, ".+", ""}}));
  Worm* head = On<Worm>(4, 1);
  ASSERT_TRUE(head);
  Place(4, 3);
  float rightmost = -100, leftmost = 100;
  bool outFirst = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        const float x = head->node()->position().x;
        rightmost = std::max(rightmost, x);
        if (x < leftmost) {
          leftmost = x;
          outFirst = rightmost > 3.1f;
        }
        return host->turnId == 1 && Settled();
      },
      10));
  EXPECT_GT(rightmost, 3.1f) << "out past the right edge (x 3.1)";
  EXPECT_LT(leftmost, -2.9f) << "in from beyond the left edge (x -2.9)";
  EXPECT_TRUE(outFirst);
  EXPECT_EQ(head->node()->position(), TileAt(0, 1)->node()->position());
  EXPECT_EQ(WormCells(), (std::vector<Cells>{{{0, 1}, {4, 1}}}));
}

TEST_F(Worms, ABombOnASegmentBlowsTheWholeWormAwayUntilItIsUndone) {
  PlayText(Level(1, "towers bomb",
                 {{0, 2, "W.", "worm A head"}, {1, 2, "w.", "worm A 1"}, {2, 2, "w.", "worm A 2"},
                  {0, 1, ".+", ""}, {3, 1, ".+", ""}}));
  Place(3, 1);  // its blast reaches only the tail
  ASSERT_TRUE(RunUntil([this] { return Disabled(); }, 2));
  EXPECT_TRUE(Has("Bombed! turn 0"));
  EXPECT_EQ(Explosions(false), 3) << "one for each piece";
  Settle();
  for (int x = 0; x < 3; ++x) EXPECT_FALSE(TileAt(x, 2)->IsBlocked()) << x;
  EXPECT_EQ(WormCells(), (std::vector<Cells>{{{0, 2}, {1, 2}, {2, 2}}})) << "a blown-away worm does not crawl";

  Do("undo");
  EXPECT_TRUE(Has("UndoBombed! turn 0"));
  EXPECT_FALSE(Disabled());
  EXPECT_EQ(Explosions(true), 3);
  Settle();
  for (int x = 0; x < 3; ++x) EXPECT_TRUE(TileAt(x, 2)->HasWorm()) << x;
}

// Each bomb that hits the worm holds it away: taking back the second leaves the first one's hold.
TEST_F(Worms, AWormHitByTwoBombsComesBackOnlyWithTheLastOneUndone) {
  PlayText(Level(1, "towers bomb bomb",
                 {{0, 2, "W.", "worm A head"}, {1, 2, "w.", "worm A 1"}, {2, 2, "w.", "worm A 2"},
                  {0, 0, ".+", ""}, {3, 1, ".+", ""}}));
  Place(3, 1);  // the tail
  Place(0, 0);  // nothing of the worm: (0,1), (1,1), (1,0)
  Settle();
  ASSERT_TRUE(Disabled());
  PlayText(Level(2, "towers bomb bomb",
                 {{0, 2, "W.", "worm A head"}, {1, 2, "w.", "worm A 1"}, {2, 2, "w.", "worm A 2"},
                  {0, 1, ".+", ""}, {3, 1, ".+", ""}}));
  Place(3, 1);  // the tail
  Place(0, 1);  // the head and the first segment
  Settle();
  ASSERT_TRUE(Disabled());
  Do("undo");
  Settle();
  EXPECT_TRUE(Disabled()) << "the first bomb still stands";
  Do("undo");
  Settle();
  EXPECT_FALSE(Disabled());
}

// No level lasts that long (every turn takes a free tile), but the records never run out.
TEST_F(Worms, TurnIdsPastTwentyFivePlayAndUndo) {
  PlayText(Level(1, "towers arc", {{1, 1, "W.", "worm A head"}, {0, 1, "w.", "worm A 1"}, {2, 1, ".+", ""},
                                    {3, 1, ".+", ""}}));
  host->turnId = 40;
  Place(4, 3);
  Settle();
  EXPECT_EQ(WormCells(), (std::vector<Cells>{{{3, 1}, {2, 1}}}));
  Do("undo");
  Settle();
  EXPECT_EQ(host->turnId, 40);
  EXPECT_EQ(WormCells(), (std::vector<Cells>{{{1, 1}, {0, 1}}}));
  EXPECT_TRUE(ShowsField(2, 1));
}

}  // namespace
}  // namespace sf::test
