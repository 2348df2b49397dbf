#include "platform/background.h"

#include <deque>
#include <utility>

namespace sf {

namespace {
std::deque<std::function<void()>>& Waiting() {
  static std::deque<std::function<void()>> waiting;
  return waiting;
}
}  // namespace

void QueueBetweenFrames(std::function<void()> job) { Waiting().push_back(std::move(job)); }

bool RunWaitingJob() {
  auto& waiting = Waiting();
  if (waiting.empty()) return false;
  // Taken out first: a job may queue others.
  std::function<void()> job = std::move(waiting.front());
  waiting.pop_front();
  job();
  return true;
}

}  // namespace sf
