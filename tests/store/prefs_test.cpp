// The master volume preference and the sound button: what the player finds after a restart of the app, and the
// refused values.
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>

#include "audio/audio_fixture.h"
#include "audio/toggle_sfx.h"
#include "platform/node.h"
#include "platform/prefs.h"
#include "platform/storage.h"
#include "platform/unreadable_files.h"
#include "store/prefs.h"

namespace sf {
namespace {

using testing::kFrame;
using testing::SilentBank;

// One run of the app: a world whose preferences live in `file`, with a sound player and the options' sound button.
struct AppRun {
  World world;
  SoundBank bank = SilentBank();
  Sounds* player = nullptr;
  ToggleSFX* toggle = nullptr;
  Button* button = nullptr;
  Image* background = nullptr;

  explicit AppRun(const std::filesystem::path& file) {
    world.prefs() = sf::Prefs(file);
    player = MakeSoundPlayer(world, bank);
    Node* node = world.CreateNode("SoundButton");
    button = node->AddComponent<Button>();
    button->sprite = "plain";
    background = world.CreateNode("Background", node)->AddComponent<Image>();
    toggle = node->AddComponent<ToggleSFX>();
    toggle->sounds = player;
    toggle->on = "on";
    toggle->onPressed = "onPressed";
    toggle->off = "off";
    toggle->offPressed = "offPressed";
    toggle->button = button;
    toggle->buttonBackground = background;
    button->onClick.push_back([t = Ref<ToggleSFX>(toggle)] { t->Toggle(); });
    world.Step(kFrame);  // Start shows the state
  }
};

float StoredVolume(const std::filesystem::path& file) {
  return sf::Prefs(file).GetFloat(game::Prefs::MASTER_VOLUME_KEY, -1);
}

TEST(MasterVolume, WithNothingStoredTheGameStartsWithSoundOnAndStoresIt) {
  testing::TempDir dir;
  const auto file = dir.path / "prefs.json";
  AppRun run(file);
  EXPECT_TRUE(run.player->soundOn);
  EXPECT_TRUE(Sounds::IsSoundOn());
  EXPECT_FALSE(run.player->music->mute());
  EXPECT_EQ(run.background->sprite, "on");
  EXPECT_EQ(run.button->pressedSprite, "onPressed");
  EXPECT_FLOAT_EQ(StoredVolume(file), 1) << "already on disk, not only in memory";
}

TEST(MasterVolume, SoundSwitchedOffStaysOffAfterARestart) {
  testing::TempDir dir;
  const auto file = dir.path / "prefs.json";
  {
    AppRun run(file);
    run.button->OnPointerClick({});
    EXPECT_FALSE(Sounds::IsSoundOn());
    EXPECT_EQ(run.background->sprite, "off");
    EXPECT_EQ(run.button->pressedSprite, "offPressed");
    EXPECT_EQ(run.button->sprite, "plain") << "the button's other pictures stay";
    // The app is killed here: no orderly Save on the way out.
  }
  EXPECT_FLOAT_EQ(StoredVolume(file), 0);
  AppRun again(file);
  EXPECT_FALSE(again.player->soundOn);
  EXPECT_FALSE(Sounds::IsSoundOn());
  for (const Sounds::Source& s : Sounds::Sources()) EXPECT_TRUE((again.player->*s.field)->mute()) << s.name;
  EXPECT_EQ(again.background->sprite, "off");
  EXPECT_EQ(again.button->pressedSprite, "offPressed");

  // And back on from the button.
  again.button->OnPointerClick({});
  EXPECT_TRUE(Sounds::IsSoundOn());
  EXPECT_FALSE(again.player->spikes->mute());
  EXPECT_EQ(again.background->sprite, "on");
  EXPECT_FLOAT_EQ(StoredVolume(file), 1);
}

TEST(MasterVolume, OutOfRangeVolumesAreRefusedWithALogLineAndTheStoredValueStays) {
  World world;
  testing::LogCapture log;
  game::Prefs::SetMasterVolume(0);
  struct Case {
    float volume;
    const char* shown;
  };
  for (const Case c : {Case{1.5f, "1.5"}, Case{-0.25f, "-0.25"}, Case{std::numeric_limits<float>::quiet_NaN(), "nan"}}) {
    log.lines.clear();
    game::Prefs::SetMasterVolume(c.volume);
    ASSERT_EQ(log.lines.size(), 1u) << c.shown;
    EXPECT_NE(log.lines[0].find(std::string(" : Master volume out of range [0,1], was ") + c.shown),
              std::string::npos)
        << log.lines[0];
    EXPECT_FLOAT_EQ(game::Prefs::GetMasterVolume(), 0);
  }
  log.lines.clear();
  for (float ok : {0.0f, 0.3f, 1.0f}) {
    game::Prefs::SetMasterVolume(ok);
    EXPECT_FLOAT_EQ(game::Prefs::GetMasterVolume(), ok);
  }
  EXPECT_TRUE(log.lines.empty());
  game::Prefs::Clear();
  EXPECT_FLOAT_EQ(game::Prefs::GetMasterVolume(), 1);
}

TEST(MasterVolume, AHandEditedOutOfRangeValueIsReadAsTheNearestValidOne) {
  testing::TempDir dir;
  testing::LogCapture log;
  for (const auto& [text, expected] : {std::pair{"5", 1.0f}, std::pair{"-2", 0.0f}}) {
    const auto file = dir.Write("prefs.json", std::string("{\"master-volume\": ") + text + "}");
    World world;
    world.prefs() = sf::Prefs(file);
    EXPECT_FLOAT_EQ(game::Prefs::GetMasterVolume(), expected) << text;
    EXPECT_TRUE(log.Contains("out of range [0,1], was " + std::string(text))) << text;
  }
}

TEST(MasterVolume, APreferencesFileThatCannotBeWrittenIsReportedNotPassedOffAsSaved) {
  testing::TempDir dir;
  testing::LogCapture log;
  World world;
  dir.Write("blocker", "a file where the preferences' directory should be");
  world.prefs() = sf::Prefs(dir.path / "blocker" / "prefs.json");
  game::Prefs::SetMasterVolume(0);
  EXPECT_FALSE(game::Prefs::Save());
  EXPECT_TRUE(log.Contains("Preferences could not be written to"));
  EXPECT_FLOAT_EQ(game::Prefs::GetMasterVolume(), 0) << "the value is still kept for this run";
}

// A preferences file that cannot be used is refused with a message and kept aside, as a refused save file is, and
// the defaults are used; nothing is read from a FIFO or a device, nor waited on.
TEST(MasterVolume, APreferencesFileThatCannotBeReadIsKeptAsideAndTheDefaultsUsed) {
  std::vector<test::Unreadable> cases = test::UnreadableFiles();
  cases.push_back({"not JSON", [](const auto& p) { std::ofstream(p) << "master-volume = 0"; }, "not a JSON object"});
  for (const test::Unreadable& c : cases) {
    testing::TempDir dir;
    const auto file = dir.path / "prefs.json";
    c.plant(file);
    const sf::Prefs prefs(file);
    EXPECT_FLOAT_EQ(prefs.GetFloat(game::Prefs::MASTER_VOLUME_KEY, 1), 1) << c.what;
    EXPECT_NE(prefs.problem().find(c.reason), std::string::npos) << c.what << ": " << prefs.problem();
    EXPECT_NE(prefs.problem().find("kept as " + file.string() + ".corrupt"), std::string::npos) << c.what;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(file.string() + ".corrupt"))) << c.what;
    EXPECT_TRUE(prefs.Save()) << c.what;  // a fresh file takes its place
    EXPECT_TRUE(sf::Prefs(file).problem().empty()) << c.what;
  }
}

// The temporary file of a save is made new under a name of its own, so a link planted beside it is not followed.
TEST(MasterVolume, SavingNeverWritesThroughALinkPlantedBesideThePreferences) {
  testing::TempDir dir;
  const auto victim = dir.Write("victim", "keep me");
  std::filesystem::create_symlink(victim, dir.path / "prefs.json.tmp");
  sf::Prefs prefs(dir.path / "prefs.json");
  prefs.SetFloat("master-volume", 0);
  EXPECT_TRUE(prefs.Save());
  EXPECT_EQ(Storage::ReadFile(victim), "keep me");
  EXPECT_FLOAT_EQ(StoredVolume(dir.path / "prefs.json"), 0);
}

TEST(ToggleSFX, WithoutItsOwnPlayerSwitchesTheRegisteredOne) {
  World world;
  SoundBank bank = SilentBank();
  Sounds* player = MakeSoundPlayer(world, bank);
  Node* node = world.CreateNode("SoundButton");
  auto* toggle = node->AddComponent<ToggleSFX>();
  toggle->Toggle();
  EXPECT_FALSE(player->soundOn);
  EXPECT_TRUE(player->music->mute());
}

}  // namespace
}  // namespace sf
