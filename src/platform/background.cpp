#include "platform/background.h"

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
  auto job = std::move(waiting.front());
  waiting.pop_front();
  job();  // a job that already ran, because its result was asked for, does nothing
  return true;
}

}  // namespace sf
