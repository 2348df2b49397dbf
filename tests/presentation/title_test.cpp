// The game's title and the level titles: the loader's progress and the scene it loads for the progress stored, the
// year the title reads, and a level title's markers, fades and the music it starts when it is done.
#include <gtest/gtest.h>

#include <filesystem>

#include "audio/sound_bank.h"
#include "audio/sound_player.h"
#include "platform/debug.h"
#include "platform/node.h"
#include "platform/storage.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/change_scene_async.h"
#include "presentation/show_last_year.h"
#include "presentation/update_load_percent_slider.h"
#include "presentation/update_load_percent_text.h"
#include "presentation/year_splash_script.h"
#include "store/save_control.h"
#include "support/test_support.h"

namespace sf {
namespace {

constexpr float kFrame = 1.0f / 60;

// A splash as its template makes one: the backdrop first, the year label, the five markers.
YearSplashScript* MakeSplash(World& w, Node* parent = nullptr) {
  Node* root = w.CreateNode("Splash", parent);
  YearSplashScript* splash = root->AddComponent<YearSplashScript>();
  Node* bg = w.CreateNode("bg", root);
  bg->AddComponent<Image>();
  splash->bg = bg;
  w.CreateNode("Year", root)->AddComponent<Text>();
  Ref<Node>* markers[] = {&splash->m1, &splash->m2, &splash->m3, &splash->m4, &splash->m5};
  for (Ref<Node>* m : markers) {
    Node* n = w.CreateNode("marker", root);
    n->AddComponent<Image>();
    *m = n;
  }
  splash->markerLevels = {73, 74, 75, 76, 77};
  splash->restartMusicLevel = 40;
  return splash;
}

// What outlives a level title and carries its delayed music call (the manager, in the game).
struct MusicHost : Behaviour {};

class Titles : public ::testing::Test {
 protected:
  Titles() {
    Debug::SetDevelopment(true);
    dir = test::FreshTestDir();
    settings.saveVersion = "test";
    settings.lastLevelId = 12;
  }
  ~Titles() override { std::filesystem::remove_all(dir); }
  bool Logged(const std::string& line) const { return log.Has(line); }

  // The levels won in a row before the title shows, written as a save file.
  void Won(int levels) {
    World w;
    w.storage() = Storage(dir, dir);
    SaveControl* store = w.CreateNode("SaveControl")->AddComponent<SaveControl>(settings);
    for (int level = 0; level < levels; ++level) store->UpdateSaveStatus(level, 0, 0, 0, 0, true);
    store->Save();
  }

  ProgressSettings settings;
  std::filesystem::path dir;
  test::QuietLog quiet;
  test::LogCapture log;
};

TEST_F(Titles, TheTitleReadsTheContinuedYearAndItsLoaderLoadsThatLevel) {
  struct Case {
    int won;
    const char* year;
    const char* scene;
  };
  // Ten levels won: year 11 and level 10; every level won (0 to lastLevelId): year 1 and level 0 again.
  for (const Case c : {Case{0, "YEAR  1", "LVL0"}, Case{10, "YEAR  11", "LVL10"}, Case{13, "YEAR  1", "LVL0"}}) {
    SCOPED_TRACE(c.won);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Won(c.won);
    World world;
    world.storage() = Storage(dir, dir);
    for (const char* level : {"LVL0", "LVL10"})
      world.scenes().Register(level, [](World& w) { w.CreateNode("Level"); });
    std::vector<float> reported;
    world.scenes().Register("TITLE", [&](World& w) {
      w.BeginBatch();
      w.CreateNode("SaveControl")->AddComponent<SaveControl>(settings);
      YearSplashScript* splash = MakeSplash(w);
      splash->node()->AddComponent<ShowLastYear>()->yearSplashScript = splash;
      ChangeSceneAsync* loader = w.CreateNode("Loader")->AddComponent<ChangeSceneAsync>();
      loader->sceneToLoad = "last";
      loader->onProgress.push_back([&](float p) { reported.push_back(p); });
      Node* bar = w.CreateNode("Bar");
      bar->AddComponent<Slider>();
      bar->AddComponent<UpdateLoadPercentSlider>();
      Node* percent = w.CreateNode("Percent");
      percent->AddComponent<Text>();
      percent->AddComponent<UpdateLoadPercentText>();
      w.EndBatch();
    });
    world.scenes().LoadScene("TITLE");
    world.Step(kFrame);  // the title is made at the end of this frame
    world.Step(kFrame);  // and starts in this one: the displays listen to the loader
    Text* year = world.Find("Splash")->GetComponentInChildren<Text>();
    EXPECT_EQ(year->text(), c.year);
    Slider* bar = world.Find("Bar")->GetComponent<Slider>();
    Text* percent = world.Find("Percent")->GetComponent<Text>();
    // The displays as they stand when the last progress is told, in the frame the level replaces the title.
    float barValue = 0;
    std::string percentText;
    world.FindObjectOfType<ChangeSceneAsync>()->onProgress.push_back([&](float) {
      barValue = bar->value();
      percentText = percent->text();
    });
    for (int i = 0; i < 60 && world.scenes().activeSceneName() == "TITLE"; ++i) world.Step(kFrame);
    EXPECT_EQ(world.scenes().activeSceneName(), c.scene);
    EXPECT_TRUE(Logged(std::string("Loading scene ") + c.scene));
    // The progress climbs to 1 (the platform's 0.9 while the activation is held back counts as all of it).
    ASSERT_FALSE(reported.empty());
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    EXPECT_FLOAT_EQ(reported.back(), 1);
    EXPECT_FLOAT_EQ(barValue, 1);
    EXPECT_EQ(percentText, "LOADED 100%");
    // The title lives on into the level, whose preparation takes it away.
    EXPECT_NE(world.Find("Splash"), nullptr);
  }
  EXPECT_EQ(UpdateLoadPercentText::TextFor(0.456f), "LOADED 45%");
  EXPECT_EQ(UpdateLoadPercentText::TextFor(0.45f / 0.9f), "LOADED 50%");
}

TEST_F(Titles, DisplaysWithoutTheirPartsSayWhatIsMissingAndTheLoadGoesOn) {
  World world;
  world.storage() = Storage(dir, dir);
  world.scenes().Register("LVL0", [](World& w) { w.CreateNode("Level"); });
  world.CreateNode("NoSlider")->AddComponent<UpdateLoadPercentSlider>();
  world.CreateNode("Label")->AddComponent<Text>()->node()->AddComponent<UpdateLoadPercentText>();
  world.Step(kFrame);
  EXPECT_TRUE(Logged("Missing Slider component!"));
  EXPECT_TRUE(Logged("Missing ChangeSceneAsync component!"));
  // A scene name the game does not have loads level 0.
  world.CreateNode("Loader")->AddComponent<ChangeSceneAsync>()->sceneToLoad = "NoSuchScene";
  for (int i = 0; i < 20; ++i) world.Step(kFrame);
  EXPECT_EQ(world.scenes().activeSceneName(), "LVL0");
}

TEST_F(Titles, ALevelTitleShowsItsMarkerFadesAndStartsTheMusic) {
  struct Case {
    int level;
    std::string name;
    int marker;       // 0: none, else m1 .. m5
    std::string text;
    double music;     // seconds after the title starts until the music plays; -1 never
    double destroyAt = -1;
  };
  const Case cases[] = {
      {72, "73", 0, "YEAR  73", 3.8},
      {73, "74", 1, "YEAR  74", 3.8},
      {75, "76", 3, "YEAR  76", 3.8},
      {77, "???", 5, "???", 3.8},
      {78, "79", 0, "YEAR  79", 3.8},
      {40, "41", 0, "YEAR  41", 4.8},      // the rocket level: the music starts again a second later
      {10, "11", 0, "YEAR  11", -1, 2.0},  // a title that goes early starts no music
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    World world;
    world.storage() = Storage(dir, dir);
    Sounds* sounds = MakeSoundPlayer(world, SoundBank::Shared());
    Behaviour* host = world.CreateNode("Host")->AddComponent<MusicHost>();
    YearSplashScript* splash = MakeSplash(world);
    world.Step(kFrame);
    const double start = world.time();
    splash->ShowSplash(c.name, c.level, host);
    Ref<Node> title = splash->node();
    EXPECT_EQ(title->GetComponentInChildren<Text>()->text(), c.text);
    const Ref<Node>* markers[] = {&splash->m1, &splash->m2, &splash->m3, &splash->m4, &splash->m5};
    for (int m = 1; m <= 5; ++m) EXPECT_EQ((*markers[m - 1])->activeSelf(), m == c.marker) << "m" << m;
    Image* bg = splash->bg->GetComponent<Image>();
    double faded = -1, played = -1;
    while (world.time() - start < 6) {
      world.Step(kFrame);
      const double t = world.time() - start;
      if (c.destroyAt > 0 && t >= c.destroyAt && title) world.Destroy(title.get());
      if (title && faded < 0 && bg->color.a <= 0) faded = t;
      if (played < 0 && sounds->music->isPlaying()) played = t;
    }
    if (c.destroyAt < 0) {
      EXPECT_NEAR(faded, 3.3, 2 * kFrame) << "1 s shown, 2.3 s fading";
    }
    EXPECT_FALSE(title) << "the title removes itself";
    if (c.music < 0) {
      EXPECT_LT(played, 0);
    } else {
      EXPECT_NEAR(played, c.music, 2 * kFrame);
    }
  }
}

}  // namespace
}  // namespace sf
