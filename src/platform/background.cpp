#include "platform/background.h"

namespace sf {

namespace background_detail {
std::deque<std::function<void()>>& Waiting() {
  static std::deque<std::function<void()>> waiting;
  return waiting;
}
}  // namespace background_detail

bool RunWaitingJob() {
  auto& waiting = background_detail::Waiting();
  if (waiting.empty()) return false;
  auto job = std::move(waiting.front());
  waiting.pop_front();
  job();  // a job that already ran, because its result was asked for, does nothing
  return true;
}

}  // namespace sf
