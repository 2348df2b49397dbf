// The road through the whole game, as the game's own data lays it: from level 0 every win leads on, through the fake
// ending, past every warp level and back, to the last level, the ending and back to level 0; the final level opens
// from the level select's final button and its win plays the ending too. Which scene follows a win is left to the
// manager (its win's scene change, the fake ending's tower, the ending's tap) and checked against the scenes the
// game holds and levels/progress.json and levels/game.json, so a level missing from the set, a list naming a level
// that is not there or a number that does not meet the next shows here. Each level's own win through the game is
// proved by the solver's tests; here the scene change is asked for as a win asks for it.
#include <gtest/gtest.h>

#include <set>

#include "placement/warp_script.h"
#include "placement/warp_switch.h"
#include "presentation/end_script.h"
#include "presentation/fake_end_script.h"
#include "presentation/scene_names.h"
#include "solver/level_play.h"
#include "solver/solver.h"

namespace sf::test {
namespace {

using solver::test::Content;
using solver::test::GameSide;

// The warp zone a level's gate or switch leads to, or -1.
int WarpZoneIn(World& world) {
  if (const WarpScript* gate = world.FindObjectOfType<WarpScript>()) return gate->warpZoneNumber;
  if (const WarpSwitch* sw = world.FindObjectOfType<WarpSwitch>()) return sw->warpZoneNumber;
  return -1;
}

TEST(GamePath, EveryWinLeadsToASceneTheGameHoldsFromLevelZeroToTheEndingAndTheFinalLevel) {
  const ProgressSettings& lists = Content().progress;
  const int beforeFake = Content().game.lastLevelIdBEFOREFAKE;
  ASSERT_GE(beforeFake, 0);
  ASSERT_LT(beforeFake, lists.lastLevelId) << "the fake ending comes before the last level";
  const std::set<int> warpLevels(lists.WarpLevels.begin(), lists.WarpLevels.end());

  GameSide g;
  std::string error;
  ASSERT_TRUE(g.Open(scene::Level(0), &error)) << error;
  auto scene = [&] { return g.world.scenes().activeSceneName(); };
  auto reach = [&](const std::string& name) {
    std::string why;
    const bool ok = g.runner.WaitForScene(name, &why);
    EXPECT_TRUE(ok) << "expected " << name << ", the game is on " << scene() << ": " << why;
    return ok;
  };

  std::vector<int> played;
  std::set<int> warped;
  for (int steps = 0; steps <= lists.lastLevelId + 1 && scene() != scene::kEnd; ++steps) {
    GameManager* gm = GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    const int n = gm->currentLvl;
    SCOPED_TRACE("level " + std::to_string(n));
    ASSERT_EQ(scene(), scene::Level(n)) << "the level's scene carries its own number";
    played.push_back(n);

    if (warpLevels.count(n)) {
      // Through the gate (the call its tower makes), a win there, and back to the gate's level.
      const int zone = WarpZoneIn(g.world);
      ASSERT_GE(zone, 0) << "WarpLevels lists level " << n << ", which has no warp gate or switch";
      LevelHost::JumpWarp(zone);
      ASSERT_TRUE(reach(scene::Warp(zone)));
      EXPECT_TRUE(gm->win().inWarp());
      EXPECT_EQ(gm->currentLvl, n) << "a warp level plays as the level whose gate leads there";
      gm->win().changeTierOrScene();
      ASSERT_TRUE(reach(scene::Level(n))) << "the warp level's win comes back to its gate's level";
      EXPECT_FALSE(gm->win().inWarp());
      EXPECT_EQ(gm->currentLvl, n);
      warped.insert(zone);
    }

    gm->win().changeTierOrScene();
    if (n == beforeFake) {
      ASSERT_TRUE(reach(scene::kFakeEnd));
      EXPECT_EQ(gm->currentLvl, n);
      FakeEndScript* fake = g.world.FindObjectOfType<FakeEndScript>();
      ASSERT_NE(fake, nullptr);
      fake->GoNext();
    }
    ASSERT_TRUE(reach(n == lists.lastLevelId ? std::string(scene::kEnd) : scene::Level(n + 1)));
  }
  std::vector<int> everyLevel;
  for (int n = 0; n <= lists.lastLevelId; ++n) everyLevel.push_back(n);
  EXPECT_EQ(played, everyLevel) << "every level is played once, in order, up to lastLevelId";
  EXPECT_EQ(warped.size(), warpLevels.size()) << "every warp level is reached from its gate";

  // Each intermission level shows its own postcard after its win.
  GameManager* gm = GameManager::instance.get();
  ASSERT_NE(gm, nullptr);
  const auto& postcards = gm->win().special().intermissions;
  ASSERT_LE(lists.IntermissionLevels.size(), postcards.size()) << "a postcard for every intermission level";
  for (size_t i = 0; i < lists.IntermissionLevels.size(); ++i)
    EXPECT_TRUE(postcards[i]) << "no postcard for IntermissionLevels' level " << lists.IntermissionLevels[i];

  // The ending's tap goes back to the start, where level 0 plays as level 0 again and its win leads on.
  EndScript* end = g.world.FindObjectOfType<EndScript>();
  ASSERT_NE(end, nullptr);
  end->GoBack();
  ASSERT_TRUE(reach(scene::Level(0)));
  EXPECT_EQ(gm->currentLvl, 0);
  ASSERT_TRUE(g.runner.WaitForLevel(&error)) << error;
  const solver::test::ModelLevel first = solver::test::LoadModelLevel(scene::Level(0));
  ASSERT_TRUE(first.model);
  const solver::TurnModel model(*first.model);
  for (int cell : solver::Solver::Solve(model, model.Start()).line)
    ASSERT_TRUE(g.Do(solver::LevelModel::CellName(cell), &error)) << error;
  EXPECT_TRUE(g.runner.won());
  g.runner.StepSeconds(8);
  EXPECT_EQ(scene(), scene::Level(1));

  // The final level, from the level select's final button on its last page; it plays as the last level, so its win
  // plays the ending.
  gm->menus().SetLevelSelectPage(4);
  gm->menus().ClickLevel(7);
  ASSERT_TRUE(reach(scene::kFinal));
  EXPECT_EQ(gm->currentLvl, lists.lastLevelId);
  gm->win().changeTierOrScene();
  EXPECT_TRUE(reach(scene::kEnd));
}

}  // namespace
}  // namespace sf::test
