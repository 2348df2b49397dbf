/*
 * Records in a suspended routine's promise when it should wake, and passes control from finished
 * children up to their parents.
 */
#include "platform/routine.h"

#include <exception>

#include "platform/debug.h"
#include "platform/world.h"

namespace sf {

// The exception ends here: the routine still reaches its final suspend and counts as finished, so
// a waiting parent goes on.
void Routine::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Debug::LogException(e);
  } catch (...) {
    Debug::LogException("unknown exception in a routine");
  }
}

void ResumeChain(Routine::Handle h) {
  h.resume();
  while (h.promise().finished && h.promise().parent) {
    // Step to the parent before resuming it, because that resume may destroy the child's frame.
    h = h.promise().parent;
    h.resume();
  }
}

void Wait::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  World* w = World::current();
  p.wake = Routine::promise_type::Wake::Time;
  p.wakeTime = (w ? w->time() : 0) + seconds;
  p.wakeFrame = (w ? w->frameCount() : 0) + 1;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  World* w = World::current();
  p.wake = Routine::promise_type::Wake::Frame;
  p.wakeFrame = (w ? w->frameCount() : 0) + 1;
}

}  // namespace sf
