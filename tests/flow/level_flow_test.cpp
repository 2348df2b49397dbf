// The level flow: the win timeline, the scene that follows a win, warp levels, a single win per level, the start-up
// that opens the first level not yet won, and the screen shake.
#include "flow/play_fixture.h"
#include "platform/camera.h"
#include "presentation/full_screen_tint_script.h"

namespace sf::test {
namespace {

// Builds small levels in code, wins them with one tower and steps frames to see what the level
// flow does next. WinnableLevel registers a level that Play can then open, and WinNow places the
// tower and returns the time at which the win sequence began. Tests measure later events from that
// moment or compare the scene, the manager's state and the saved progress with what the win should
// leave. Other tests cover start-up, the back key, the first level's tutorial and the camera
// shake.
class LevelFlow : public PlayFixture {
 protected:
  // A level won with its first tower: energy at (0,1), a house at (1,1) that wants one energy.
  void WinnableLevel(int number, const std::string& scene = {}) {
    AddLevel({number, "Level " + std::to_string(number), {0, 0}, false, false, false, [](PlayFixture& f) {
                f.AddField(0, 1, 1);
                f.AddField(3, 0, 1);
                f.AddHouse(1, 1, {1});
              }},
             scene);
  }
  // Plays the level until the win sequence starts; returns the time of that frame.
  double WinNow() {
    Place(0, 1);
    // EXPECT is needed here because a gtest ASSERT can't return from a function that has a result.
    // If the win never starts, the failure is recorded, but the caller still goes on with the
    // current time.
    EXPECT_TRUE(RunUntil([this] { return gm()->session().tintShown(); }, 5));
    return world.time();
  }
  int TintCount() const { return static_cast<int>(world.FindObjectsOfType<FullScreenTintScript>(true).size()); }
};

TEST_F(LevelFlow, AWonLevelFadesToWhiteRecordsTheWinAndLoadsTheNextLevelAtItsTimes) {
  WinnableLevel(5);
  WinnableLevel(6);
  Play("LVL5");
  const double won = WinNow();
  EXPECT_FALSE(gm()->canDoActions);
  EXPECT_FALSE(RestartControl()->interactable);
  // Asserted, not expected, because the next line dereferences the tint it finds.
  ASSERT_EQ(TintCount(), 1);
  Image* tint = world.FindObjectOfType<FullScreenTintScript>()->GetComponent<Image>();
  AudioSource* winSound = sounds()->winLvl.get();
  AudioSource* music = sounds()->music.get();
  ASSERT_TRUE(winSound && music);
  // -1 means not seen yet. An event that never happens leaves its difference from the win time
  // negative, so its check below fails.
  double tinted = -1, cheered = -1, silent = -1, next = -1;
  while (next < 0 && world.time() < won + 8) {
    Frames(1);
    // Each check stops reading its object once its time is recorded. The tint starts to show about
    // 2.5 seconds before the scene changes (4.3 against 6.8), so it is no longer read when its
    // level goes.
    if (tinted < 0 && tint->color.a > 0) tinted = world.time();
    if (cheered < 0 && winSound->voice().playCount() > 0) cheered = world.time();
    if (silent < 0 && music->volume() == 0) silent = world.time();
    if (next < 0 && world.scenes().activeSceneName() == "LVL6") next = world.time();
  }
  EXPECT_NEAR(tinted - won, 4.3, 2 * kFrame);
  // The cheer has a one-sided limit: it may come up to two frames late but not early. The other
  // times allow two frames either way.
  EXPECT_GT(cheered - won, 2.0);
  EXPECT_LE(cheered - won, 2.0 + 2 * kFrame);
  EXPECT_NEAR(silent - won, 1.7, 2 * kFrame);
  EXPECT_NEAR(next - won, 6.8, 2 * kFrame);
  EXPECT_EQ(winSound->voice().playCount(), 1);
  // The store recorded level 5 as won and wrote its file.
  ASSERT_TRUE(store());
  // A won level's entry is above zero and an unwon one's is -1, so this also shows that the win
  // wasn't credited to level 6.
  EXPECT_GT(SaveControl::Entry(store()->towersUsedToWin, 5), 0);
  EXPECT_EQ(SaveControl::Entry(store()->towersUsedToWin, 6), -1);
  EXPECT_TRUE(std::filesystem::exists(store()->SaveFilePath()));
  // The next level's own manager handed over to the live one, which prepared it.
  Frames(2);
  EXPECT_EQ(world.FindObjectsOfType<GameManager>().size(), 1u);
  EXPECT_EQ(gm()->currentLvl, 6);
  EXPECT_TRUE(gm()->canDoActions);
  EXPECT_FALSE(gm()->session().tintShown());
  EXPECT_TRUE(Has("Preparing scene 'LVL6'"));
}

TEST_F(LevelFlow, TheLevelsBeforeTheFakeEndingAndTheLastLevelLeadToTheirScenes) {
  struct Case {
    int level;
    const char* scene;
    int currentAfter;
    bool prepared;  // the fake ending's preparation stops before the level set-up; the end's skips it
    double after;   // the last level's win plays the ending first
  };
  // The last level takes 62 seconds longer than the other (68.8 against 6.8) and moves the number
  // on to 79, while level 40 keeps its own.
  for (const Case c : {Case{40, "FAKEEND", 40, false, 6.8}, Case{78, "END", 79, true, 68.8}}) {
    SCOPED_TRACE(c.scene);
    WinnableLevel(c.level);
    world.scenes().Register(c.scene, [this](World& w) { w.Instantiate(play::kManager, nullptr, {}); });
    Play(scene::Level(c.level));
    const double won = WinNow();
    // The extra second only lets a late change be seen; the next line judges the exact time.
    ASSERT_TRUE(RunUntil([&] { return world.scenes().activeSceneName() == c.scene; }, c.after + 1));
    EXPECT_NEAR(world.time() - won, c.after, 2 * kFrame);
    Frames(2);
    EXPECT_EQ(gm()->currentLvl, c.currentAfter);
    EXPECT_EQ(gm()->session().prepared(), c.prepared);
    EXPECT_TRUE(Has(std::string("Preparing scene '") + c.scene + "'"));
    EXPECT_EQ(world.FindObjectsOfType<GameManager>().size(), 1u);
  }
}

TEST_F(LevelFlow, NextSceneWithoutAWinDoesNothingWhileEveryHouseIsPowered) {
  WinnableLevel(5);
  WinnableLevel(6);
  Play("LVL5");
  WinNow();
  Frames(1);
  ASSERT_TRUE(gm()->win().allPowered());
  // The win is only a few frames old, far short of the 6.8 seconds after which it loads LVL6
  // itself, so a scene change here could only come from this call.
  gm()->win().NextScene(false);
  Frames(2);
  EXPECT_EQ(world.scenes().activeSceneName(), "LVL5");
  EXPECT_EQ(gm()->currentLvl, 5);
}

TEST_F(LevelFlow, TwoFramesWithEveryHousePoweredStartTheWinOnce) {
  WinnableLevel(5);
  Play("LVL5");
  WinNow();
  Run(1);
  EXPECT_EQ(TintCount(), 1);
  // A sequence restarted on every powered frame would keep the timer near zero, so one second on
  // the timer after a one-second run shows that it started once.
  EXPECT_NEAR(gm()->win().timer(), 1.0f, 2 * kFrame);
}

TEST_F(LevelFlow, WinningAWarpLevelRecordsItsGateLevelWithTheWarpAndPlaysThatLevelAgain) {
  AddLevel({23, "Gate", {0}, false, false, false, [](PlayFixture& f) {
              f.AddField(0, 0, 1);
              f.AddHouse(4, 3, {-1});
            }});
  // The 90 doesn't become the current level: the manager still reports 23 after the jump.
  WinnableLevel(90, "LVLwarp2");
  Play("LVL23");
  GameManager::JumpWarp(2);
  Frames(1);
  ASSERT_EQ(world.scenes().activeSceneName(), "LVLwarp2");
  // JumpWarp changes the scene without Play, so the test itself waits for the gate to open before
  // WinNow places a tower.
  ASSERT_TRUE(RunUntil([this] { return runner.GateOpen(); }, 5));
  EXPECT_EQ(gm()->currentLvl, 23) << "a warp level keeps the number of the level whose gate led there";
  WinNow();
  ASSERT_TRUE(RunUntil([this] { return world.scenes().activeSceneName() == "LVL23"; }, 7.5f));
  Frames(2);
  EXPECT_EQ(gm()->currentLvl, 23);
  EXPECT_FALSE(gm()->win().inWarp());
  EXPECT_GT(SaveControl::Entry(store()->towersUsedToWin, 23), 0);
  EXPECT_EQ(SaveControl::Recorded(&SaveControl::warpGot, 23), 1);
  EXPECT_EQ(SaveControl::Entry(store()->towersUsedToWin, 24), -1);
}

TEST_F(LevelFlow, StartUpOpensTheFirstLevelNotYetWonOrTheFirstLevelWhenAllAreWon) {
  // This flag is static and outlives the test, so the last line sets it back. The checks in
  // between are EXPECTs, which don't return early and skip that.
  GameManager::IS_DEV = false;
  play.game.OPENlastLEVEL = true;
  RegisterContent();
  world.scenes().Register("main", [](World& w) { w.Instantiate(play::kManager, nullptr, {}); });
  // Only the levels that the cases expect to open are needed.
  for (int level : {0, 3}) WinnableLevel(level);
  struct Case {
    const char* name;
    int won;  // levels 0 .. won-1 won before the run
    const char* opened;
  };
  for (const Case c : {Case{"no progress", 0, "LVL0"}, Case{"three won", 3, "LVL3"}, Case{"all won", 100, "LVL0"}}) {
    SCOPED_TRACE(c.name);
    {
      // An earlier run left this progress behind.
      World before;
      // The progress reaches the game only through the save file, written by a separate world that
      // is gone before the main scene loads.
      before.storage() = Storage(dataDir, dataDir);
      Node* n = before.CreateNode("SaveControl");
      SaveControl* s = n->AddComponent<SaveControl>(play.progress);
      // With won = 3 this records levels 0, 1 and 2, so level 3 is the first not won. With 100 no
      // level is left to open, and the game falls back to level 0.
      for (int level = 0; level < c.won; ++level) s->UpdateSaveStatus(level, 0, 0, 0, 0, true);
      s->Save();
    }
    world.scenes().LoadScene("main");
    Frames(3);
    EXPECT_EQ(world.scenes().activeSceneName(), c.opened);
    EXPECT_TRUE(gm()->session().prepared());
    if (gm()) world.DestroyImmediate(gm()->node());  // the next case starts the game afresh
    Frames(1);
  }
  GameManager::IS_DEV = true;
}

TEST_F(LevelFlow, TheBackKeyQuitsOnAndroidAndOpensTheMenuOnDesktop) {
  for (const PlatformKind p : {PlatformKind::Desktop, PlatformKind::Android, PlatformKind::IOS}) {
    SCOPED_TRACE(static_cast<int>(p));
    world.device().platform = p;
    world.device().quitRequested = false;
    WinnableLevel(5);
    Play("LVL5", false);
    // Clears the quit that the Android pass leaves pending, so the iOS pass sees only the effect
    // of its own key press.
    gm()->menus().QuitDeclined();
    world.input().PressKey(Key::Escape);
    Frames(1);
    // Each of the three checks names a single platform, so on iOS the key must neither quit nor
    // open the menu.
    EXPECT_EQ(world.device().quitRequested, p == PlatformKind::Android);
    EXPECT_EQ(gm()->menus().quitting(), p == PlatformKind::Android);
    EXPECT_EQ(gm()->menus().MenuShown(), p == PlatformKind::Desktop);
  }
}

// The hand stays until a tower stands: a tower carried back to the gate brings it back.
TEST_F(LevelFlow, TheFirstLevelShowsTheDragTutorialAfterFiveSecondsUntilATowerIsBuilt) {
  WinnableLevel(0);
  Play("LVL0", false);
  // The Ref turns null when its node is destroyed, which is how the end of the test sees that the
  // tutorial is gone.
  Ref<Node> tutorial = gm()->turns().dragLesson();
  ASSERT_TRUE(tutorial);
  EXPECT_EQ(tutorial->name(), "GhostTutorial(Clone)");
  Run(4.9f);
  EXPECT_FALSE(tutorial->activeSelf());
  // 4.9 and then 0.2 seconds bracket the five-second mark.
  Run(0.2f);
  EXPECT_TRUE(tutorial->activeSelf());
  Do("back");
  Settle();
  ASSERT_TRUE(tutorial) << "a tower taken back builds nothing";
  EXPECT_TRUE(tutorial->activeSelf());
  Place(0, 1);
  Settle();
  EXPECT_FALSE(tutorial) << "the first tower built removes it";
  EXPECT_EQ(gm()->session().turnId(), 1);
}

TEST_F(LevelFlow, AShakeOffsetsTheCameraForFiveFramesAndPutsItBack) {
  WinnableLevel(5);
  Play("LVL5");
  Node* cam = world.mainCamera()->node();
  gm()->ScreenShake(0.08f);
  std::vector<float> offsets;
  // Five shaken frames, then two at rest; the second shows that the shake doesn't start again.
  for (int i = 0; i < 7; ++i) {
    Frames(1);
    // The offset is read as the plain position, which works because the camera rests at x = 0.
    offsets.push_back(std::fabs(cam->position().x));
    EXPECT_EQ(cam->position().x, cam->position().y);
  }
  for (int i = 0; i < 5; ++i) EXPECT_GT(offsets[static_cast<size_t>(i)], 0.005f) << "frame " << i;
  EXPECT_FLOAT_EQ(offsets[5], 0);
  EXPECT_FLOAT_EQ(offsets[6], 0);
  // The first offset is 0.65 of the strength passed in: 0.08 * 0.65 = 0.052.
  EXPECT_NEAR(offsets[0], 0.052f, 1e-4);
}

}  // namespace
}  // namespace sf::test
