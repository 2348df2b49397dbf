// A window's frame loop asleep through a still screen: the world names the next moment it has scheduled something
// (a routine's wait, a timed call, a delayed destruction, a tween's delay or the next part of a sequence), a world
// stepped only at those moments does everything when it would at 60 frames a second, and the pacer sleeps only
// after two still frames and never past the ambience's next frame.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/idle_pacer.h"
#include "platform/redraw_policy.h"
#include "platform/tween.h"
#include "platform/world.h"

namespace sf {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr double kNever = std::numeric_limits<double>::infinity();

struct Host : Behaviour {};

TEST(IdlePacer, SleepsOnlyAfterTwoStillFramesAndUntilTheNearestDeadline) {
  IdlePacer pacer;
  const double ambient = 1 / RedrawPolicy::kAmbientRate;
  EXPECT_EQ(pacer.Sleep({true, kNever, kNever}), 0) << "the first still frame";
  EXPECT_DOUBLE_EQ(pacer.Sleep({true, kNever, kNever}), ambient) << "at most one ambient frame";
  EXPECT_DOUBLE_EQ(pacer.Sleep({true, 0.05, kNever}), 0.05) << "the world's next change";
  EXPECT_DOUBLE_EQ(pacer.Sleep({true, kNever, 0.02}), 0.02) << "ambient changes due to be drawn";
  EXPECT_EQ(pacer.Sleep({false, kNever, kNever}), 0) << "something moves";
  EXPECT_EQ(pacer.Sleep({true, kNever, kNever}), 0) << "still again: one more frame first";
}

TEST(WorldNextChange, NamesTheNextScheduledMoment) {
  World world;
  Host* host = world.CreateNode("host")->AddComponent<Host>();
  world.Step(kFrame);  // the host starts
  EXPECT_EQ(world.NextChangeIn(), kNever) << "nothing scheduled";

  host->StartRoutine([]() -> Routine { co_await Wait(0.5f); }());
  EXPECT_NEAR(world.NextChangeIn(), 0.5, 1e-6);
  world.Destroy(world.CreateNode("spark"), 0.3f);
  EXPECT_NEAR(world.NextChangeIn(), 0.3, 1e-6);
  world.timeScale = 0.5f;
  EXPECT_NEAR(world.NextChangeIn(), 0.6, 1e-6) << "game time runs at half speed";
  world.timeScale = 1;

  // A sequence: a move, a second's pause, a pop. During the pause the next change is the pop's start.
  Node* tile = world.CreateNode("tile");
  Sequence s = world.tweens().Sequence();
  s.Append(world.tweens().LocalMoveX(tile, 1, 0.1f)).AppendInterval(1).Append(world.tweens().Scale(tile, 2, 0.1f));
  EXPECT_EQ(world.NextChangeIn(), 0) << "a tween not started yet";
  for (int i = 0; i < 30; ++i) world.Step(kFrame);  // 0.5 s: into the pause
  EXPECT_NEAR(world.NextChangeIn(), 1.1 - 0.5, 2 * kFrame);

  host->StartRoutine([]() -> Routine { co_await NextFrame(); }());
  EXPECT_EQ(world.NextChangeIn(), 0) << "a routine waiting for the next frame";
}

// The game times of everything a scene schedules, stepped at 60 frames a second or by the pacer's long sleeps.
std::vector<double> Timeline(bool sleeping) {
  World world;
  Host* host = world.CreateNode("host")->AddComponent<Host>();
  std::vector<double> seen;
  Node* tile = world.CreateNode("tile");
  host->StartRoutine([](World& w, std::vector<double>& out) -> Routine {
    co_await Wait(0.7f);
    out.push_back(w.time());
    co_await Wait(1.3f);
    out.push_back(w.time());
  }(world, seen));
  world.tweens().Scale(tile, 2, 0.1f).SetDelay(1.1f).OnStart([&] { seen.push_back(world.time()); });
  while (world.time() < 3) {
    double dt = kFrame;
    if (sleeping) {
      const double next = world.NextChangeIn();
      // Asleep until the moment (as a window loop wakes, at a whole frame at most later), then one frame.
      if (next > kFrame) dt = std::ceil(next / kFrame) * kFrame;
    }
    world.Step(static_cast<float>(dt));
  }
  return seen;
}

TEST(WorldNextChange, AWorldSteppedOnlyAtItsScheduledMomentsDoesEverythingOnTime) {
  const std::vector<double> steady = Timeline(false), sleeping = Timeline(true);
  ASSERT_EQ(steady.size(), 3u);
  ASSERT_EQ(sleeping.size(), steady.size());
  for (size_t i = 0; i < steady.size(); ++i) EXPECT_NEAR(sleeping[i], steady[i], 1.5 * kFrame) << i;
}

}  // namespace
}  // namespace sf
