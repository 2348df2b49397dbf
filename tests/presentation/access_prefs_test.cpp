// The reading and motion settings: reduced motion starts from the system's wish until the player picks, the text
// size goes round its three steps, a stored value that is none of them reads as 100 %, and both reach the world.
#include <gtest/gtest.h>

#include "platform/device.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "presentation/access_prefs.h"

namespace sf {
namespace {

TEST(AccessPrefs, ReducedMotionFollowsTheSystemUntilThePlayerPicks) {
  for (bool system : {false, true}) {
    World world;
    world.device().prefersReducedMotion = system;
    EXPECT_EQ(AccessPrefs::ReducedMotion(world), system);
    AccessPrefs::Apply(world);
    EXPECT_EQ(world.reducedMotion, system);
    AccessPrefs::SetReducedMotion(world, !system);
    EXPECT_EQ(AccessPrefs::ReducedMotion(world), !system) << "the player's choice wins";
    EXPECT_EQ(world.reducedMotion, !system);
    EXPECT_FLOAT_EQ(AccessPrefs::Fade(world, 2), system ? 2 : 2.0f / 3);
  }
}

TEST(AccessPrefs, TheTextSizeGoesRoundItsThreeStepsAndReachesTheWorld) {
  World world;
  EXPECT_EQ(AccessPrefs::TextSizePercent(world), 100);
  for (int expected : {125, 150, 100, 125}) {
    AccessPrefs::NextTextSize(world);
    EXPECT_EQ(AccessPrefs::TextSizePercent(world), expected);
    EXPECT_FLOAT_EQ(world.textScale, static_cast<float>(expected) / 100);
  }
  for (float stored : {0.0f, 130.0f, -5.0f, 1e9f}) {
    world.prefs().SetFloat(AccessPrefs::TEXT_SIZE_KEY, stored);
    EXPECT_EQ(AccessPrefs::TextSizePercent(world), 100) << stored;
  }
}

}  // namespace
}  // namespace sf
