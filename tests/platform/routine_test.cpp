// Routines and timed calls resume on the right frame and stop with their behaviour.
#include <gtest/gtest.h>

#include "platform/debug.h"
#include "platform/world.h"

namespace sf {
namespace {

// Checks on which frame routines and timed calls resume, and what ends them early. A routine runs
// inside StartRoutine up to its first wait, and later steps of the world carry it on. Since a
// frame is 1/60 s, a wait in seconds can be checked as an exact frame number. Routines and timed
// calls belong to a behaviour, so the tests start them through a host and end them by handle, by
// name, or by disabling or destroying it.
constexpr float kFrame = 1.0f / 60;

// Empty because starting, stopping and invoking all come from Behaviour.
struct Host : Behaviour {};

struct RoutineTest : ::testing::Test {
  World world;
  // Must stay below world: members are initialised in the order of declaration and this one uses
  // it.
  Host* host = world.CreateNode("host")->AddComponent<Host>();
  // Steps until `done` or `limit` frames; returns the frame count reached.
  uint64_t StepUntil(const bool& done, int limit = 1000) {
    for (int i = 0; i < limit && !done; ++i) world.Step(kFrame);
    return world.frameCount();
  }
};

// Parameters are copied into the coroutine's frame, so the pointers outlive the call, but what
// they point to must live until the routine ends.
Routine WaitThenMark(float seconds, uint64_t* frameSeen, World* w) {
  co_await Wait(seconds);
  *frameSeen = w->frameCount();
}

TEST_F(RoutineTest, WaitResumesInFirstFrameAtOrAfterTheTime) {
  struct Case {
    float seconds;
    uint64_t frame;
  };
  // Started before frame 1 (time 0): 0.5 s is frame 30; 0 waits one frame; 0.51 s needs frame 31.
  for (Case c : {Case{0.5f, 30}, Case{0.0f, 1}, Case{0.51f, 31}, Case{1.0f, 60}}) {
    // A new world for each case, so frames count from the start. Zero can then mean "not resumed
    // yet", as the earliest resume is in frame 1.
    World w;
    Host* h = w.CreateNode("h")->AddComponent<Host>();
    uint64_t seen = 0;
    h->StartRoutine(WaitThenMark(c.seconds, &seen, &w));
    for (int i = 0; i < 100 && !seen; ++i) w.Step(kFrame);
    EXPECT_EQ(seen, c.frame) << c.seconds;
  }
}

TEST_F(RoutineTest, RunsAtOnceUpToFirstWaitAndNestedRoutinesChain) {
  std::vector<std::string> log;
  // The captures of a lambda coroutine live in the lambda object, not in the coroutine's frame.
  // The lambda is therefore kept in a variable that outlives the routine and is not called as a
  // temporary.
  auto child = [&]() -> Routine {
    log.push_back("child-start");
    co_await Wait(0.1f);
    log.push_back("child-end");
  };
  auto parent = [&]() -> Routine {
    log.push_back("parent-start");
    co_await child();
    log.push_back("parent-after-child@" + std::to_string(world.frameCount()));
    co_await NextFrame();
    log.push_back("parent-end@" + std::to_string(world.frameCount()));
  };
  host->StartRoutine(parent());
  EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start"}));
  for (int i = 0; i < 10; ++i) world.Step(kFrame);
  // 0.1 s is 6 frames. The parent goes on in the same frame in which its child ends, and NextFrame
  // then takes it to frame 7.
  EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start", "child-end", "parent-after-child@6",
                                           "parent-end@7"}));
  EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST_F(RoutineTest, WaitUntilChecksEveryFrame) {
  bool open = false, passed = false;
  auto r = [&]() -> Routine {
    co_await WaitUntil([&] { return open; });
    passed = true;
  };
  host->StartRoutine(r());
  world.Step(kFrame);
  world.Step(kFrame);
  EXPECT_FALSE(passed);
  open = true;
  world.Step(kFrame);
  EXPECT_TRUE(passed);
}

TEST_F(RoutineTest, StopsByHandleByStopAllOnDisableAndOnDestroy) {
  int ticks = 0;
  auto loop = [&]() -> Routine {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  };
  RoutineHandle h = host->StartRoutine(loop());
  world.Step(kFrame);
  host->StopRoutine(h);
  world.Step(kFrame);
  // One tick came from StartRoutine itself and one from the first step; the step after the stop
  // added none.
  EXPECT_EQ(ticks, 2);

  host->StartRoutine(loop());
  host->StopAllRoutines();
  host->StartRoutine(loop());
  host->SetEnabled(false);
  // Enabling the host again does not bring back the routine that disabling it ended.
  host->SetEnabled(true);
  host->StartRoutine(loop());
  world.Destroy(host->node());
  const int before = ticks;
  world.Step(kFrame);  // the frame the node goes: it still ticks once in the routine phase
  world.Step(kFrame);
  world.Step(kFrame);
  // Only the last of the three loops was still alive and it ticks once more. Had StopAllRoutines
  // or the disabling left one running, the count would be higher.
  EXPECT_EQ(ticks, before + 1);
  EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST_F(RoutineTest, RoutineMayStopItselfAndDestroyItsOwnNode) {
  bool after = false;
  auto r = [&]() -> Routine {
    co_await NextFrame();
    // Stopping takes effect at the next co_await: the routine still runs the following line, then
    // never resumes. After that line host points to a destroyed behaviour and must not be used.
    host->StopAllRoutines();
    world.DestroyImmediate(host->node());
    co_await NextFrame();
    after = true;
  };
  host->StartRoutine(r());
  for (int i = 0; i < 5; ++i) world.Step(kFrame);
  EXPECT_FALSE(after);
}

TEST_F(RoutineTest, ExceptionInRoutineIsLoggedAndEndsOnlyThatRoutine) {
  std::vector<std::string> lines;
  int sink = Debug::AddSink([&](LogLevel, const std::string& l) { lines.push_back(l); });
  auto bad = []() -> Routine {
    co_await NextFrame();
    throw std::runtime_error("boom");
  };
  host->StartRoutine(bad());
  world.Step(kFrame);
  Debug::RemoveSink(sink);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("boom"), std::string::npos);
  EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST_F(RoutineTest, InvokeRunsOnceAtItsFrameAndCancelStopsIt) {
  std::vector<uint64_t> frames;
  host->Invoke("a", [&] { frames.push_back(world.frameCount()); }, 0.25f);
  // 1000 is a marker that can't be mistaken for a real frame, since the test stays far below that
  // count.
  host->Invoke("b", [&] { frames.push_back(1000); }, 0.25f);
  EXPECT_TRUE(host->IsInvoking("b"));
  host->CancelInvoke("b");
  EXPECT_FALSE(host->IsInvoking("b"));
  for (int i = 0; i < 40; ++i) world.Step(kFrame);
  // 0.25 s at 60 frames a second is frame 15, and the 25 frames after it show that the call does
  // not repeat.
  EXPECT_EQ(frames, (std::vector<uint64_t>{15}));

  frames.clear();
  host->InvokeRepeating("r", [&] { frames.push_back(world.frameCount()); }, 0.1f, 0.1f);
  for (int i = 0; i < 19; ++i) world.Step(kFrame);
  host->CancelInvoke();
  for (int i = 0; i < 20; ++i) world.Step(kFrame);
  // Starting from frame 40, 0.1 s is 6 frames, which gives 46, 52 and 58. The cancel without a
  // name comes at frame 59, before the call due at 64.
  EXPECT_EQ(frames, (std::vector<uint64_t>{46, 52, 58}));
}

}  // namespace
}  // namespace sf
