// The manager's menus and finds, played through the pointer and the keys over levels built in code: what the level
// select draws for the progress, the final gates behind their padlocks, which slot opens which scene, a press that
// slides off a control, the quit question and the window's close button, the strawberry's break and achievements,
// the warp jump, and on a phone the cloud copy of every save and the take-over of a richer one.
#include "flow/menu_navigator.h"
#include <fstream>

#include "flow/play_fixture.h"
#include "platform/animator.h"
#include "platform/local_game_service.h"
#include "platform/particle_system.h"
#include "placement/strawberry_script.h"
#include "placement/warp_script.h"
#include "presentation/full_screen_transition.h"
#include "store/nrbf_writer.h"
#include "store/services_initializer.h"

namespace sf::test {
namespace {

class Menus : public PlayFixture {
 protected:
  Menus() {
    play.progress.StrawberriesLevels = {3, 7, 20, 75};
    play.progress.WarpLevels = {9, 31};
    RegisterContent();
  }
  // Levels 0 to 79 exist: each is won with its first tower (energy at (0,1), a house at (1,1) wanting one energy).
  void AllLevels() {
    for (int n = 0; n < 79; ++n)
      AddLevel({n, std::to_string(n), {0}, false, false, false, [](PlayFixture& f) {
                  f.AddField(0, 1, 1);
                  f.AddHouse(1, 1, {1});
                }});
    world.scenes().Register("FINAL", [](World& w) { w.Instantiate(play::kManager, nullptr, {}); });
  }
  // Records levels 0 .. upTo - 1 as won; `berries` and `warps` as found.
  void Won(int upTo, std::vector<int> berries = {}, std::vector<int> warps = {}) {
    for (int n = 0; n < upTo; ++n) store()->UpdateSaveStatus(n, 0, 0, 0, 0, true);
    for (int n : berries) store()->UpdateSaveStatus(n, 1, 0, 0, 0, false);
    for (int n : warps) store()->UpdateSaveStatus(n, 0, 1, 0, 0, false);
    store()->Save();
    gm()->menus().pushGoodLevel(gm()->currentLvl);
  }
  void Page(int page) {
    gm()->menus().SetLevelSelectPage(page);
    gm()->menus().pushGoodLevel(gm()->currentLvl);
  }
  Button* Slot(int j) const { return gm()->menus().parts().lvlBtns[static_cast<size_t>(j)].get(); }
  std::string LabelText(int j) const {
    return gm()->menus().parts().lvltxtsBtns[static_cast<size_t>(j)]->GetComponent<Text>()->text();
  }
  // A press and release on the visible interface element of that name, as `ui:NAME` does.
  void Ui(const std::string& name) { Do("ui:" + name); }
  Vec2 CentreOf(const std::string& name) const {
    UIElement* e = runner.VisibleElement(name);
    EXPECT_NE(e, nullptr) << name;
    const Rect r = e ? e->WorldRect() : Rect{};
    return Screen({r.x + r.w / 2, r.y + r.h / 2, 0});
  }
  // Each key pressed and released, and the menus left to settle.
  void Press(std::initializer_list<Key> keys) {
    for (Key k : keys) {
      world.input().PressKey(k);
      Frames(1);
      world.input().ReleaseKey(k);
      Frames(20);
    }
  }
  bool Shown(const Ref<Node>& n) const { return n && n->activeInHierarchy(); }
  std::string Scene() { return world.scenes().activeSceneName(); }
};

TEST_F(Menus, TheLevelSelectDrawsEachSlotForTheProgress) {
  AllLevels();
  Play("LVL0");
  gm()->menus().ShowLevels();
  Run(0.4f);
  // No progress: the first slot is the level being played, the others locked, no page before the first.
  EXPECT_EQ(gm()->menus().SlotStateOf(0), LevelMenus::SlotState::Current);
  EXPECT_EQ(Slot(0)->sprite, "level_slot_current");
  for (int j = 1; j < 18; ++j) EXPECT_EQ(gm()->menus().SlotStateOf(j), LevelMenus::SlotState::Locked) << j;
  EXPECT_EQ(Slot(3)->sprite, "level_slot_straw_locked");
  EXPECT_FALSE(gm()->menus().parts().changePageLeft->interactable);

  // Levels 0 to 29 won: on the second page levels 18 to 30 open, 31 to 35 locked.
  Won(30, {7});
  Page(1);
  for (int j = 0; j < 18; ++j)
    EXPECT_EQ(Slot(j)->interactable, j <= 12) << "level " << j + 18;
  EXPECT_EQ(LabelText(0), "19");
  EXPECT_EQ(Slot(2)->sprite, "level_slot_straw") << "level 20 holds a strawberry";
  // A strawberry level found and open: its berry shows and its number moves aside.
  Page(0);
  EXPECT_TRUE(Shown(gm()->menus().parts().lvlstrawberriesBtns[7]));
  EXPECT_FALSE(Shown(gm()->menus().parts().lvlstrawberriesBtns[3]));
  EXPECT_FLOAT_EQ(gm()->menus().parts().lvltxtsBtns[7]->localPosition().x, -17);
  EXPECT_FLOAT_EQ(gm()->menus().parts().lvltxtsBtns[6]->localPosition().x, 0);
  EXPECT_EQ(Slot(7)->sprite, "level_slot_straw");
  // A warp found shows on its slot.
  Won(30, {7}, {9});
  EXPECT_TRUE(Shown(gm()->menus().parts().lvlwarpsBtns[9]));
  EXPECT_FALSE(Shown(gm()->menus().parts().lvlwarpsBtns[8]));

  // The page stays within the five pages.
  Page(4);
  gm()->menus().ChangeLevelPage(1);
  EXPECT_EQ(gm()->menus().levelSelectPage(), 4);
  EXPECT_FALSE(gm()->menus().parts().changePageRight->interactable);
  gm()->menus().ChangeLevelPage(-1);
  EXPECT_EQ(gm()->menus().levelSelectPage(), 3);
  const MenuParts& parts = gm()->menus().parts();
  EXPECT_TRUE(parts.changePageLeft->interactable && parts.changePageRight->interactable);
}

TEST_F(Menus, TheFinalGateOpensOnlyWithLevelsZeroToSeventySixWonAndEveryStrawberry) {
  AllLevels();
  Play("LVL0");
  gm()->menus().ShowLevels();
  Page(4);
  // The last page: six levels, the final gates, no more slots.
  for (int j = 0; j < 18; ++j) EXPECT_EQ(Slot(j)->node()->activeInHierarchy(), j < 6) << j;
  Won(77, {3, 20, 75});
  EXPECT_FALSE(gm()->menus().parts().finalbtn->interactable) << "level 7's strawberry is missing";
  EXPECT_TRUE(Shown(gm()->menus().parts().padlockfinale));
  EXPECT_EQ(gm()->menus().parts().strawberryText->text(), "3 / 4");
  EXPECT_EQ(gm()->menus().parts().warpText->text(), "0 / 2");
  EXPECT_TRUE(Shown(gm()->menus().parts().padlockfinalewarp));
  EXPECT_FALSE(gm()->menus().parts().finalWarpbtn->node()->activeSelf());
  Ui("FinalButton");  // the locked gate takes no press
  EXPECT_EQ(Scene(), "LVL0");

  Won(77, {3, 7, 20, 75}, {9, 31});
  EXPECT_TRUE(gm()->menus().parts().finalbtn->interactable);
  EXPECT_FALSE(Shown(gm()->menus().parts().padlockfinale));
  EXPECT_FALSE(Shown(gm()->menus().parts().lvltxtsBtns[18]));
  EXPECT_FALSE(Shown(gm()->menus().parts().padlockfinalewarp));
  EXPECT_EQ(gm()->menus().parts().strawberryText->text(), "4 / 4");
  EXPECT_FALSE(gm()->menus().parts().finalWarpbtn->node()->activeSelf()) << "the final warp gate is never shown";
  Ui("FinalButton");
  EXPECT_EQ(Scene(), "FINAL");
  // Another page hides the last page's gates and counts.
  Page(2);
  EXPECT_FALSE(Shown(gm()->menus().parts().padlockfinalewarp));
  EXPECT_FALSE(Shown(gm()->menus().parts().finalbtn->node()));
}

TEST_F(Menus, ASlotOpensItsLevelOnItsPageButNotTheLevelBeingPlayed) {
  AllLevels();
  struct Case {
    int page, which;
    const char* scene;  // null: ignored
  } cases[] = {{4, 7, "FINAL"}, {2, 3, "LVL39"}, {0, 10, nullptr}, {1, 10, "LVL28"}, {0, 11, "LVL11"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.page) + "/" + std::to_string(c.which));
    Play("LVL10");
    const size_t mark = Mark();
    gm()->menus().SetLevelSelectPage(c.page);
    gm()->menus().ClickLevel(c.which);
    Frames(1);
    EXPECT_EQ(Scene(), c.scene ? c.scene : "LVL10");
    EXPECT_EQ(LinesSince(mark).front(), "ClickLevel: " + std::to_string(c.which));
  }
  // A won level hands over to the next on its own: clicks wait.
  Play("LVL10");
  Place(0, 1);
  ASSERT_TRUE(RunUntil([this] { return gm()->session().tintShown(); }, 3));
  Frames(1);
  gm()->menus().SetLevelSelectPage(0);
  gm()->menus().ClickLevel(3);
  Frames(1);
  EXPECT_EQ(Scene(), "LVL10");
}

TEST_F(Menus, ControlsActOnTheReleaseAndAPressThatSlidesOffDoesNothing) {
  AllLevels();
  Play("LVL0");
  Ui("MenuTab");
  const Vec2 on = CentreOf("LevelsButton"), off = CentreOf("OptionsButton");
  runner.PointerDown(on);
  Frames(1);
  EXPECT_FALSE(gm()->menus().LevelsShown()) << "nothing on the press";
  runner.PointerMove(off);
  Frames(1);
  runner.PointerUp(off);
  Frames(20);
  EXPECT_FALSE(gm()->menus().LevelsShown());
  EXPECT_FALSE(gm()->menus().OptionsShown()) << "a release on another control is no click on it";
  EXPECT_TRUE(gm()->menus().MenuShown());

  // The keyboard: Enter holds the control down, its release clicks; a move while held lets go without a click.
  Press({Key::Escape});
  ASSERT_FALSE(gm()->menus().MenuShown()) << "Escape closed the bar";
  Press({Key::Escape});
  ASSERT_TRUE(gm()->menus().MenuShown());
  world.input().PressKey(Key::Enter);
  Frames(1);
  Button* focused = world.FindObjectOfType<MenuNavigator>()->focused.get();
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ(focused->node()->name(), "LevelsButton");
  EXPECT_TRUE(focused->pressed());
  EXPECT_EQ(focused->CurrentSprite(), "icon_levels_pressed");
  EXPECT_FALSE(gm()->menus().LevelsShown());
  world.input().PressKey(Key::Down);
  Frames(1);
  world.input().ReleaseKey(Key::Enter);
  world.input().ReleaseKey(Key::Down);
  Frames(20);
  EXPECT_FALSE(gm()->menus().LevelsShown());
  EXPECT_FALSE(gm()->menus().OptionsShown());
  Press({Key::Enter});
  EXPECT_TRUE(gm()->menus().OptionsShown()) << "a press and release on the focused control";
}


TEST_F(Menus, QuittingAsksFirstWhenItWouldLoseTheTowersPlacedAndTheWindowsCloseButtonAsksToo) {
  AllLevels();
  Play("LVL20");
  // Nothing placed yet: the window's close quits at once.
  world.device().closeRequested = true;
  Frames(1);
  EXPECT_TRUE(world.device().quitRequested);
  EXPECT_FALSE(world.device().closeRequested) << "the game took the request";
  world.device().quitRequested = false;
  gm()->menus().QuitDeclined();

  AddLevel({21, "Two towers", {0, 0}, false, false, false, [](PlayFixture& f) {
              f.AddField(0, 1, 1);
              f.AddField(3, 0, 1);
              f.AddHouse(2, 3, {1});
            }});
  Play("LVL21");
  Place(3, 0);
  Settle();
  ASSERT_TRUE(gm()->menus().LevelInProgress());
  world.device().closeRequested = true;
  Frames(1);
  EXPECT_FALSE(world.device().quitRequested);
  EXPECT_TRUE(gm()->menus().QuitDialogShown());
  Ui("QuitNo");
  EXPECT_FALSE(gm()->menus().QuitDialogShown());
  EXPECT_EQ(gm()->session().turnId(), 1);
  // Asked again; a second close while asking means it.
  world.device().closeRequested = true;
  Frames(2);
  world.device().closeRequested = true;
  Frames(1);
  EXPECT_TRUE(world.device().quitRequested);
}

TEST_F(Menus, AStrawberryLeftForTwoMinutesBreaksOnceAndTheTenthFoundUnlocksItsAchievement) {
  world.device().platform = PlatformKind::Android;
  const auto cloud = dataDir / "cloud";
  auto service = std::make_unique<LocalGameService>(cloud, 1);
  LocalGameService* games = service.get();
  world.SetGameService(std::move(service));
  play.progress.StrawberriesLevels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  RegisterContent();
  auto berryLevel = [&](int n) {
    AddLevel({n, "Berry", {0}, false, false, false, [](PlayFixture& f) {
                f.AddField(0, 1, 1);
                f.world.Instantiate(board_template::kStrawberry, f.tileNodes[0][1], Tileset::CellCentre(0, 1));
                f.AddField(3, 0, 1);
                f.AddHouse(2, 3, {1});
              }});
  };
  for (int n = 1; n <= 11; ++n) berryLevel(n);
  Play("LVL1");
  StrawberryScript* berry = world.FindObjectOfType<StrawberryScript>();
  ASSERT_NE(berry, nullptr);
  Run(119.9f - gm()->timeOnLevel);
  EXPECT_FALSE(berry->isBroken);
  Run(0.3f);
  EXPECT_TRUE(berry->isBroken);
  ASSERT_NE(berry->_animator.get(), nullptr);
  EXPECT_TRUE(berry->_animator->GetBool("broken"));
  Frames(5);
  const auto unlocked = games->UnlockedAchievements();
  EXPECT_EQ(std::count(unlocked.begin(), unlocked.end(), "What's going on there?"), 1);
  // A broken strawberry is still taken.
  Place(0, 1);
  Settle();
  EXPECT_EQ(SaveControl::Recorded(&SaveControl::strawberryGot, 1), 1);

  // Eight found so far (levels 1 to 8): the ninth does not unlock "Freeganin", the tenth does.
  for (int n = 2; n <= 8; ++n) store()->UpdateSaveStatus(n, 1, 0, 0, 0, false);
  for (int n : {9, 10}) {
    Play("LVL" + std::to_string(n));
    Place(0, 1);
    Settle();
    Frames(5);
    EXPECT_EQ(store()->CountStrawberries(), n);
    const auto now = games->UnlockedAchievements();
    EXPECT_EQ(std::count(now.begin(), now.end(), "Freeganin"), n == 10 ? 1 : 0) << n;
  }
}

TEST_F(Menus, TheWarpJumpLocksTheLevelThrowsSparksCoversTheViewAndUncoversTheWarpLevel) {
  AddLevel({9, "Gate", {0, 0}, false, false, false, [](PlayFixture& f) {
              f.AddField(0, 1, 1);
              f.AddHouse(2, 3, {1});
              Node* gate =
                  f.world.Instantiate(board_template::kWarpGate, f.tileNodes[4][0], Tileset::CellCentre(4, 0));
              gate->GetComponent<WarpScript>()->warpZoneNumber = 1;
            }});
  AddLevel({9, "Warp", {0}, false, false, false, [](PlayFixture& f) {
              f.AddField(0, 1, 1);
              f.AddHouse(1, 1, {1});
            }},
           "LVLwarp1");
  Play("LVL9");
  WarpScript* warp = world.FindObjectOfType<WarpScript>();
  ASSERT_NE(warp, nullptr);
  ParticleSystem* sparks = warp->parts.get();
  FullScreenTransition* pass = world.FindObjectOfType<FullScreenTransition>(true);
  ASSERT_TRUE(sparks && pass);
  EXPECT_FALSE(pass->enabled());
  Place(4, 0);
  const double dropped = world.time();
  EXPECT_FALSE(TowerOn(4, 0)) << "the tower is not built on the gate";
  EXPECT_EQ(gm()->session().turnId(), 0);
  EXPECT_TRUE(sparks->isPlaying());
  EXPECT_TRUE(warp->GetComponent<Animator>()->GetBool("active"));
  EXPECT_TRUE(pass->enabled());
  Run(0.9f);
  EXPECT_FALSE(pass->Covering()) << "the view closes in after a second";
  EXPECT_GT(gm()->turns().restartButtonLockTimer(), 0);
  Run(0.6f);
  EXPECT_TRUE(pass->Covering());
  ASSERT_TRUE(RunUntil([this] { return world.scenes().activeSceneName() == "LVLwarp1"; }, 1.5f));
  EXPECT_NEAR(world.time() - dropped, 2.5, 2 * kFrame);
  EXPECT_NEAR(pass->usedMaterial.GetFloat("_Cutoff"), 1, 0.02f);
  // In the warp level the pass fades away over a second and switches off; the level select shows no current level.
  Frames(2);
  EXPECT_TRUE(pass->Covering());
  EXPECT_TRUE(gm()->win().inWarp());
  EXPECT_NE(gm()->menus().SlotStateOf(9), LevelMenus::SlotState::Current);
  Run(1.1f);
  EXPECT_FALSE(pass->enabled());
  EXPECT_FALSE(pass->Covering());

  // A level picked while the view closes in cuts the jump short: the new level fades in all the same.
  AddLevel({0, "Elsewhere", {0}, false, false, false, [](PlayFixture& f) { f.AddHouse(1, 1, {1}); }});
  Play("LVL9");
  Place(4, 0);
  Run(1.5f);
  ASSERT_TRUE(pass->Covering());
  gm()->menus().SetLevelSelectPage(0);
  gm()->menus().ClickLevel(0);
  Frames(1);
  ASSERT_EQ(world.scenes().activeSceneName(), "LVL0");
  Run(1.2f);
  EXPECT_FALSE(pass->enabled());
  Run(1.5f);
  EXPECT_EQ(world.scenes().activeSceneName(), "LVL0") << "the jump went with its level";
  EXPECT_FALSE(gm()->win().inWarp());
}

TEST_F(Menus, OnAPhoneEverySaveIsMirroredToTheCloudAndARicherCloudSaveOpensItsLevel) {
  AllLevels();
  world.device().platform = PlatformKind::Android;
  const auto cloudDir = dataDir / "cloud";
  auto service = std::make_unique<LocalGameService>(cloudDir, 2);
  const auto cloudFile = service->SavedGamePath("My_Saved_Game");
  PlayerData cloud;
  cloud.towersUsedToWin.assign(100, -1);
  for (int n = 0; n < 12; ++n) cloud.towersUsedToWin[static_cast<size_t>(n)] = 1;
  cloud.strawberryGot = std::vector<int32_t>(100, -1);
  cloud.warpGot = std::vector<int32_t>(100, -1);
  cloud.easterGot = std::vector<int32_t>(100, -1);
  cloud.ancientUpdateCheck = 1;
  std::filesystem::create_directories(cloudFile.parent_path());
  {
    std::ofstream f(cloudFile, std::ios::binary);
    f << WritePlayerData(cloud);
  }
  world.SetGameService(std::move(service));
  Play("LVL0", false);
  // Signed in, the saved game opened and read: twelve levels won beat none, and the first one not won opens.
  ASSERT_TRUE(RunUntil([this] { return world.scenes().activeSceneName() == "LVL12"; }, 1));
  EXPECT_TRUE(Has("Reading save from cloud"));
  EXPECT_EQ(store()->LastWonLevel(), 12);
  // Every save from now on goes to the cloud too.
  Play("LVL12");
  Place(0, 1);
  ASSERT_TRUE(RunUntil([this] { return world.scenes().activeSceneName() == "LVL13"; }, 8));
  Frames(5);
  auto bytes = [](const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  };
  EXPECT_EQ(bytes(cloudFile), bytes(store()->SaveFilePath()));
  EXPECT_TRUE(Has("Saved game data has been written successfully!"));
}

}  // namespace
}  // namespace sf::test
