#include "solver/design_watch.h"

#include <fmt/format.h>

#include "content/level_description.h"
#include "platform/background.h"
#include "solver/design_lint.h"
#include "solver/level_model.h"
#include "solver/turn_model.h"

namespace sf::solver {

DesignWatch::DesignWatch(TowerKinds kinds, GameSettings game) : kinds_(std::move(kinds)), game_(std::move(game)) {
  // A designer waits for the verdict between two edits: a few seconds at most, and less where the search runs
  // between frames.
  options.maxSeconds = kJobsHaveThreads ? 5 : 1;
  lintSeconds = kJobsHaveThreads ? 20 : 1.5;
}

DesignWatch::~DesignWatch() { Cancel(); }

void DesignWatch::Cancel() {
  if (job_) job_->stop = true;
  // The searches look at the flag before every board, so the worker is gone in a moment.
  if (worker_.joinable()) worker_.join();
  job_.reset();
  handed_ = 0;
}

void DesignWatch::Submit(int version, const LevelDescription& level, std::string text) {
  Cancel();
  auto job = std::make_shared<Job>();
  job->verdict.version = version;
  job_ = job;
  SolveOptions o = options;
  o.stop = &job->stop;
  auto shared = std::make_shared<const LevelDescription>(level);
  auto solve = [job, o, shared, kinds = kinds_, game = game_] {
    if (job->stop) return;  // a newer design came before this one's turn (between frames)
    DesignVerdict v = job->verdict;
    std::string error;
    std::optional<LevelModel> model = LevelModel::Build(*shared, kinds, &error);
    if (!model) {
      v.unsearched = error.empty() ? "the level cannot be searched" : error;
      v.linted = true;  // nothing to read the lines off
    } else {
      model->PlayBy(game);
      const TurnModel turns(*model);
      v.result = Solver::Solve(turns, turns.Start(), o);
      if (v.result.winnable()) {
        v.players = PlayerModel::Play(turns, turns.Start(), o);
        v.difficulty = PlayerModel::Difficulty(v.players, v.result.randomShare);
      }
    }
    std::lock_guard<std::mutex> lock(job->mutex);
    job->verdict = std::move(v);
    job->stage = job->verdict.linted ? 2 : 1;
  };
  DesignLintOptions lo;
  lo.maxSeconds = lintSeconds;
  lo.maxTowers = o.maxTowers;
  lo.stop = &job->stop;
  auto lint = [job, lo, shared, text = std::move(text), kinds = kinds_, game = game_] {
    if (job->stop || job->stage != 1) return;
    const DesignReport report = DesignLint::Run(*shared, text, kinds, game, lo);
    if (report.stopped) return;
    std::vector<std::string> warnings;
    for (const DesignWarning& w : report.warnings)
      if (!w.silenced) {
        // The panel is all about the design: its own word for the warnings goes.
        std::string_view message = w.message;
        if (message.starts_with("design: ")) message.remove_prefix(8);
        warnings.push_back(fmt::format("line {}: {}", w.where.line, message));
      }
    std::lock_guard<std::mutex> lock(job->mutex);
    job->verdict.warnings = std::move(warnings);
    job->verdict.linted = true;
    job->stage = 2;
  };
  // The figures come first; the warnings, which search the level once per piece, after them.
  if constexpr (kJobsHaveThreads) {
    worker_ = std::thread([solve = std::move(solve), lint = std::move(lint)] {
      solve();
      lint();
    });
  } else {
    QueueBetweenFrames(std::move(solve));
    QueueBetweenFrames(std::move(lint));
  }
}

std::optional<DesignVerdict> DesignWatch::Poll() {
  if (!job_) return std::nullopt;
  const int stage = job_->stage.load();
  if (stage <= handed_) return std::nullopt;
  DesignVerdict v;
  {
    std::lock_guard<std::mutex> lock(job_->mutex);
    v = job_->verdict;
  }
  handed_ = stage;
  if (stage == 2) {
    if (worker_.joinable()) worker_.join();
    job_.reset();
    handed_ = 0;
  }
  return v;
}

}  // namespace sf::solver
