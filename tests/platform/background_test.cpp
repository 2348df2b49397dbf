#include "platform/background.h"

#include <gtest/gtest.h>

#include <string>

namespace sf {
namespace {

TEST(Background, AThreadedJobRunsAtOnceAndItsResultIsShared) {
  const Pending<std::string> job = StartJob([] { return std::string("made"); }, true);
  const Pending<std::string> copy = job;
  EXPECT_EQ(job.get(), "made");
  EXPECT_TRUE(copy.ready());
  EXPECT_EQ(&copy.get(), &job.get());
}

// The browser's way: jobs wait their turn between frames, or run when their result is asked for, once either way.
TEST(Background, AQueuedJobRunsOnItsTurnOrWhenAskedForButOnce) {
  int runs = 0;
  const Pending<int> first = StartJob([&] { return ++runs; }, false);
  const Pending<int> second = StartJob([&] { return 10 * ++runs; }, false);
  EXPECT_FALSE(first.ready());
  EXPECT_EQ(second.get(), 10);  // asked for before its turn
  EXPECT_TRUE(second.ready());
  EXPECT_FALSE(first.ready());
  EXPECT_TRUE(RunWaitingJob());
  EXPECT_TRUE(first.ready());
  EXPECT_EQ(first.get(), 2);
  EXPECT_TRUE(RunWaitingJob());  // the second's turn: it already ran
  EXPECT_FALSE(RunWaitingJob());
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(second.get(), 10);
}

}  // namespace
}  // namespace sf
