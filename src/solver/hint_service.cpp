/*
 * Runs at most one current search, held in a job that the service and the search closure share.
 * Begin finds or builds the scene's model, captures the board and starts the search; Poll hands
 * the answer out once and then clears the job. The closure owns its board and shares the model and
 * job, so it uses no member of the service while it runs.
 */
#include "solver/hint_service.h"

#include "content/level_description.h"
#include "content/level_parser.h"
#include "flow/game_manager.h"
#include "platform/background.h"
#include "platform/debug.h"
#include "platform/node.h"
#include "platform/scene.h"
#include "platform/world.h"
#include "solver/board_capture.h"
#include "solver/turn_model.h"

namespace sf::solver {

namespace {
constexpr double kHintSeconds = 3;
constexpr size_t kHintBytes = size_t{64} << 20;  // beside the game's own memory, on a phone too
}  // namespace

HintService::HintService(TowerKinds kinds, std::filesystem::path levelsDir, GameSettings game)
    : kinds_(std::move(kinds)), levelsDir_(std::move(levelsDir)), game_(std::move(game)) {
  options.maxSeconds = kHintSeconds;
  options.maxBytes = kHintBytes;
}

HintService::~HintService() { Stop(); }

void HintService::AddLevel(const std::string& scene, std::shared_ptr<const LevelDescription> level) {
  added_[scene] = std::move(level);
  // Drops a remembered failure too, so the next Begin builds from the new description.
  models_.erase(scene);
}

std::shared_ptr<const LevelModel> HintService::ModelFor(const std::string& scene) {
  if (auto it = models_.find(scene); it != models_.end()) return it->second;
  std::shared_ptr<const LevelDescription> level;
  if (auto it = added_.find(scene); it != added_.end()) {
    level = it->second;
  } else {
    LevelParseResult parsed = LoadLevelFile(levelsDir_ / (scene + ".lvl"));
    if (parsed.ok()) level = std::make_shared<const LevelDescription>(std::move(*parsed.level));
  }
  std::shared_ptr<const LevelModel> model;
  std::string error;
  if (level)
    if (std::optional<LevelModel> m = LevelModel::Build(*level, kinds_, &error)) {
      m->PlayBy(game_);
      model = std::make_shared<const LevelModel>(std::move(*m));
    }
  if (!model) Debug::Log("No hints for " + scene + (error.empty() ? std::string() : ": " + error));
  // A null is kept as well: a scene that cannot be searched is loaded and logged once, not at
  // every request.
  models_[scene] = model;
  return model;
}

void HintService::Stop() {
  if (job_) job_->stop = true;
  // The search looks at the flag before every board, so the worker is gone in a moment.
  if (worker_.joinable()) worker_.join();
  // A closure still queued between frames holds its own reference, so the stop flag it reads
  // outlives this reset.
  job_.reset();
}

bool HintService::Begin(const GameManager& gm) {
  // Assigning to a std::thread that is still joinable ends the program, so the old worker must be
  // joined first.
  Stop();
  const std::shared_ptr<const LevelModel> level = ModelFor(gm.world().scenes().activeSceneName());
  if (!level) return false;
  std::string error;
  const std::optional<BoardState> board = CaptureBoard(*level, gm, &error);
  if (!board) {
    Debug::Log("No hint: " + error);
    return false;
  }
  auto job = std::make_shared<Job>();
  job_ = job;
  SolveOptions o = options;
  o.stop = &job->stop;
  auto search = [level, job, o, from = *board] {
    const TurnModel model(*level);
    const SolveResult r = Solver::FirstWin(model, from, o);
    Answer a;
    // Cell 7 becomes x 2, y 1. A search that ends without either result leaves the answer at its
    // default kind.
    if (r.winnable() && !r.line.empty()) a = {Answer::Kind::Tile, CellX(r.line.front()), CellY(r.line.front())};
    else if (r.verdict == SolveResult::Verdict::Unwinnable) a.kind = Answer::Kind::NoWin;
    job->answer = a;
    // Pairs with the acquire load in Poll, which makes the plain write to the answer visible there
    // without a lock.
    job->done.store(true, std::memory_order_release);
  };
  // Without threads (the browser) the search runs between two frames instead, unless it is stopped first.
  if constexpr (kJobsHaveThreads) worker_ = std::thread(std::move(search));
  else QueueBetweenFrames(std::move(search));
  return true;
}

std::optional<HintSource::Answer> HintService::Poll() {
  if (!job_ || !job_->done.load(std::memory_order_acquire)) return std::nullopt;
  // Copied first, because Stop lets go of the job.
  const Answer a = job_->answer;
  Stop();
  return a;
}

void HintService::Cancel() { Stop(); }

}  // namespace sf::solver
