// The scenes outside the level sequence, from the game's own content, each reached and left the way a player does:
// the fake ending's timeline and the tap on its tower, the review scene's continue control, and the real ending's
// lines and its one way back.
#include <gtest/gtest.h>

#include "audio/sounds.h"
#include "content/level_parser.h"
#include "content/tower_kinds.h"
#include "presentation/fake_end_script.h"
#include "scenarios/look_game.h"

namespace sf::test {
namespace {

// A plain level 30 of the test's own, for the fake ending to lead to from level 29, whatever the shipped one becomes.
constexpr const char* kLevel30 = R"(level 30
towers arc
board
  .. .. .. .. ..
  .. H. .. .. ..
  .. .. .. .. ..
  .+ .. .. .. ..
end
(1,2): house needs=E size=1
)";

class Endings : public ::testing::Test {
 protected:
  LookGame g{1280, 720};

  void AddLevel30() {
    LevelParseResult parsed = ParseLevel(kLevel30, "LVL30.lvl");
    ASSERT_TRUE(parsed.ok()) << parsed.errors.front().ToString();
    TowerKindsResult kinds = LoadTowerKinds(std::filesystem::path(SF_SOURCE_DIR) / "levels" / "towers.json");
    ASSERT_TRUE(kinds.ok());
    RegisterPlayLevel(g.world, "LVL30", std::make_shared<const LevelDescription>(std::move(*parsed.level)),
                      *kinds.kinds);
  }
  void Open(const std::string& scene) {
    g.world.scenes().LoadScene(scene);
    std::string error;
    ASSERT_TRUE(g.runner->WaitForScene(scene, &error)) << error;
  }
  void Tap(Vec2 world) {
    const Vec2 at = g.runner->ScreenOf({world.x, world.y, 0});
    g.runner->PointerDown(at);
    Step();
    g.runner->PointerUp(at);
    Step();
  }
  // One frame, noting when each log line came.
  void Step() {
    g.runner->Step();
    for (; seen_ < g.runner->log.size(); ++seen_) {
      const std::string& l = g.runner->log[seen_];
      lines.emplace_back(g.world.time() - opened, l.substr(l.find(" : ") + 3));
    }
  }
  double LoggedAt(const std::string& line) const {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].second == line) return lines[i].first;
    return -1;
  }
  void Play(float seconds) {
    const double start = g.world.time();
    while (g.world.time() - start < seconds - 1e-6) Step();
  }
  int Count(const std::string& line) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.second == line; }));
  }
  void Opened() {
    seen_ = g.runner->log.size();
    opened = g.world.time();
  }
  std::vector<std::pair<double, std::string>> lines;
  double opened = 0;

 private:
  size_t seen_ = 0;
};

TEST_F(Endings, TheFakeEndingPlaysItsTimelineWithOrWithoutSoundAndItsTowerLeadsToTheNextLevel) {
  AddLevel30();
  for (bool sound : {true, false}) {
    SCOPED_TRACE(sound ? "sound on" : "sound off");
    lines.clear();
    Open("FAKEEND");
    Opened();
    GameManager::instance->currentLvl = 29;
    Sounds::instance->ToggleSound(sound);
    FakeEndScript* fake = g.world.FindObjectOfType<FakeEndScript>();
    ASSERT_NE(fake, nullptr);
    Play(7);
    EXPECT_NEAR(LoggedAt("Showing end text"), 0.5, 2.5 / 60);
    EXPECT_NEAR(LoggedAt("Going to painted lvl"), 6.0, 2.5 / 60);
    EXPECT_FALSE(fake->starandbg->activeSelf());
    EXPECT_EQ(fake->finalWin->voice().playCount(), sound ? 1 : 0);
    EXPECT_EQ(fake->light->voice().playCount(), sound ? 1 : 0);
    // A tap beside the tower does nothing; one on it carries on with level 30.
    Tap({-3.5f, 2});
    Play(0.2f);
    EXPECT_EQ(g.world.scenes().activeSceneName(), "FAKEEND");
    Tap(g.world.Find("TapTower")->position().xy());
    Play(0.2f);
    EXPECT_EQ(g.world.scenes().activeSceneName(), "LVL30");
    EXPECT_EQ(GameManager::instance->currentLvl, 30);
  }
  // The tower takes a tap before the timeline is done too.
  Open("FAKEEND");
  GameManager::instance->currentLvl = 29;
  Play(1);
  Tap(g.world.Find("TapTower")->position().xy());
  Play(0.2f);
  EXPECT_EQ(g.world.scenes().activeSceneName(), "LVL30");
}

TEST_F(Endings, TheReviewSceneSaysItCannotAskAndItsControlCarriesOn) {
  AddLevel30();
  Open("RATEME");
  GameManager::instance->currentLvl = 29;
  EXPECT_NE(std::find_if(g.runner->log.begin(), g.runner->log.end(),
                         [](const std::string& l) { return l.find("Not ios, no review!") != std::string::npos; }),
            g.runner->log.end());
  Opened();
  Tap(g.world.Find("Continue")->position().xy());
  Play(0.2f);
  EXPECT_EQ(g.world.scenes().activeSceneName(), "LVL30");
}

TEST_F(Endings, TheRealEndingSpeaksThePlayersLanguageAndGoesBackToTheFirstLevelOnce) {
  g.world.device().language = SystemLanguage::Korean;
  Open("END");
  EXPECT_NE(std::find_if(g.runner->log.begin(), g.runner->log.end(),
                         [](const std::string& l) { return l.find(" : " " BAD ENDING") != std::string::npos; }),
            g.runner->log.end())
      << "no strawberry was found";
  Opened();
  Play(0.5f);
  auto text = [&](const char* name) { return g.world.Find(name)->GetComponent<Text>()->text(); };
  EXPECT_EQ(text("EndLine"), "끝");
  EXPECT_EQ(text("Thank"), "시간을 내 주셔서 감사합니다!");
  EXPECT_EQ(text("Review"), "플레이해 주셔서 감사합니다!") << "no store to review the game in: thanks instead";
  for (int i = 0; i < 3; ++i) Tap({1, -1});
  Play(1);
  EXPECT_EQ(g.world.scenes().activeSceneName(), "LVL0");
  EXPECT_EQ(Count("Preparing scene 'LVL0'"), 1);
}

}  // namespace
}  // namespace sf::test
