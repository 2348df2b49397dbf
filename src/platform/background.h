// Work that need not hold up the frames. Where the platform has threads (the desktop), every job runs on a thread of
// its own at once. In the browser, which the game is built for without threads, jobs wait in a queue that the backend
// works through between frames while the screen is still (RunWaitingJob), and a job whose result is asked for before
// its turn runs there and then. Either way a job runs exactly once.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace sf {

#ifdef __EMSCRIPTEN__
inline constexpr bool kJobsHaveThreads = false;
#else
inline constexpr bool kJobsHaveThreads = true;
#endif

// Queues `job` for between two frames (where there are no threads; elsewhere it waits until RunWaitingJob is called).
void QueueBetweenFrames(std::function<void()> job);

// The result of a job, to be collected once it is done. Copies share the one job.
template <class T>
class Pending {
 public:
  Pending() = default;
  bool valid() const { return state_ != nullptr; }
  // True once the job has run; never blocks, never runs it.
  bool ready() const {
    if (!state_) return false;
    if (state_->threaded) return state_->future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    return state_->result.has_value();
  }
  // The result: waits for the job's thread, or runs the job now if it is still waiting.
  const T& get() const {
    if (state_->threaded) return state_->future.get();
    state_->Run();
    return *state_->result;
  }

  // `threaded` false queues the job even where there are threads (tests of the browser's way).
  template <class F>
  static Pending Start(F&& job, bool threaded) {
    Pending p;
    p.state_ = std::make_shared<State>();
    p.state_->threaded = threaded;
    if (threaded) {
      p.state_->future = std::async(std::launch::async, std::forward<F>(job)).share();
    } else {
      p.state_->job = std::forward<F>(job);
      QueueBetweenFrames([state = p.state_] { state->Run(); });
    }
    return p;
  }

 private:
  struct State {
    bool threaded = false;
    std::shared_future<T> future;  // threaded
    std::function<T()> job;        // queued: run once, then dropped
    std::optional<T> result;
    void Run() {
      if (result || !job) return;
      result.emplace(job());
      job = nullptr;
    }
  };
  std::shared_ptr<State> state_;
};

// Starts `job` (a callable returning a value) as a background job.
template <class F>
auto StartJob(F&& job, bool threaded = kJobsHaveThreads) -> Pending<std::invoke_result_t<F>> {
  return Pending<std::invoke_result_t<F>>::Start(std::forward<F>(job), threaded);
}

// Backends without threads call this between frames: runs the oldest job still waiting. False when none waits.
bool RunWaitingJob();

}  // namespace sf
