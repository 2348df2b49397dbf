/*
 * One thread sleeps on wake_ until due() finds work, and takes queued tasks before rounds. What
 * callers and the thread share is guarded by mutex_, which is released while a task or a round
 * runs, so a caller does not wait on the network. A failed round leaves its snapshot in retry_, to
 * be folded into the next one.
 */
#include "store/sync_worker.h"

#include <algorithm>

#include "store/progress_merge.h"

namespace sf {

namespace {

constexpr int64_t kFirstRetryMs = 5000;
constexpr int64_t kLastRetryMs = 5 * 60 * 1000;

}  // namespace

// The thread starts in the body, once the other members are constructed, because Run uses them at
// once.
SyncWorker::SyncWorker(MakePlace make) : make_(std::move(make)) { thread_ = std::thread([this] { Run(); }); }

SyncWorker::~SyncWorker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  // Asks a request under way to give up, so that join need not wait it out. Tasks still queued are
  // dropped, as Run checks stop_ first.
  cancel_ = true;
  wake_.notify_all();
  thread_.join();
}

void SyncWorker::Request(const ProgressRecord& local, bool now) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Two snapshots of the same device merge into the later one's knowledge.
    pending_ = pending_ ? MergeProgress(*pending_, local) : local;
    now_ = now_ || now;
    state_.pending = true;
  }
  wake_.notify_all();
}

void SyncWorker::Post(std::function<void()> task) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_all();
}

std::optional<ProgressRecord> SyncWorker::TakeMerged() {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::exchange(merged_, std::nullopt);
}

SyncWorker::State SyncWorker::state() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return state_;
}

bool SyncWorker::WaitIdle(std::chrono::milliseconds deadline) {
  std::unique_lock<std::mutex> lock(mutex_);
  // An ask waiting out a back-off counts as idle, so true does not mean the last round succeeded;
  // state().problem tells.
  return idle_.wait_for(lock, deadline, [&] {
    return !state_.running && tasks_.empty() && (!pending_ || (!now_ && state_.retryAtMs != 0));
  });
}

void SyncWorker::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    // A new ask waits out a failure's back-off unless it says now; a failed round comes back on its own.
    auto due = [&] {
      if (stop_ || !tasks_.empty()) return true;
      if (pending_ && (now_ || state_.retryAtMs == 0)) return true;
      return (pending_ || retry_) && state_.retryAtMs != 0 && WallClockMs() >= state_.retryAtMs;
    };
    while (!due()) {
      // Nothing to do before a failed round's next try: idle as far as anyone waiting is concerned.
      idle_.notify_all();
      if (state_.retryAtMs != 0 && (pending_ || retry_))
        wake_.wait_for(lock, std::chrono::milliseconds(std::max<int64_t>(1, state_.retryAtMs - WallClockMs())));
      else
        wake_.wait(lock);
    }
    if (stop_) break;
    if (!tasks_.empty()) {
      auto task = std::move(tasks_.front());
      tasks_.pop_front();
      lock.unlock();
      task();
      lock.lock();
      continue;
    }
    // With stop_ and tasks ruled out, due() guarantees that at least one of the two is set.
    ProgressRecord local = pending_ ? *pending_ : *retry_;
    if (pending_ && retry_) local = MergeProgress(*retry_, *pending_);
    pending_.reset();
    retry_.reset();
    // Cleared before unlocking, so an ask arriving during the round is kept for the next.
    now_ = false;
    state_.pending = false;
    state_.running = true;
    lock.unlock();

    SyncOutcome outcome;
    std::string error;
    if (std::unique_ptr<SyncPlace> place = make_(&error)) {
      place->SetCancel(&cancel_);
      outcome = RunSyncRound(*place, local);
    } else {
      outcome.reason = error;
    }

    lock.lock();
    state_.running = false;
    ++state_.rounds;
    state_.lastReport = outcome.report;
    if (outcome.ok) {
      // An earlier result may not have been taken yet; merging keeps both.
      merged_ = merged_ ? MergeProgress(*merged_, *outcome.merged) : *outcome.merged;
      state_.lastSyncedMs = WallClockMs();
      state_.problem.clear();
      state_.retryAtMs = 0;
      backoffMs_ = 0;
    } else {
      ++state_.failures;
      state_.problem = outcome.reason;
      // The waits run 5, 10, 20, 40, 80, 160 and then 300 s, as 320 exceeds the cap.
      backoffMs_ = backoffMs_ == 0 ? kFirstRetryMs : std::min(kLastRetryMs, backoffMs_ * 2);
      state_.retryAtMs = WallClockMs() + backoffMs_;
      retry_ = std::move(local);
    }
  }
  idle_.notify_all();
}

}  // namespace sf
