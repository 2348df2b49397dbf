// The scripted wins: the intermission pictures after their levels and the 2 s they add, the strawberry gate with
// too few and with enough strawberries, the order of the ending's timeline, and the rocket level's shake. The level
// numbers come from the game's settings (levels/game.json, progress.json); the levels here are fixtures of those
// numbers.
#include "flow/play_fixture.h"
#include "platform/camera.h"
#include "platform/game_service.h"
#include "presentation/full_screen_tint_script.h"
#include "store/services_manager.h"

namespace sf::test {
namespace {

// Achievements reach the game service on phones only; this one writes them down.
class RecordingService : public GameService {
 public:
  void Poll() override {}
  void UnlockAchievement(const std::string& name) override { unlocked.push_back(name); }
  std::vector<std::string> unlocked;
};

class SpecialLevels : public PlayFixture {
 protected:
  SpecialLevels() {
    world.device().platform = PlatformKind::Android;
    auto service = std::make_unique<RecordingService>();
    recorder = service.get();
    world.SetGameService(std::move(service));
    play.progress.StrawberriesLevels = {3, 7, 11};
    RegisterContent();
    // The scene a won level leads to, with its own manager copy as every scene brings.
    for (const char* scene : {"END", "FAKEEND"})
      world.scenes().Register(scene, [](World& w) { w.Instantiate(play::kManager, nullptr, {}); });
  }

  // A level won with its first tower: energy at (0,1), a house at (1,1) that wants one energy.
  void WinnableLevel(int number) {
    AddLevel({number, std::to_string(number + 1), {0, 0}, false, false, false, [](PlayFixture& f) {
                f.AddField(0, 1, 1);
                f.AddHouse(1, 1, {1});
              }});
  }
  double WinNow() {
    Place(0, 1);
    EXPECT_TRUE(RunUntil([this] { return gm()->session().tintShown(); }, 5));
    return world.time();
  }
  // Seconds from `since` until `done` first holds (steps at most `limit` seconds), or -1.
  double TimeUntil(const std::function<bool()>& done, double since, float limit) {
    return RunUntil(done, limit) ? world.time() - since : -1;
  }
  bool Active(const Ref<Node>& n) const { return n && n->activeInHierarchy(); }
  bool Unlocked(const char* name) const {
    return std::count(recorder->unlocked.begin(), recorder->unlocked.end(), name) > 0;
  }
  void FindStrawberries(std::initializer_list<int> levels) {
    for (int level : levels) SaveControl::instance->strawberryGot[static_cast<size_t>(level)] = 1;
  }

  RecordingService* recorder = nullptr;
};

TEST_F(SpecialLevels, AnIntermissionShowsItsPictureAfterItsLevelAndTheSceneChangesTwoSecondsLater) {
  struct Case {
    int level;
    int picture;  // -1: none
    double sceneChange;
  };
  // Level 14 is the first entry of IntermissionLevels; an entry past the fifth shows no picture.
  play.progress.IntermissionLevels.push_back(20);
  RegisterContent();
  for (const Case c : {Case{14, 0, 8.8}, Case{20, -1, 6.8}}) {
    SCOPED_TRACE(c.level);
    WinnableLevel(c.level);
    WinnableLevel(c.level + 1);
    Play(scene::Level(c.level));
    const double won = WinNow();
    if (c.picture >= 0) {
      const Ref<Node> pic = gm()->win().special().intermissions[static_cast<size_t>(c.picture)];
      EXPECT_NEAR(TimeUntil([&] { return Active(pic); }, won, 6), 5.25, 2 * kFrame);
      Run(0.3f);
      EXPECT_NEAR(pic->GetComponent<SpriteRenderer>()->color.a, 1, 1e-3);
    }
    for (const Ref<Node>& pic : gm()->win().special().intermissions) EXPECT_TRUE(c.picture >= 0 || !Active(pic));
    const std::string next = scene::Level(c.level + 1);
    EXPECT_NEAR(TimeUntil([&] { return world.scenes().activeSceneName() == next; }, won, 10), c.sceneChange,
                2 * kFrame);
  }
}

TEST_F(SpecialLevels, TheStrawberryGateStopsTheGameWhileOneIsMissingAndLetsItOnWithAll) {
  const int gate = GameData().specialLevels.strawberryGateLevel;
  ASSERT_EQ(gate, 77) << "levels/game.json names the gate";
  WinnableLevel(gate);
  WinnableLevel(gate + 1);

  // Two of the three strawberries: the level never leaves by itself, the count shows, the level select opens on its
  // last page and cannot be closed.
  Play(scene::Level(gate));
  FindStrawberries({3, 7});
  const double won = WinNow();
  EXPECT_TRUE(Unlocked(ServicesManager::kWhatNow));
  EXPECT_NEAR(TimeUntil([&] { return Active(gm()->win().special().intermissions[4]); }, won, 6), 5.25, 2 * kFrame);
  Text* count = gm()->win().special().textStrawberriesFinal.get();
  EXPECT_NEAR(TimeUntil([&] { return count->node()->activeInHierarchy(); }, won, 6), 5.5, 2 * kFrame);
  EXPECT_EQ(count->text(), "2 / 3");
  EXPECT_NEAR(TimeUntil([&] { return Active(gm()->menus().parts().levelSelect); }, won, 6), 7.2, 2 * kFrame);
  EXPECT_FALSE(gm()->menus().canHideOptions());
  EXPECT_EQ(gm()->menus().levelSelectPage(), 4);
  EXPECT_EQ(gm()->menus().parts().changePageLeft->layer, DrawLayer::overEverything);
  Run(0.5f);
  runner.PointerDown(Screen({-4, 2.5f, 0}));  // a press outside the level select
  Frames(1);
  runner.PointerUp(Screen({-4, 2.5f, 0}));
  Run(20);
  EXPECT_TRUE(Active(gm()->menus().parts().levelSelect));
  EXPECT_EQ(world.scenes().activeSceneName(), scene::Level(gate));
  EXPECT_EQ(sounds()->music->volume(), 0);

  // Every strawberry: no picture, no extra time, the next level at 6.8 s.
  Play(scene::Level(gate));
  EXPECT_EQ(gm()->menus().parts().levelSelect->GetComponentInChildren<Button>(true)->layer, DrawLayer::GUI);
  FindStrawberries({3, 7, 11});
  const double wonAll = WinNow();
  const std::string next = scene::Level(gate + 1);
  EXPECT_NEAR(TimeUntil([&] { return world.scenes().activeSceneName() == next; }, wonAll, 10), 6.8, 2 * kFrame);
  for (const Ref<Node>& pic : gm()->win().special().intermissions) EXPECT_FALSE(Active(pic));
}

TEST_F(SpecialLevels, TheEndingPlaysItsTimelineInOrderAndLeadsToTheEnd) {
  const int last = play.progress.lastLevelId;
  WinnableLevel(last);
  Play(scene::Level(last));
  const std::vector<Ref<Node>> houses(gm()->session().houses().begin(), gm()->session().houses().end());
  AudioSource* boom = sounds()->destroy.get();
  const int boomsBefore = boom->voice().playCount();
  const double won = WinNow();
  EXPECT_TRUE(Unlocked(ServicesManager::kSpaceBaby));

  // What happens, in the order the timeline has it: (time, what, how it is seen).
  struct Step {
    double at;
    std::string what;
    std::function<bool()> seen;
    double found = -1;
  };
  GameManager& m = *gm();
  auto flash = [&](size_t pic, float scale) {
    return [&m, pic, scale] {
      return m.win().special().endingAnimOverlay->activeSelf() && m.win().special().intermissions[pic]->activeSelf() &&
             std::fabs(m.win().special().spaceBaby->localScale().x - scale) < 1;
    };
  };
  // A flash's end: seen once the flash itself was.
  std::vector<Step> steps;
  auto dark = [&](size_t pic) {
    const size_t flashStep = steps.size() - 1;
    return [&m, &steps, pic, flashStep] {
      return steps[flashStep].found >= 0 && !m.win().special().endingAnimOverlay->activeSelf() &&
             !m.win().special().intermissions[pic]->activeSelf();
    };
  };
  auto add = [&](double at, std::string what, std::function<bool()> seen) { steps.push_back({at, what, seen}); };
  steps.reserve(12);
  add(1.2, "the figure appears",
      [&] { return m.win().special().spaceBaby->activeSelf() && m.win().special().spaceBabyOverlay->activeSelf(); });
  add(2.2, "the first explosion", [&] { return boom->voice().playCount() > boomsBefore; });
  add(2.7, "the houses go", [&] { return !houses[0]->activeSelf(); });
  add(10.5, "the first flash, the figure at 400", flash(0, 400));
  add(13, "its end", dark(0));
  add(26, "the second flash, at 800", flash(1, 800));
  add(28.5, "its end", dark(1));
  add(40.5, "the third flash, at 1600", flash(2, 1600));
  add(43, "its end", dark(2));
  add(50.5, "the fourth flash, at 2400", flash(3, 2400));
  add(53, "its end", dark(3));
  add(68.8, "the end", [&] { return world.scenes().activeSceneName() == "END"; });
  int boomsBy40 = -1;
  bool tinted = false;
  while (world.time() - won < 70 && steps.back().found < 0) {
    Frames(1);
    const double t = world.time() - won;
    for (Step& s : steps)
      if (s.found < 0 && s.seen()) s.found = t;
    if (boomsBy40 < 0 && t >= 40 + kFrame) boomsBy40 = boom->voice().playCount() - boomsBefore;
    if (world.scenes().activeSceneName() != "END")  // the next scene fades in from white, as every scene does
      tinted = tinted || !world.FindObjectsOfType<FullScreenTintScript>().empty();
  }
  for (const Step& s : steps) EXPECT_NEAR(s.found, s.at, 3 * kFrame) << s.what;
  // About one explosion every 0.225 s from 2.2 s to 40 s, and none after.
  EXPECT_GT(boomsBy40, 140);
  EXPECT_LT(boomsBy40, 200);
  EXPECT_EQ(boom->voice().playCount() - boomsBefore, boomsBy40);
  EXPECT_FALSE(tinted) << "the ending has no white tint";
  EXPECT_EQ(sounds()->winLvl->voice().playCount(), 0) << "nor a win sound";
}

TEST_F(SpecialLevels, TheRocketLevelShakesTheScreenFromTwoSeconds) {
  const int rocket = GameData().specialLevels.rocketLevel;
  ASSERT_EQ(rocket, 40);
  WinnableLevel(rocket);
  Play(scene::Level(rocket));
  Node* cam = world.mainCamera()->node();
  const double won = WinNow();
  EXPECT_TRUE(Unlocked(ServicesManager::kRocketLaunched));
  const double shook = TimeUntil([&] { return cam->position().xy() != Vec2{0, 0}; }, won, 3);
  EXPECT_NEAR(shook, 2, 3 * kFrame);
  Run(2);
  EXPECT_NE(cam->position().xy(), (Vec2{0, 0})) << "the shake lasts 5 s";
}

}  // namespace
}  // namespace sf::test
