// The shipped art: every sprite and animation set loads, every frame a set names exists, and the pictures the game's
// templates ask for by name are there.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/animation_set.h"
#include "content/sprite_library.h"

namespace sf {
namespace {

// Loads the art under assets once for the whole suite, then checks it by name and by count. The
// sprites are read first because the animation sets are resolved against them, and each load error
// becomes a test failure. The tests only look things up in the two shared libraries, so their
// order does not matter.
const std::filesystem::path kAssets = std::filesystem::path(SF_SOURCE_DIR) / "assets";

// gtest builds a new fixture object for each test, so the libraries are static to avoid reading
// all the files again. A test that changed them would affect the ones after it.
struct ShippedArt : ::testing::Test {
  static void SetUpTestSuite() {
    sprites = new SpriteLibrary;
    // ADD_FAILURE does not stop the loop, so one run lists all the broken files.
    for (const ContentError& e : sprites->LoadDirectory(kAssets / "sprites")) ADD_FAILURE() << e.ToString();
    animations = new AnimationLibrary;
    for (const ContentError& e : animations->LoadDirectory(kAssets / "animations", sprites))
      ADD_FAILURE() << e.ToString();
  }
  static void TearDownTestSuite() {
    // The sets go before the sprites they were loaded against, the reverse of the loading order.
    delete animations;
    delete sprites;
  }
  static SpriteLibrary* sprites;
  static AnimationLibrary* animations;
};
// Null until SetUpTestSuite runs, which gtest does before the first test of the suite.
SpriteLibrary* ShippedArt::sprites = nullptr;
AnimationLibrary* ShippedArt::animations = nullptr;

// Compares names with files, which holds as long as each file defines one sprite or one set. A new
// .txt file that adds no name makes the counts differ.
TEST_F(ShippedArt, EveryFileLoads) {
  size_t spriteFiles = 0, setFiles = 0;
  // The condition adds 1 or 0 per entry. palette.txt is left out because it holds colours and adds
  // no sprite name.
  for (const auto& e : std::filesystem::directory_iterator(kAssets / "sprites"))
    spriteFiles += e.path().extension() == ".txt" && e.path().filename() != "palette.txt";
  for (const auto& e : std::filesystem::directory_iterator(kAssets / "animations"))
    setFiles += e.path().extension() == ".txt";
  EXPECT_EQ(sprites->Names().size(), spriteFiles);
  EXPECT_EQ(animations->Names().size(), setFiles);
}

TEST_F(ShippedArt, ThePicturesTheGameAsksForExist) {
  const char* names[] = {
      "tile", "crystal", "crystalShift", "water", "waterShift",
      "crystalSpread", "crystalSpread0", "crystalSpread1", "crystalSpread2",
      "waterSpread", "waterSpread0", "waterSpread1", "waterSpread2",
      "crystalSpreadShift", "crystalSpread0Shift", "crystalSpread1Shift", "crystalSpread2Shift",
      "waterSpreadShift", "waterSpread0Shift", "waterSpread1Shift", "waterSpread2Shift",
      "powerUpFlash", "waterUpFlash", "powerOn", "powerOff", "waterOn", "waterOff", "bubbleSmile", "bubbleCreep",
      "rocket", "rocketExhaust", "rocketShadow",
      "towerArc_0", "towerUp_1", "towerSide_2", "towerHorizontal_3", "towerVertical_4", "towerBomb_5",
      "belt0", "belt1", "belt2", "belt3", "gate", "gate_lid", "gate_flare", "restart", "restart_pressed", "hint",
      "hint_pressed",
      "restart_flare", "bombExplosion", "towerExplosion", "towerDust", "sandExplosion", "buildMarker",
      "willPowerMarker", "rocks", "toggleRocks", "enemyCrystal", "creep", "towerCreep", "creeped_panel",
      "ground0", "ground1", "ground2", "ground3", "bloom0", "bloom1", "bloom2", "bloom3", "bloom4",
      "vignette0", "vignette1", "vignette2", "vignette3", "white", "edgeTeleporter_left", "edgeTeleporter_right",
      "edgeTeleporter_top", "edgeTeleporter_bottom", "ghost_hand"};
  // EXPECT carries on after a miss and prints the name, so a single run shows every absent
  // picture.
  for (const char* n : names) EXPECT_NE(sprites->FindPicture(n), nullptr) << n;
  // Seven kinds times two parts make 14 names, from towerArcBody to mineShadow.
  for (const char* kind : {"towerArc", "towerUp", "towerSide", "towerHorizontal", "towerVertical", "towerBomb", "mine"})
    for (const char* part : {"Body", "Shadow"})
      EXPECT_NE(sprites->FindPicture(std::string(kind) + part), nullptr) << kind << part;
  // The floor tile fills a 1.2-unit board cell exactly.
  const Picture* tile = sprites->FindPicture("tile");
  // The size checks below dereference the pointer, so the test has to stop here if it is null.
  ASSERT_NE(tile, nullptr);
  EXPECT_FLOAT_EQ(tile->worldSize().x, 1.2f);
  EXPECT_FLOAT_EQ(tile->worldSize().y, 1.2f);
}

TEST_F(ShippedArt, EveryAnimatedThingHasItsSet) {
  // Only the presence of each set is checked here, not its clips or rules.
  for (const char* n : {"house", "house0", "house1", "house2", "house3", "towerArcBody", "towerUpBody",
                        "towerSideBody", "towerHorizontalBody", "towerVerticalBody", "towerBombBody", "mineBody",
                        "buildMarker", "willPowerMarker", "toggleRocks", "enemyCrystal", "powerUpFlash",
                        "waterUpFlash", "bubbleSmile", "bubbleCreep", "bombExplosion", "towerExplosion", "towerDust",
                        "creeped_panel", "ghost_hand", "wormHead", "wormBody"})
    EXPECT_NE(animations->Find(n), nullptr) << n;
}

}  // namespace
}  // namespace sf
