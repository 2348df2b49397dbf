// The solver's costs: every shipped level solved (one by one, all of them on one core and on two), a search that
// must cover a large looping board, boards full of sliding towers as an editor's level can be, and one turn of the
// model (a drop on a copy of the board, as the search does).
// Targets: the whole shipped set under 0.1 s on one core, a model turn under 20 us; on the sliding boards with eight
// towers the verdict (the hint's and an editor's search) under 1 s in under 64 MB and the full counts under 5 s; no
// search above its memory cap (the "MB" counter is the most its boards took; "capped" is 1 when a cap stopped it).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

#include "content/level_parser.h"
#include "content/play_scenes.h"
#include "solver/level_model.h"
#include "solver/solver.h"

namespace {

namespace fs = std::filesystem;
using namespace sf::solver;

const fs::path kLevels = fs::path(SF_SOURCE_DIR) / "levels";

const sf::PlayContent& Content() {
  static const sf::PlayContent content = [] {
    std::vector<sf::ContentError> errors;
    return *sf::LoadPlayContent(kLevels, &errors);
  }();
  return content;
}

std::optional<LevelModel> Model(const sf::LevelDescription& d) {
  std::string error;
  auto m = LevelModel::Build(d, Content().kinds, &error);
  if (m) m->PlayBy(Content().game);
  return m;
}

struct ShippedLevel {
  std::string name;  // the scene: the file's name
  LevelModel model;
};

// LVL2 before LVL10: by the name's length, then by name.
const std::vector<ShippedLevel>& Shipped() {
  static const std::vector<ShippedLevel> levels = [] {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(kLevels))
      if (e.path().extension() == ".lvl") files.push_back(e.path());
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
      const std::string x = a.stem().string(), y = b.stem().string();
      return x.size() != y.size() ? x.size() < y.size() : x < y;
    });
    std::vector<ShippedLevel> out;
    for (const fs::path& f : files)
      if (auto parsed = sf::LoadLevelFile(f); parsed.ok())
        if (auto m = Model(*parsed.level)) out.push_back({f.stem().string(), std::move(*m)});
    return out;
  }();
  return levels;
}

const LevelModel& ShippedNamed(const std::string& name) {
  for (const ShippedLevel& l : Shipped())
    if (l.name == name) return l.model;
  return Shipped().front().model;
}

// A wide open board that wraps, every tile a spark, a looping queue of four kinds and a house that wants water: no
// win anywhere, so the search has to see every board four towers deep.
const LevelModel& OpenBoard() {
  static const LevelModel level = *Model(*sf::ParseLevel(R"(level 20
towers side up horizontal vertical
loop-towers
edge-loop
board
  .+ .+ .+ .+ .+
  .+ .+ .+ .+ .+
  .+ .+ H. .+ .+
  .+ .+ .+ .+ .+
end
(2,1): house needs=W size=1
)", "LVL20.lvl").level);
  return level;
}

// Mixed towers with two sliders on a looping queue, every tile energy, one house in the middle:
//   dry     the house wants water and there is none (lost from the start: no tile will ever carry water);
//   puddle  one puddle in a corner, the house wants water three times (no win in eight towers; one in nine);
//   winnable  the same puddle, the house wants water twice and energy (won in eight towers).
const LevelModel& SlidingBoard(int which) {
  static const char* kNeeds[] = {"W", "W,W,W", "W,W,E"};
  static const std::vector<LevelModel> levels = [] {
    std::vector<LevelModel> out;
    for (int i = 0; i < 3; ++i) {
      const std::string corner = i == 0 ? ".+" : ".~";
      out.push_back(*Model(*sf::ParseLevel("level 20\ntowers arc horizontal side vertical up\nloop-towers\nboard\n  " +
                                               corner + " .+ .+ .+ .+\n  .+ .+ .+ .+ .+\n  .+ .+ H. .+ .+\n"
                                               "  .+ .+ .+ .+ .+\nend\n(2,1): house needs=" + kNeeds[i] + " size=1\n",
                                               "LVL20.lvl").level));
    }
    return out;
  }();
  return levels[static_cast<size_t>(which)];
}

const char* SlidingName(int which) { return which == 0 ? "dry" : which == 1 ? "puddle" : "winnable"; }

// range(0): the board, range(1): towers, range(2): 1 for the full counts, 0 for the verdict alone.
void BM_SlidingBoard(benchmark::State& state) {
  const TurnModel model(SlidingBoard(static_cast<int>(state.range(0))));
  SolveOptions o;
  o.maxTowers = static_cast<int>(state.range(1));
  o.maxSeconds = 60;
  const bool counts = state.range(2) != 0;
  SolveResult r;
  for (auto _ : state) {
    r = counts ? Solver::Solve(model, model.Start(), o) : Solver::FirstWin(model, model.Start(), o);
    benchmark::DoNotOptimize(r.line);
  }
  state.counters["boards"] = static_cast<double>(r.nodes);
  state.counters["MB"] = static_cast<double>(r.bytes) / (1 << 20);
  state.counters["capped"] = r.stoppedBy != SolveResult::Limit::None;
  const char* verdict = r.winnable() ? "won" : r.verdict == SolveResult::Verdict::Unwinnable ? "lost" : "not proved";
  state.SetLabel(std::string(SlidingName(static_cast<int>(state.range(0)))) + (counts ? " counts, " : " verdict, ") +
                 verdict + (r.winnable() ? " in " + std::to_string(r.line.size()) : std::string()));
}
BENCHMARK(BM_SlidingBoard)
    ->ArgsProduct({{0, 1, 2}, {8, 10}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void SolveShippedLevel(benchmark::State& state, size_t index) {
  const LevelModel& level = Shipped()[index].model;
  const TurnModel model(level);
  uint64_t nodes = 0;
  for (auto _ : state) {
    const SolveResult r = Solver::Solve(model, model.Start());
    nodes = r.nodes;
    benchmark::DoNotOptimize(r.line);
  }
  state.counters["boards"] = static_cast<double>(nodes);
}


void SolveRange(size_t from, size_t step) {
  const auto& levels = Shipped();
  for (size_t i = from; i < levels.size(); i += step) {
    const TurnModel model(levels[i].model);
    benchmark::DoNotOptimize(Solver::Solve(model, model.Start()).line);
  }
}

void BM_SolveAllShipped(benchmark::State& state) {
  const size_t threads = static_cast<size_t>(state.range(0));
  for (auto _ : state) {
    std::vector<std::thread> workers;
    for (size_t t = 1; t < threads; ++t) workers.emplace_back(SolveRange, t, threads);
    SolveRange(0, threads);
    for (auto& w : workers) w.join();
  }
  state.SetLabel(std::to_string(Shipped().size()) + " levels on " + std::to_string(threads) + " core(s)");
}
BENCHMARK(BM_SolveAllShipped)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SolveOpenBoardFourDeep(benchmark::State& state) {
  const TurnModel model(OpenBoard());
  SolveOptions o;
  o.maxTowers = 4;
  o.maxSeconds = 60;
  uint64_t nodes = 0;
  for (auto _ : state) nodes = Solver::Solve(model, model.Start(), o).nodes;
  state.counters["boards"] = static_cast<double>(nodes);
  state.counters["boards/s"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SolveOpenBoardFourDeep)->Unit(benchmark::kMillisecond);

// One turn: a copy of the board and a drop on it, round the board's cells, on the open board and on level 9 (rocks,
// a bomb, a cascade over them).
void BM_ModelTurn(benchmark::State& state) {
  const LevelModel& level = state.range(0) == 0 ? OpenBoard() : ShippedNamed("LVL9");
  const TurnModel model(level);
  const BoardState start = model.Start();
  std::vector<int> cells;
  for (int c = 0; c < kTiles; ++c)
    if (model.Check(start, c) == DropResult::Played) cells.push_back(c);
  size_t i = 0;
  for (auto _ : state) {
    BoardState s = start;
    benchmark::DoNotOptimize(model.Drop(s, cells[i++ % cells.size()]));
    benchmark::DoNotOptimize(s);
  }
  state.SetLabel(state.range(0) == 0 ? "open board" : "LVL9");
}
BENCHMARK(BM_ModelTurn)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

}  // namespace

// One benchmark per shipped level, named after it: registered once the program runs, since reading the levels needs
// the parser's tables, which are only there after static initialisation.
int main(int argc, char** argv) {
  for (size_t i = 0; i < Shipped().size(); ++i)
    benchmark::RegisterBenchmark(("BM_SolveLevel/" + Shipped()[i].name).c_str(), SolveShippedLevel, i)
        ->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
