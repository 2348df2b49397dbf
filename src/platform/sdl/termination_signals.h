// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, a closed terminal) for a game that must save and leave at once rather
// than be killed or ask the player: the signals go to a thread of their own, which notes the first one and wakes the
// window's loop with an SDL event.
#pragma once

#include <SDL.h>
#include <signal.h>

#include <atomic>
#include <thread>

namespace sf {

class TerminationSignals {
 public:
  // Blocks the signals in this thread and every thread started after it; make it before any other thread.
  TerminationSignals();
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // The SDL event pushed when a signal comes (0: none; the window's loop ends on it).
  void WakeWith(Uint32 eventType) { wakeEvent_.store(eventType); }
  // The signal that came, 0 while none has.
  int received() const { return received_.load(); }

 private:
  sigset_t signals_{}, before_{};
  std::atomic<int> received_{0};
  std::atomic<Uint32> wakeEvent_{0};
  std::thread watcher_;
};

}  // namespace sf
