#include "platform/background.h"

#include <gtest/gtest.h>

#include <string>

namespace sf {
namespace {

// The browser's way: jobs wait their turn between frames, oldest first, and may queue more.
TEST(Background, QueuedJobsRunOneAtATimeOldestFirst) {
  std::string ran;
  QueueBetweenFrames([&] { ran += "a"; });
  QueueBetweenFrames([&] {
    ran += "b";
    QueueBetweenFrames([&] { ran += "c"; });
  });
  EXPECT_TRUE(RunWaitingJob());
  EXPECT_EQ(ran, "a");
  EXPECT_TRUE(RunWaitingJob());
  EXPECT_TRUE(RunWaitingJob());
  EXPECT_EQ(ran, "abc");
  EXPECT_FALSE(RunWaitingJob());
}

}  // namespace
}  // namespace sf
