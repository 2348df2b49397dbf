// SyncWorker: sync rounds on a thread of their own, so that no request ever waits on the frame's thread. The game
// asks for a round with a snapshot of its progress (at start, after a save, when it comes back to the front, when
// the player says "sync now"); asks while one runs fold into one more round. A round that fails is tried again
// later, waiting longer each time (5 s doubling to 5 min), until one succeeds or the player asks again.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "store/sync_round.h"

namespace sf {

class SyncWorker {
 public:
  // Makes the place of a round, on the worker's thread (it may ask the Secret Service for the password); nothing,
  // with `error`, when there is none to use.
  using MakePlace = std::function<std::unique_ptr<SyncPlace>(std::string* error)>;

  explicit SyncWorker(MakePlace make);
  ~SyncWorker();
  SyncWorker(const SyncWorker&) = delete;
  SyncWorker& operator=(const SyncWorker&) = delete;

  // A round with this progress; `now` skips the wait after a failure (the player asked, or the game came back).
  void Request(const ProgressRecord& local, bool now);
  // Runs `task` on the worker's thread before its next round (storing a password).
  void Post(std::function<void()> task);
  // A round that succeeded since the last call: the progress this device should now hold.
  std::optional<ProgressRecord> TakeMerged();

  struct State {
    bool running = false;          // a round is under way
    bool pending = false;          // one is asked for
    int64_t lastSyncedMs = 0;      // when the last round succeeded (0: never this run)
    std::string problem;           // why the last round failed, empty after a success
    int64_t retryAtMs = 0;         // when a failed round is tried again (0: not waiting)
    int rounds = 0, failures = 0;  // this run's rounds and failed rounds
    nlohmann::ordered_json lastReport;
  };
  State state() const;
  // Blocks until no round runs or is asked for, or the deadline passes (tests and the command line).
  bool WaitIdle(std::chrono::milliseconds deadline);

 private:
  void Run();

  MakePlace make_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::optional<ProgressRecord> pending_;
  bool now_ = false;
  bool stop_ = false;
  std::atomic<bool> cancel_{false};
  std::deque<std::function<void()>> tasks_;
  std::optional<ProgressRecord> merged_;
  std::optional<ProgressRecord> retry_;
  int64_t backoffMs_ = 0;
  State state_;
  std::thread thread_;
};

}  // namespace sf
