// `sparkfield progress`: what it prints for an absent, a readable and a refused save file, and that it only writes
// what loading itself writes.
#include <nlohmann/json.hpp>

#include "app/progress_command.h"
#include "store/store_fixture.h"

namespace sf {
namespace {

class ProgressCommandTest : public test::StoreTest {
 protected:
  // The shipped settings name the save file playerInfo1.dat.
  std::filesystem::path File() const { return dataDir / "playerInfo1.dat"; }
  nlohmann::json Run(int expectedExit = 0) {
    Options o;
    o.command = "progress";
    o.args = {"--json"};
    o.dataDir = dataDir.string();
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunProgressCommand(o), expectedExit);
    const std::string out = testing::internal::GetCapturedStdout();
    return nlohmann::json::parse(out, nullptr, false);
  }
};

TEST_F(ProgressCommandTest, ReportsTheStoredProgress) {
  PlayerData d = Record(6);
  (*d.strawberryGot)[3] = (*d.strawberryGot)[11] = 1;
  d.languageChosen = 8;
  d.warpSwitchesUnlocked = true;
  WriteFile(File(), WritePlayerData(d));
  const auto j = Run();
  EXPECT_EQ(j["format"], kProgressJsonFormat);
  EXPECT_EQ(j["towersUsedToWin"], nlohmann::json(d.towersUsedToWin));
  EXPECT_EQ(j["strawberryGot"], nlohmann::json(*d.strawberryGot));
  EXPECT_EQ(j["warpGot"].size(), 100u);
  EXPECT_EQ(j["easterGot"].size(), 100u);
  EXPECT_EQ(j["languageChosen"], 8);
  EXPECT_EQ(j["ancientUpdateCheck"], 1);
  EXPECT_EQ(j["warpSwitchesUnlocked"], true);
  EXPECT_EQ(j["lastWonLevel"], 6);
  EXPECT_EQ(j["strawberries"], 2);
  EXPECT_EQ(j["file"]["path"], File().string());
  EXPECT_EQ(j["file"]["state"], "read");
}

TEST_F(ProgressCommandTest, AnAbsentFileGivesTheDefaultsAndNothingIsWritten) {
  std::filesystem::remove(dataDir);
  const auto j = Run();
  EXPECT_EQ(j["lastWonLevel"], 0);
  EXPECT_EQ(j["strawberries"], 0);
  EXPECT_EQ(j["languageChosen"], -1);
  EXPECT_EQ(j["file"]["state"], "absent");
  EXPECT_FALSE(std::filesystem::exists(dataDir));
}

// The command only reads: a refused file stays where it is (the game moves it aside when it next starts), and an old
// record that the game would migrate and rewrite is not rewritten.
TEST_F(ProgressCommandTest, ARefusedFileSaysWhyAndStaysWhereItIs) {
  WriteFile(File(), "PK\x03\x04 not a save");
  const auto j = Run();
  EXPECT_EQ(j["file"]["state"], "unreadable");
  EXPECT_NE(j["file"]["error"].get<std::string>().find("stream header"), std::string::npos);
  EXPECT_FALSE(j["file"].contains("movedTo"));
  EXPECT_EQ(j["lastWonLevel"], 0);
  EXPECT_EQ(FileBytes(File()), "PK\x03\x04 not a save");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dataDir), {}), 1);

  PlayerData old = Record(5);
  old.ancientUpdateCheck = 0;
  WriteFile(File(), WritePlayerData(old));
  EXPECT_EQ(Run()["ancientUpdateCheck"], 1);
  EXPECT_EQ(FileBytes(File()), WritePlayerData(old));
}

// Paths are bytes: a data folder whose name is not UTF-8 is printed with its odd bytes escaped.
TEST_F(ProgressCommandTest, AFolderNameThatIsNotUtf8IsPrintedSafely) {
  dataDir = root / "caf\xe9";
  std::filesystem::create_directories(dataDir);
  const auto j = Run();
  ASSERT_TRUE(j.is_object());
  EXPECT_EQ(j["file"]["path"], (root / "caf\\xE9" / "playerInfo1.dat").string());
}

// Without --json, a person's summary of the same store.
TEST_F(ProgressCommandTest, WithoutJsonItSaysHowFarThePlayerIs) {
  PlayerData d = Record(6);
  (*d.strawberryGot)[3] = 1;
  WriteFile(File(), WritePlayerData(d));
  Options o;
  o.command = "progress";
  o.dataDir = dataDir.string();
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunProgressCommand(o), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Levels won in a row: 6 (the game continues at level 6)"), std::string::npos) << out;
  EXPECT_NE(out.find("Strawberries found: 1"), std::string::npos) << out;
  EXPECT_NE(out.find(File().string() + " (read)"), std::string::npos) << out;
}

TEST_F(ProgressCommandTest, ExtraArgumentsAreRefused) {
  Options o;
  o.command = "progress";
  o.dataDir = dataDir.string();
  o.args = {"now"};
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgressCommand(o), 2);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("unexpected argument 'now'"), std::string::npos);
}

}  // namespace
}  // namespace sf
