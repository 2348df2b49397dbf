#include "solver/design_watch.h"

#include "content/level_description.h"
#include "platform/background.h"
#include "solver/level_model.h"
#include "solver/turn_model.h"

namespace sf::solver {

int Difficulty(const SolveResult& r) {
  // As the level table grades the shipped levels: by how rarely random lines win.
  int grade = 1;
  for (double step : {0.1, 0.01, 0.001, 0.0001})
    if (r.randomShare < step) ++grade;
  return grade;
}

DesignWatch::DesignWatch(TowerKinds kinds, GameSettings game) : kinds_(std::move(kinds)), game_(std::move(game)) {
  // A designer waits for the verdict between two edits: a few seconds at most, and less where the search runs
  // between frames.
  options.maxSeconds = kJobsHaveThreads ? 5 : 1;
}

DesignWatch::~DesignWatch() { Cancel(); }

void DesignWatch::Cancel() {
  if (job_) job_->stop = true;
  // The search looks at the flag before every board, so the worker is gone in a moment.
  if (worker_.joinable()) worker_.join();
  job_.reset();
}

void DesignWatch::Submit(int version, const LevelDescription& level) {
  Cancel();
  auto job = std::make_shared<Job>();
  job->verdict.version = version;
  job_ = job;
  SolveOptions o = options;
  o.stop = &job->stop;
  auto search = [job, o, level, kinds = kinds_, game = game_] {
    if (job->stop) return;  // a newer design came before this one's turn (between frames)
    std::string error;
    std::optional<LevelModel> model = LevelModel::Build(level, kinds, &error);
    if (!model) {
      job->verdict.unsearched = error.empty() ? "the level cannot be searched" : error;
    } else {
      model->PlayBy(game);
      const TurnModel turns(*model);
      job->verdict.result = Solver::Solve(turns, turns.Start(), o);
      job->verdict.difficulty = Difficulty(job->verdict.result);
    }
    job->done.store(true, std::memory_order_release);
  };
  if constexpr (kJobsHaveThreads)
    worker_ = std::thread(std::move(search));
  else
    QueueBetweenFrames(std::move(search));
}

std::optional<DesignVerdict> DesignWatch::Poll() {
  if (!job_ || !job_->done.load(std::memory_order_acquire)) return std::nullopt;
  DesignVerdict v = job_->verdict;
  if (worker_.joinable()) worker_.join();
  job_.reset();
  return v;
}

}  // namespace sf::solver
