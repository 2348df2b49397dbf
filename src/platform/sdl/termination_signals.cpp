#include "platform/sdl/termination_signals.h"

#include <pthread.h>

namespace sf {

namespace {

// Sent by the destructor to end the watcher; not one a player or a desktop sends.
constexpr int kDone = SIGUSR2;

}  // namespace

TerminationSignals::TerminationSignals() {
  sigemptyset(&signals_);
  for (int s : {SIGINT, SIGTERM, SIGHUP, kDone}) sigaddset(&signals_, s);
  pthread_sigmask(SIG_BLOCK, &signals_, &before_);
  watcher_ = std::thread([this] {
    for (;;) {
      int sig = 0;
      if (sigwait(&signals_, &sig) != 0) continue;
      if (sig == kDone) return;
      int none = 0;
      received_.compare_exchange_strong(none, sig);
      // SDL_PushEvent may be called from any thread; before the window's loop runs it is checked by received().
      if (const Uint32 type = wakeEvent_.load()) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
      }
    }
  });
}

TerminationSignals::~TerminationSignals() {
  pthread_kill(watcher_.native_handle(), kDone);
  watcher_.join();
  pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

}  // namespace sf
