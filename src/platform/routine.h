// Routines: C++20 coroutines owned by a behaviour and resumed by the frame loop.
//
//   Routine Blink() { for (;;) { Toggle(); co_await Wait(0.5f); } }
//   StartRoutine(Blink());
//
// A routine runs at once up to its first wait, then resumes in the first frame in which the wait is over. Awaiting
// another Routine runs it as a child; the parent goes on when the child ends.
#pragma once

#include "platform/coroutine.h"
#include <cstdint>
#include <functional>
#include <utility>

namespace sf {

class Routine {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct promise_type {
    enum class Wake { Now, Time, Frame, Until, Child };
    Wake wake = Wake::Now;
    double wakeTime = 0;
    uint64_t wakeFrame = 0;
    std::function<bool()> until;
    Handle child;
    Handle parent;
    bool finished = false;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    // A finished routine stays suspended; whoever resumed it goes on with its parent (see ResumeChain). Handing over
    // by returning the parent would need tail calls, which not every target has (WebAssembly without them).
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      void await_suspend(Handle h) noexcept { h.promise().finished = true; }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})), parent_(std::exchange(o.parent_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }

  explicit operator bool() const { return static_cast<bool>(h_); }
  Handle Release() { return std::exchange(h_, {}); }

  // co_await on a Routine: run it as a child of the awaiting routine.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  // The child runs at once; a child that ends without waiting lets the parent go straight on.
  bool await_suspend(Handle parent) noexcept {
    parent_ = parent;
    h_.promise().parent = parent;
    parent.promise().wake = promise_type::Wake::Child;
    parent.promise().child = h_;
    h_.resume();
    return !h_.promise().finished;
  }
  void await_resume() noexcept {
    if (parent_) {
      parent_.promise().child = {};
      parent_.promise().wake = promise_type::Wake::Now;
    }
  }

 private:
  Handle h_;
  Handle parent_;
};

// Resumes `h`, then every parent whose child has just finished, so a chain of routines goes on in the same frame.
void ResumeChain(Routine::Handle h);

// Identifies a started routine; zero means none.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

// co_await Wait(s): resume in the first frame at which s seconds of game time have passed (never the same frame).
struct Wait {
  float seconds;
  explicit Wait(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// co_await NextFrame(): resume in the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// co_await WaitUntil(pred): go on at once if pred holds, else resume in the first later frame in which it holds.
struct WaitUntil {
  std::function<bool()> pred;
  explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
  bool await_ready() const { return pred(); }
  void await_suspend(Routine::Handle h) noexcept {
    h.promise().wake = Routine::promise_type::Wake::Until;
    h.promise().until = std::move(pred);
  }
  void await_resume() const noexcept {}
};

}  // namespace sf
