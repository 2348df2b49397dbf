// The gate button: refused presses, lid opening and closing, the phone's release confirmation, and the small flash
// and blink behaviours of the interface.
#include "flow/play_fixture.h"
#include "placement/flare_script.h"
#include "placement/flash_sprite_script.h"
#include "placement/slider_fill_script.h"

namespace sf::test {
namespace {

// Each test adds its own level, plays it and drives the gate either with pointer or touch input or
// by calling the proxy directly. Many checks read log lines, so a changed log text in the gate or
// the blink script fails tests here.
class Gate : public PlayFixture {
 protected:
  // Fields of kind 1 fill columns 0 to 3 of row 1, and the house at (4,3) wants -1, a kind that no
  // field here gives.
  static void Board(PlayFixture& f) {
    for (int x = 0; x < 4; ++x) f.AddField(x, 1, 1);
    f.AddHouse(4, 3, {-1});
  }
  // The base class must be named here: inside a test class that is itself called Gate, the plain
  // name means the class and not the fixture's accessor.
  Vec2 GateAt() const { return Screen(PlayFixture::Gate()->node()->position()); }
  EventTriggerProxy* Proxy() const { return PlayFixture::Gate(); }
};

TEST_F(Gate, PressesOnALockedGateOrWhileATurnResolvesAreRefused) {
  AddLevel({1, "Refusals", {0, 1}, false, false, false, Board});
  // With false, Play returns while the gate is still shut. The first press needs that, and even
  // the 30 frames that follow leave the gate locked.
  Play("LVL1", false);
  Frames(30);
  runner.PointerDown(GateAt());
  Frames(1);
  runner.PointerUp(GateAt());
  Frames(1);
  EXPECT_TRUE(Has("Cant pick tower, locked"));
  EXPECT_TRUE(Has("No draging but got drop?"));
  ASSERT_TRUE(RunUntil([this] { return runner.GateOpen(); }, 5));
  // The gate itself is open now, so the next refusal comes from the restart lock timer. It logs
  // another message than the locked gate does, which tells the two causes apart.
  gm()->setLockRestartFor(0.5f);
  runner.PointerDown(GateAt());
  Frames(1);
  EXPECT_TRUE(Has("naciskasz a wieze zakolejkowane wracaja"));
  EXPECT_FALSE(Spawner()->draggedTowerInstance);
  runner.PointerUp(GateAt());
  Frames(1);
  EXPECT_TRUE(Has("Nothing to place")) << "the release that follows finds nothing to place";
  // Once the locks ran out the gate works again.
  Place(1, 1);
  Settle();
  EXPECT_EQ(gm()->session().turnId(), 1);
}

TEST_F(Gate, UnlockAndLockActOnlyOnALoadedGateThatIsNotAlreadyInThatState) {
  AddLevel({1, "Lid", {0, 1}, false, false, false, Board});
  Play("LVL1");
  EventTriggerProxy* g = Proxy();
  // Unlock logs a line when it acts. An unchanged count therefore shows that the call on an open
  // gate returned early.
  const int unlocks = Count("Unlock");
  g->Unlock();
  EXPECT_EQ(Count("Unlock"), unlocks) << "already open";
  g->Lock();
  EXPECT_TRUE(g->locked);
  // No frame has run since Lock, so the lid's position and opacity are set inside the call itself.
  // The bulge is animated over the following frames.
  EXPECT_EQ(g->gateSpriteFilled->node()->position(), g->gateSpritePos);
  EXPECT_EQ(g->gateSpriteFilled->color.a, 1);
  Run(0.2f);
  // The lid rests at a scale of 100, not 1. It is above 100.1 after 0.2 s and back within half a
  // unit of 100 after 0.5 s.
  const Vec3 squeezed = g->gateSpriteFilled->node()->localScale();
  EXPECT_GT(squeezed.x, 100.1f) << "the lid bulges when it shuts";
  Run(0.3f);
  EXPECT_NEAR(g->gateSpriteFilled->node()->localScale().x, 100, 0.5f);
  g->Lock();
  EXPECT_NEAR(g->gateSpriteFilled->node()->localScale().x, 100, 0.5f) << "a second Lock does nothing";
  g->SetTowerPrefab("", 0, false);
  g->Unlock();
  EXPECT_TRUE(g->locked) << "an empty gate stays shut";
  EXPECT_FALSE(g->control()->interactable);
  // Opening early in a level makes no sound; later it does.
  const int covers = sounds()->cover->voice().playCount();
  // Reloading starts the level's clock afresh, which puts the next Unlock early in the level. The
  // gate has to be fetched again because g still points into the scene that was replaced.
  world.scenes().LoadScene("LVL1");
  Frames(2);
  g = Proxy();
  g->SetTowerPrefab(TowerTemplateName(0), 0, false);
  g->Unlock();
  EXPECT_EQ(sounds()->cover->voice().playCount(), covers);
  // One second takes the level past its silent opening. Lock comes before Unlock because an open
  // gate would ignore the call and play nothing.
  Run(1);
  g->Lock();
  g->Unlock();
  EXPECT_EQ(sounds()->cover->voice().playCount(), covers + 1);
  // The lid pops up, tips, slides aside and falls away while fading, in 1.7 s.
  Run(1.8f);
  // The end pose is relative to the closed position: 5 units down, 1.5 to the right, fully
  // transparent. Waiting 1.8 s leaves a tenth of a second to spare after the animation.
  EXPECT_NEAR(g->gateSpriteFilled->node()->position().y, g->gateSpritePos.y - 5, 1e-3);
  EXPECT_NEAR(g->gateSpriteFilled->node()->position().x, g->gateSpritePos.x + 1.5f, 1e-3);
  EXPECT_NEAR(g->gateSpriteFilled->color.a, 0, 1e-3);
}

TEST_F(Gate, APhoneConfirmsARelease) {
  struct Case {
    const char* name;
    float touchAgainAfter;  // seconds after the lift; negative: no second touch
    // The two distances lie on either side of the limit: 0.3 units away resumes the drag, while
    // 0.8 units away confirms the earlier release at once.
    float distance;         // world units from the release point
    bool stillDragging;     // right after the second touch (or 0.2 s without one)
  };
  const Case cases[] = {
      {"touch again close by", 0.1f, 0.3f, true},
      {"touch again far away", 0.1f, 0.8f, false},
      {"no touch", -1, 0, false},
  };
  // The platform is set before Play so that the level starts up as it would on a phone.
  world.device().platform = PlatformKind::Android;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AddLevel({1, c.name, {0, 1}, false, false, false, Board});
    Play("LVL1");
    // The finger lifts a quarter unit below the centre of (1,1), since phones hold the tower that
    // much higher. The tower itself is then centred on the tile.
    const Vec3 release = Tileset::CellCentre(1, 1) - Vec3{0, 0.25f, 0};
    runner.PointerDown(GateAt());
    Frames(1);
    runner.PointerMove(Screen(release));
    Frames(3);
    runner.PointerUp(Screen(release));
    Frames(1);
    ASSERT_TRUE(Proxy()->drop);
    EXPECT_TRUE(TowerSpawnerPro::instance->dragging) << "the controller hears of the release only when it is confirmed";
    if (c.touchAgainAfter >= 0) {
      // One frame has already passed since the lift, so it is taken off the wait and the second
      // touch lands 0.1 s after the lift, well inside the 0.2 s window.
      Run(c.touchAgainAfter - kFrame);
      const Vec3 again = release + Vec3{c.distance, 0, 0};
      world.input().SetTouch({0, Screen(again), TouchPhase::Began, 1, 5});
      Frames(1);
      EXPECT_EQ(TowerSpawnerPro::instance->dragging, c.stillDragging);
      EXPECT_EQ(Proxy()->drag, c.stillDragging);
      world.input().SetTouch({0, Screen(again), TouchPhase::Ended, 1, 5});
      Frames(1);
    } else {
      // With the frame already run after the lift, this stops one frame short of 0.2 s. The two
      // frames after the check then carry the clock past the limit.
      Run(0.2f - 2 * kFrame);
      EXPECT_TRUE(TowerSpawnerPro::instance->dragging) << "waiting for 0.2 s";
      Run(2 * kFrame);
      EXPECT_FALSE(TowerSpawnerPro::instance->dragging);
    }
    // Lifting the second touch of a resumed drag starts a confirmation wait of its own, and 0.3 s
    // outlasts it before the placement is checked.
    Run(0.3f);
    Settle();
    EXPECT_FALSE(TowerSpawnerPro::instance->dragging);
    EXPECT_EQ(gm()->session().turnId(), 1) << "the tower was placed in the end";
  }
}

TEST_F(Gate, AnOpenGateShowsItsFlareAndShakesItsTowerEveryTwoAndAHalfSeconds) {
  AddLevel({1, "Shake", {0, 1}, false, false, false, Board});
  Play("LVL1");
  Frames(1);
  ASSERT_TRUE(Proxy()->flareObject);
  EXPECT_TRUE(Proxy()->flareObject->activeSelf());
  Node* picture = Proxy()->towerImage->node();
  std::vector<double> shakes;
  bool still = true;
  // At 60 frames a second this watches for 6 s, long enough to see two shakes that start 2.5 s
  // apart.
  for (int i = 0; i < 360; ++i) {
    Frames(1);
    const bool turned = std::fabs(picture->localRotation().z) > 1e-3f;
    // A time is stored when the picture goes from still to turned, so a shake spanning several
    // frames counts once, at its start.
    if (turned && still) shakes.push_back(world.time());
    still = !turned;
  }
  ASSERT_GE(shakes.size(), 2u);
  EXPECT_NEAR(shakes[1] - shakes[0], 2.5, 2 * kFrame);
  runner.PointerDown(GateAt());
  Frames(1);
  EXPECT_FALSE(Proxy()->flareObject->activeSelf()) << "a picked tower closes the gate and puts the flare out";
}

TEST_F(Gate, TheFlareStartsARunEverySecondAndRunsOverlap) {
  AddLevel({1, "Flare", {0}, false, false, false, Board});
  Play("LVL1", false);
  Node* n = world.CreateNode("flare");
  n->AddComponent<SpriteRenderer>()->sprite = "flare";
  FlareScript* flare = n->AddComponent<FlareScript>();
  flare->isEnabled = true;
  Run(2.2f);
  // Runs began at about 1 s and 2 s and last 1.301 s each: both are playing now.
  EXPECT_EQ(world.tweens().Kill(n->id()), 2);
}

TEST_F(Gate, ASliderFillFlashesToSixTenthsAndBack) {
  AddLevel({1, "Slider", {0}, false, false, false, Board});
  Play("LVL1", false);
  Node* n = world.CreateNode("fill");
  Image* fill = n->AddComponent<Image>();
  SliderFillScript* flash = n->AddComponent<SliderFillScript>();
  Frames(1);
  flash->FlashSlider();
  float peak = 0;
  // The mix is sampled once a frame, so the highest sample can miss the true peak slightly; hence
  // the 0.02 tolerance. One second covers the rise and the fall.
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    peak = std::max(peak, fill->flashMix);
  }
  EXPECT_NEAR(peak, 0.6f, 0.02f);
  EXPECT_FLOAT_EQ(fill->flashMix, 0);
}

TEST_F(Gate, ABlinkingSetOfSpritesBlinksItsTimesAndEndsInItsOwnColour) {
  AddLevel({1, "Blink", {0}, false, false, false, Board});
  Play("LVL1", false);
  Node* n = world.CreateNode("blink");
  SpriteRenderer* a = n->AddComponent<SpriteRenderer>();
  // The start colour is neither white nor red, so the last colour check can tell a real restore
  // from a reset to a default or a blink left on.
  a->color = {0.2f, 0.4f, 0.6f, 1};
  FlashSpriteScript* blink = n->AddComponent<FlashSpriteScript>();
  blink->sprites = {a};
  blink->times = 2;
  blink->enableOnStart = true;
  // The mark is taken before the first frame because the script enables itself at start, and that
  // line belongs to the expected sequence.
  const size_t mark = Mark();
  Frames(2);
  EXPECT_EQ(a->color, Color::Red());
  Run(2.1f);
  std::vector<std::string> lines;
  for (const std::string& l : LinesSince(mark))
    if (l.find("FlashSprites") != std::string::npos) lines.push_back(l);
  // Two blinks give two on and off pairs, framed by one enable line and one exit line. The exact
  // order is compared, so an extra or a missing blink fails.
  EXPECT_EQ(lines, (std::vector<std::string>{"Enable FlashSprites", "FlashSprites on", "FlashSprites off",
                                                        "FlashSprites on", "FlashSprites off",
                                                        "FlashSprites exiting"}));
  EXPECT_EQ(a->color, (Color{0.2f, 0.4f, 0.6f, 1}));
  EXPECT_FALSE(blink->blinking());
}

}  // namespace
}  // namespace sf::test
