// The keys of a level: the cursor's moves (wrapping on a board whose edges loop, onto the gate on one that does not),
// taking and returning a tower with the keys, undo by key (a tap one turn, a hold every turn), keys and pointer mixed,
// and M for the sound.
#include "flow/keyboard_play.h"
#include "flow/play_fixture.h"
#include "platform/animator.h"
#include "platform/prefs.h"
#include "store/prefs.h"

namespace sf::test {
namespace {

class Keys : public PlayFixture {
 protected:
  // Energy on the bottom row and on (0,3); a house on (2,3) that is never satisfied.
  void Level(bool edgeLoop = false) {
    AddLevel({5, "Keys", {0, 0, 0, 0}, false, edgeLoop, false, [](PlayFixture& f) {
                for (int x = 0; x < 5; ++x) f.AddField(x, 0, 1);
                f.AddField(0, 3, 1);
                f.AddHouse(2, 3, {1, 1, 1, 1, 1});
              }});
    Play("LVL5");
  }
  KeyboardPlay& keys() const { return *gm()->parts().keyboardPlay; }
  // A key (or chord) down for `held` seconds, then let go.
  void Tap(std::vector<Key> chord, float held = kFrame) {
    for (Key k : chord) world.input().PressKey(k);
    Frames(1);
    Run(held - kFrame);
    for (Key k : chord) world.input().ReleaseKey(k);
    Frames(1);
  }
  void CursorTo(int x, int y) {
    keys().cursorX = x;
    keys().cursorY = y;
    keys().onGate = false;
  }
  bool Carrying() const { return keys().carrying && Spawner()->draggedTowerInstance; }
  int Marker(int x, int y) const { return At(x, y)->buildMarker->GetComponent<Animator>()->GetInteger("state"); }
};

TEST_F(Keys, TheCursorWrapsOnALoopingBoardAndStepsOntoTheGateOtherwise) {
  struct Case {
    bool edgeLoop;
    int x, y;
    Key key;
    int toX, toY;
    bool onGate;
  };
  const Case cases[] = {
      {true, 0, 1, Key::Left, 4, 1, false},  {true, 4, 1, Key::Right, 0, 1, false},
      {true, 2, 3, Key::Up, 2, 0, false},    {true, 2, 0, Key::Down, 2, 3, false},
      {false, 0, 1, Key::Left, 0, 1, false}, {false, 2, 3, Key::Up, 2, 3, false},
      {false, 2, 0, Key::Down, 2, 0, false}, {false, 4, 2, Key::Right, 4, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(KeyName(c.key)) + " from (" + std::to_string(c.x) + "," + std::to_string(c.y) + ")" +
                 (c.edgeLoop ? " on a looping board" : ""));
    Level(c.edgeLoop);
    CursorTo(c.x, c.y);
    Tap({c.key});
    EXPECT_EQ(keys().onGate, c.onGate);
    if (!c.onGate) {
      EXPECT_EQ(std::make_pair(keys().cursorX, keys().cursorY), std::make_pair(c.toX, c.toY));
    }
    EXPECT_TRUE(keys().shown);
  }
  // Back from the gate to the row the cursor left; a held arrow repeats.
  Tap({Key::Left});
  EXPECT_EQ(std::make_pair(keys().cursorX, keys().cursorY), std::make_pair(4, 2));
  Tap({Key::Left}, 0.35f + 2 * 0.11f + kFrame);
  EXPECT_EQ(keys().cursorX, 0);
}

TEST_F(Keys, SpaceTakesTheTowerAndBuildsItWhereTheCursorIsWithTheDragsPreview) {
  Level();
  CursorTo(1, 0);
  Tap({Key::Space});
  ASSERT_TRUE(Carrying());
  Frames(10);
  EXPECT_EQ(Marker(1, 0), BuildMarker::CAN_BUILD_PLACE);
  EXPECT_EQ(Marker(3, 0), BuildMarker::CAN_BUILD_ALLOW);
  Tap({Key::Right});  // the preview moves with the cursor
  EXPECT_EQ(Marker(2, 0), BuildMarker::CAN_BUILD_PLACE);
  EXPECT_EQ(Marker(1, 0), BuildMarker::CAN_BUILD_ALLOW);
  Tap({Key::Enter});
  Settle();
  EXPECT_TRUE(TowerOn(2, 0));
  EXPECT_EQ(gm()->session().turnId(), 1);
}

// Over the gate (a press there) or with Escape the tower goes back, no turn is played and the game does not quit.
TEST_F(Keys, APressOnTheGateOrEscapeReturnsTheTower) {
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "a press on the gate");
    Level();
    CursorTo(4, 0);
    Tap({Key::Space});
    ASSERT_TRUE(Carrying());
    if (escape) {
      Tap({Key::Escape});
    } else {
      Tap({Key::Right});
      ASSERT_TRUE(keys().onGate);
      Tap({Key::Space});
    }
    EXPECT_FALSE(Carrying());
    Settle();
    EXPECT_EQ(gm()->session().turnId(), 0);
    EXPECT_TRUE(gm()->session().buildTowers().empty());
    EXPECT_FALSE(world.device().quitRequested);
    EXPECT_TRUE(runner.GateOpen()) << "the tower is back on the gate";
  }
}

TEST_F(Keys, BackspaceTapUndoesATurnAndAHoldUndoesThemAll) {
  Level();
  Place(0, 0);
  Place(1, 0);
  Place(2, 0);
  Settle();
  Tap({Key::Backspace});
  Settle();
  EXPECT_EQ(gm()->session().turnId(), 2);
  Tap({Key::U}, 0.3f);
  Settle();
  EXPECT_EQ(gm()->session().turnId(), 0);
  EXPECT_EQ(gm()->session().redoTowers().size(), 3u);
  Tap({Key::Ctrl, Key::Shift, Key::Z});  // waits for the gate, then redoes the first turn
  Settle();
  EXPECT_EQ(gm()->session().turnId(), 1);
  EXPECT_TRUE(TowerOn(0, 0));
}

// Keys and the pointer together: the cursor follows the tile under the pointer and a click drops a tower taken with
// a key where it is let go; a tower dragged by the pointer is not the keys' to drop.
TEST_F(Keys, KeysAndThePointerMix) {
  Level();
  Tap({Key::Space});
  ASSERT_TRUE(Carrying());
  runner.PointerMove(Screen(Tileset::CellCentre(3, 0)));
  Frames(2);
  EXPECT_EQ(std::make_pair(keys().cursorX, keys().cursorY), std::make_pair(3, 0));
  runner.PointerDown(Screen(Tileset::CellCentre(3, 0)));
  Frames(1);
  runner.PointerUp(Screen(Tileset::CellCentre(3, 0)));
  Frames(1);
  Settle();
  EXPECT_TRUE(TowerOn(3, 0));

  ASSERT_TRUE(RunUntil([this] { return runner.GateOpen(); }, 5));
  const Vec2 gate = Screen(Gate()->node()->position());
  runner.PointerDown(gate);
  Frames(1);
  runner.PointerMove(Screen(Tileset::CellCentre(4, 0)));
  Frames(3);
  ASSERT_TRUE(Spawner()->draggedTowerInstance);
  Tap({Key::Space});
  EXPECT_FALSE(keys().carrying);
  EXPECT_TRUE(Spawner()->draggedTowerInstance) << "the pointer's drag goes on";
  runner.PointerUp(Screen(Tileset::CellCentre(4, 0)));
  Frames(1);
  Settle();
  EXPECT_TRUE(TowerOn(4, 0));
}

TEST_F(Keys, MSwitchesTheSoundAndStoresItAsTheSoundSwitchDoes) {
  Level();
  ASSERT_TRUE(Sounds::IsSoundOn());
  Tap({Key::M});
  EXPECT_FALSE(Sounds::IsSoundOn());
  EXPECT_EQ(world.prefs().GetFloat(game::Prefs::MASTER_VOLUME_KEY, -1), 0.0f);
  Tap({Key::M});
  EXPECT_TRUE(Sounds::IsSoundOn());
  EXPECT_EQ(world.prefs().GetFloat(game::Prefs::MASTER_VOLUME_KEY, -1), 1.0f);
}

}  // namespace
}  // namespace sf::test
