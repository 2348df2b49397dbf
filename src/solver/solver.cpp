#include "solver/solver.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <unordered_map>

namespace sf::solver {

namespace {

constexpr uint32_t kNoWin = std::numeric_limits<uint32_t>::max();

// A tower that flies to its own tile lands there wherever it is dropped: of its twenty drops only one is a move.
bool Tried(const TurnModel& model, const BoardState& s, int cell) {
  const int forced = model.ForcedCell(s);
  return forced < 0 || cell == forced;
}

struct Entry {
  uint32_t toWin = kNoWin;  // fewest towers to a win
  uint64_t lines = 0;       // winning lines from here, up to the cap
  double chance = 0;        // that a random line from here wins
};

class Search {
 public:
  Search(const TurnModel& model, const SolveOptions& options, int limit)
      : model_(model), options_(options), limit_(limit), start_(std::chrono::steady_clock::now()) {}

  Entry Eval(const BoardState& s) {
    if (s.won) return {0, 1, 1.0};
    if (s.placed >= limit_ || model_.NextKind(s) < 0 || gaveUp_) return {};
    const StateKey key = KeyOf(s);
    if (auto it = memo_.find(key); it != memo_.end()) return it->second;
    if (options_.stop && options_.stop->load(std::memory_order_relaxed)) gaveUp_ = true;
    if ((++nodes_ & 255) == 0 && Elapsed() > options_.maxSeconds) gaveUp_ = true;
    Entry e;
    int moves = 0;
    for (int cell = 0; cell < kTiles && !gaveUp_; ++cell) {
      BoardState child = s;
      if (!Tried(model_, s, cell) || model_.Drop(child, cell) != DropResult::Played) continue;
      const Entry c = Eval(child);
      if (c.toWin != kNoWin) e.toWin = std::min(e.toWin, c.toWin + 1);
      e.lines = std::min(options_.lineCap, e.lines + c.lines);
      e.chance += c.chance;
      ++moves;
    }
    // Every drop the game takes is as likely as any other; a board where none is taken is a lost line.
    if (moves > 0) e.chance /= moves;
    if (!gaveUp_) memo_.emplace(key, e);
    return e;
  }

  double Elapsed() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }
  bool gaveUp() const { return gaveUp_; }
  uint64_t nodes() const { return memo_.size(); }

 private:
  const TurnModel& model_;
  const SolveOptions& options_;
  int limit_;
  std::chrono::steady_clock::time_point start_;
  std::unordered_map<StateKey, Entry, StateKeyHash> memo_;
  uint64_t nodes_ = 0;
  bool gaveUp_ = false;
};

// Deeper and deeper until a win: a board remembers how many more towers it has been searched without a win.
class Deepening {
 public:
  Deepening(const TurnModel& model, const SolveOptions& options)
      : model_(model), options_(options), start_(std::chrono::steady_clock::now()) {}

  // A line of at most `left` more towers that wins, into `line` (reversed); false when there is none.
  bool Find(const BoardState& s, int left, int limit, std::vector<int>& line) {
    if (s.won) return true;
    if (left == 0 || s.placed >= limit || model_.NextKind(s) < 0 || gaveUp_) return false;
    const StateKey key = KeyOf(s);
    if (auto it = noWin_.find(key); it != noWin_.end() && it->second >= left) return false;
    if (options_.stop && options_.stop->load(std::memory_order_relaxed)) gaveUp_ = true;
    if ((++nodes_ & 255) == 0 && Elapsed() > options_.maxSeconds) gaveUp_ = true;
    for (int cell = 0; cell < kTiles && !gaveUp_; ++cell) {
      BoardState child = s;
      if (!Tried(model_, s, cell) || model_.Drop(child, cell) != DropResult::Played) continue;
      if (Find(child, left - 1, limit, line)) {
        line.push_back(cell);
        return true;
      }
    }
    if (!gaveUp_) noWin_[key] = left;
    return false;
  }

  double Elapsed() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }
  bool gaveUp() const { return gaveUp_; }
  uint64_t nodes() const { return noWin_.size(); }

 private:
  const TurnModel& model_;
  const SolveOptions& options_;
  std::chrono::steady_clock::time_point start_;
  std::unordered_map<StateKey, int, StateKeyHash> noWin_;
  uint64_t nodes_ = 0;
  bool gaveUp_ = false;
};

}  // namespace

SolveResult Solver::FirstWin(const TurnModel& model, const BoardState& from, const SolveOptions& options) {
  const int limit = std::min<int>(static_cast<int>(model.level().queue.size()), from.placed + std::max(0, options.maxTowers));
  Deepening search(model, options);
  SolveResult r;
  r.verdict = SolveResult::Verdict::Unwinnable;
  for (int depth = 0; depth <= std::max(0, limit - from.placed) && !search.gaveUp(); ++depth) {
    std::vector<int> line;
    if (!search.Find(from, depth, limit, line)) continue;
    r.verdict = SolveResult::Verdict::Winnable;
    r.line.assign(line.rbegin(), line.rend());
    break;
  }
  if (search.gaveUp()) r.verdict = SolveResult::Verdict::GaveUp;
  r.nodes = search.nodes();
  r.seconds = search.Elapsed();
  return r;
}

SolveResult Solver::Solve(const TurnModel& model, const BoardState& from, const SolveOptions& options) {
  const int limit = std::min<int>(static_cast<int>(model.level().queue.size()), from.placed + std::max(0, options.maxTowers));
  Search search(model, options, limit);
  SolveResult r;
  const Entry root = search.Eval(from);
  if (!from.won && from.placed < limit && model.NextKind(from) >= 0)
    for (int cell = 0; cell < kTiles && !search.gaveUp(); ++cell) {
      BoardState child = from;
      if (!Tried(model, from, cell) || model.Drop(child, cell) != DropResult::Played) continue;
      ++r.firstMoves;
      if (search.Eval(child).toWin != kNoWin) ++r.firstMovesWinning;
    }
  r.nodes = search.nodes();
  r.winningLines = root.lines;
  r.randomShare = root.chance;
  r.linesCapped = root.lines >= options.lineCap;
  if (search.gaveUp()) {
    r.verdict = SolveResult::Verdict::GaveUp;
  } else if (root.toWin == kNoWin) {
    r.verdict = SolveResult::Verdict::Unwinnable;
  } else {
    r.verdict = SolveResult::Verdict::Winnable;
    // Down the shortest line: at each board the first drop whose board is one tower nearer to a win.
    BoardState s = from;
    for (uint32_t left = root.toWin; left > 0; --left)
      for (int cell = 0; cell < kTiles; ++cell) {
        BoardState child = s;
        if (!Tried(model, s, cell) || model.Drop(child, cell) != DropResult::Played ||
            search.Eval(child).toWin != left - 1)
          continue;
        r.line.push_back(cell);
        s = child;
        break;
      }
  }
  r.seconds = search.Elapsed();
  return r;
}

std::string Solver::Moves(const std::vector<int>& cells) {
  std::string out;
  for (int c : cells) {
    if (!out.empty()) out += ';';
    out += LevelModel::CellName(c);
  }
  return out;
}

}  // namespace sf::solver
