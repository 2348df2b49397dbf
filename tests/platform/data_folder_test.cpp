// Where the game finds its data: SPARKFIELD_DATA alone when set, else beside the program, else the install prefix,
// else the source tree when the program runs from its build folder; and what it says when none holds the data.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/data_folder.h"

namespace sf {
namespace {

namespace fs = std::filesystem;

class DataFolderTest : public ::testing::Test {
 protected:
  fs::path root;
  void SetUp() override {
    // The process's id in the name: the same test may run at the same time from another build or checkout.
    root = fs::path(::testing::TempDir()) / ("sparkfield_data_folder_" + std::to_string(getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    for (const char* d : {"prefix/bin", "build", "elsewhere/bin"}) fs::create_directories(root / d);
  }
  void TearDown() override { fs::remove_all(root); }
  // A folder with the game's data in it; `complete` false leaves assets/ out.
  fs::path Data(const std::string& name, bool complete = true) {
    fs::create_directories(root / name / "levels");
    if (complete) fs::create_directories(root / name / "assets");
    return root / name;
  }
  // An installed program in prefix/bin that was built in build/ from the source tree src/.
  DataFolder::Places Installed() {
    DataFolder::Places p;
    p.programDir = root / "prefix/bin";
    p.besideProgram = "../share/sparkfield";
    p.installed = root / "configured/share/sparkfield";
    p.buildDir = root / "build";
    p.sourceDir = root / "src";
    return p;
  }
};

TEST_F(DataFolderTest, TheFirstPlaceThatHoldsTheDataWins) {
  const fs::path beside = root / "prefix/share/sparkfield";
  struct Case {
    const char* what;
    bool env, besideHolds, installedHolds, sourceHolds, fromBuildDir;
    fs::path expected;
  };
  const Case cases[] = {
      {"the environment over everything", true, true, true, true, true, root / "env"},
      {"beside the program over the prefix", false, true, true, true, false, beside},
      {"the prefix when nothing is beside the program", false, false, true, true, false,
       root / "configured/share/sparkfield"},
      {"the prefix over the source tree", false, false, true, true, true, root / "configured/share/sparkfield"},
      {"the source tree from the build folder", false, false, false, true, true, root / "src"},
      {"never the source tree from elsewhere", false, false, false, true, false, fs::path()},
  };
  for (const Case& c : cases) {
    fs::remove_all(root / "prefix/share");
    fs::remove_all(root / "configured");
    fs::remove_all(root / "src");
    fs::remove_all(root / "env");
    DataFolder::Places p = Installed();
    if (c.env) p.fromEnvironment = Data("env");
    if (c.besideHolds) Data("prefix/share/sparkfield");
    if (c.installedHolds) Data("configured/share/sparkfield");
    if (c.sourceHolds) Data("src");
    if (c.fromBuildDir) p.programDir = root / "build";
    const DataFolder::Lookup found = DataFolder::Find(p);
    EXPECT_EQ(found.folder, c.expected.lexically_normal()) << c.what;
  }
}

TEST_F(DataFolderTest, AFolderWithoutLevelsAndAssetsDoesNotCount) {
  Data("prefix/share/sparkfield", /*complete=*/false);
  Data("configured/share/sparkfield");
  EXPECT_EQ(DataFolder::Find(Installed()).folder, root / "configured/share/sparkfield");
}

TEST_F(DataFolderTest, NothingFoundNamesEveryPlaceLookedAt) {
  Data("src");  // not looked at: the program does not run from its build folder
  const DataFolder::Lookup found = DataFolder::Find(Installed());
  EXPECT_FALSE(found.found());
  const std::string m = found.Message();
  EXPECT_NE(m.find((root / "prefix/share/sparkfield").string() + " (beside the program)"), std::string::npos) << m;
  EXPECT_NE(m.find((root / "configured/share/sparkfield").string() + " (the install prefix)"), std::string::npos) << m;
  EXPECT_EQ(m.find((root / "src").string()), std::string::npos) << m;
  EXPECT_NE(m.find("levels/ and assets/"), std::string::npos) << m;
  EXPECT_NE(m.find("SPARKFIELD_DATA"), std::string::npos) << m;
}

// The player's override is taken at its word: a wrong one is reported, never replaced by another folder.
TEST_F(DataFolderTest, AWrongOverrideIsReportedNotReplaced) {
  Data("prefix/share/sparkfield");
  DataFolder::Places p = Installed();
  p.fromEnvironment = root / "nowhere";
  const DataFolder::Lookup found = DataFolder::Find(p);
  EXPECT_FALSE(found.found());
  ASSERT_EQ(found.looked.size(), 1u);
  EXPECT_EQ(found.looked[0], (root / "nowhere").string() + " (SPARKFIELD_DATA)");
}

}  // namespace
}  // namespace sf
