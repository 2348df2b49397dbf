#include "solver/solver.h"

#include <algorithm>
#include <chrono>

#include "solver/board_pruning.h"
#include "solver/board_table.h"

namespace sf::solver {

namespace {

using Limit = SolveResult::Limit;
constexpr uint8_t kNoWin = 0xff;  // a board's fewest towers to a win, when there is none

// A tower that flies to its own tile lands there wherever it is dropped: of its twenty drops only one is a move.
bool Tried(const TurnModel& model, const BoardState& s, int cell) {
  const int forced = model.ForcedCell(s);
  return forced < 0 || cell == forced;
}

// The boards after every drop the game takes from `s`, in cell order: `visit(cell, child)` until it says to stop.
template <class Visit>
void ForEachMove(const TurnModel& model, const BoardState& s, Visit&& visit) {
  for (int cell = 0; cell < kTiles; ++cell) {
    if (!Tried(model, s, cell) || model.Check(s, cell) != DropResult::Played) continue;
    BoardState child = s;
    model.Drop(child, cell);
    if (!visit(cell, child)) return;
  }
}

// The caps of one solve: its time and stop flag, shared by both searches; a search's table holds the board caps.
class Budget {
 public:
  explicit Budget(const SolveOptions& options) : options_(options), start_(std::chrono::steady_clock::now()) {}

  // Called before every board searched: false once the search must stop.
  bool Go() {
    if (stoppedBy_ != Limit::None) return false;
    if (options_.stop && options_.stop->load(std::memory_order_relaxed)) stoppedBy_ = Limit::Stopped;
    else if ((++boards_ & 255) == 0 && Elapsed() > options_.maxSeconds) stoppedBy_ = Limit::Time;
    return stoppedBy_ == Limit::None;
  }
  // A table that refused a board: the board cap when it holds that many, else its memory.
  void Full(uint64_t boards) {
    if (stoppedBy_ == Limit::None)
      stoppedBy_ = options_.maxBoards != 0 && boards >= options_.maxBoards ? Limit::Boards : Limit::Memory;
  }
  bool stopped() const { return stoppedBy_ != Limit::None; }
  Limit stoppedBy() const { return stoppedBy_; }
  double Elapsed() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }
  const SolveOptions& options() const { return options_; }

 private:
  const SolveOptions& options_;
  std::chrono::steady_clock::time_point start_;
  uint64_t boards_ = 0;
  Limit stoppedBy_ = Limit::None;
};

struct Entry {
  uint8_t toWin = kNoWin;  // fewest towers to a win
  uint64_t lines = 0;      // winning lines from here, up to the cap
  double chance = 0;       // that a random line from here wins
};

// The full count: every board's winning lines and random chance, from its children's.
class Count {
 public:
  Count(const TurnModel& model, const BoardPruning& pruning, Budget& budget, int limit)
      : model_(model), pruning_(pruning), budget_(budget), limit_(limit),
        table_(budget.options().maxBoards, budget.options().maxBytes) {}

  Entry Eval(const BoardState& s) {
    if (s.won) return {0, 1, 1.0};
    if (s.placed >= limit_ || model_.NextKind(s) < 0 || budget_.stopped()) return {};
    if (pruning_.CannotWin(s, limit_ - s.placed)) return {};
    const PackedKey key = pruning_.Key(s);
    if (const auto* slot = table_.Find(key)) return {slot->tag(), slot->payload.lines, slot->payload.chance};
    if (!budget_.Go()) return {};
    Entry e;
    int moves = 0;
    ForEachMove(model_, s, [&](int, const BoardState& child) {
      const Entry c = Eval(child);
      if (c.toWin != kNoWin) e.toWin = static_cast<uint8_t>(std::min<int>(e.toWin, c.toWin + 1));
      e.lines = std::min(budget_.options().lineCap, e.lines + c.lines);
      e.chance += c.chance;
      ++moves;
      return !budget_.stopped();
    });
    // Every drop the game takes is as likely as any other; a board where none is taken is a lost line.
    if (moves > 0) e.chance /= moves;
    if (budget_.stopped()) return e;
    if (auto* slot = table_.Insert(key, e.toWin)) slot->payload = {e.lines, e.chance};
    else budget_.Full(table_.size());
    return e;
  }

  uint64_t boards() const { return table_.size(); }
  size_t bytes() const { return table_.peakBytes(); }

 private:
  struct Counts {
    uint64_t lines = 0;
    double chance = 0;
  };
  const TurnModel& model_;
  const BoardPruning& pruning_;
  Budget& budget_;
  int limit_;
  BoardTable<Counts> table_;
};

// Deeper and deeper until a win: a board remembers how many more towers it has been searched without a win.
class Deepening {
 public:
  Deepening(const TurnModel& model, const BoardPruning& pruning, Budget& budget)
      : model_(model), pruning_(pruning), budget_(budget),
        table_(budget.options().maxBoards, budget.options().maxBytes) {}

  // A line of at most `left` more towers that wins, into `line` (reversed); false when there is none.
  bool Find(const BoardState& s, int left, int limit, std::vector<int>& line) {
    if (s.won) return true;
    if (left == 0 || s.placed >= limit || model_.NextKind(s) < 0 || budget_.stopped()) return false;
    if (pruning_.CannotWin(s, std::min(left, limit - s.placed))) return false;
    const PackedKey key = pruning_.Key(s);
    if (const auto* slot = table_.Find(key); slot && slot->tag() >= left) return false;
    if (!budget_.Go()) return false;
    bool won = false;
    ForEachMove(model_, s, [&](int cell, const BoardState& child) {
      if (Find(child, left - 1, limit, line)) {
        line.push_back(cell);
        won = true;
      }
      return !won && !budget_.stopped();
    });
    if (won || budget_.stopped()) return won;
    // Found again: the search below may have moved the table.
    if (auto* slot = table_.Find(key)) BoardTable<Nothing>::SetTag(*slot, static_cast<uint8_t>(left));
    else if (!table_.Insert(key, static_cast<uint8_t>(left))) budget_.Full(table_.size());
    return false;
  }

  uint64_t boards() const { return table_.size(); }
  size_t bytes() const { return table_.peakBytes(); }

 private:
  struct Nothing {};
  const TurnModel& model_;
  const BoardPruning& pruning_;
  Budget& budget_;
  BoardTable<Nothing> table_;
};

int TowerLimit(const TurnModel& model, const BoardState& from, const SolveOptions& options) {
  return std::min<int>(static_cast<int>(model.level().queue.size()), from.placed + std::max(0, options.maxTowers));
}

SolveResult Verdict(const TurnModel& model, const BoardState& from, const BoardPruning& pruning, Budget& budget) {
  const int limit = TowerLimit(model, from, budget.options());
  SolveResult r;
  r.verdict = SolveResult::Verdict::Unwinnable;
  {
    Deepening search(model, pruning, budget);
    for (int depth = 0; depth <= std::max(0, limit - from.placed) && !budget.stopped(); ++depth) {
      std::vector<int> line;
      if (!search.Find(from, depth, limit, line)) continue;
      r.verdict = SolveResult::Verdict::Winnable;
      r.line.assign(line.rbegin(), line.rend());
      break;
    }
    r.nodes = search.boards();
    r.bytes = search.bytes();
  }
  if (budget.stopped()) {
    r.verdict = SolveResult::Verdict::GaveUp;
    r.stoppedBy = budget.stoppedBy();
    r.countsDone = false;
  }
  r.seconds = budget.Elapsed();
  return r;
}

}  // namespace

SolveResult Solver::FirstWin(const TurnModel& model, const BoardState& from, const SolveOptions& options) {
  const BoardPruning pruning(model.level());
  Budget budget(options);
  return Verdict(model, from, pruning, budget);
}

SolveResult Solver::Solve(const TurnModel& model, const BoardState& from, const SolveOptions& options) {
  const BoardPruning pruning(model.level());
  Budget budget(options);
  SolveResult r = Verdict(model, from, pruning, budget);
  if (r.verdict == SolveResult::Verdict::GaveUp) return r;
  const int limit = TowerLimit(model, from, options);
  const bool moving = !from.won && from.placed < limit && model.NextKind(from) >= 0;
  if (r.verdict == SolveResult::Verdict::Unwinnable) {
    // Nothing to count: no line wins, and no first move can.
    if (moving)
      ForEachMove(model, from, [&](int, const BoardState&) {
        ++r.firstMoves;
        return true;
      });
    return r;
  }
  Count count(model, pruning, budget, limit);
  const Entry root = count.Eval(from);
  if (moving)
    ForEachMove(model, from, [&](int, const BoardState& child) {
      ++r.firstMoves;
      if (count.Eval(child).toWin != kNoWin) ++r.firstMovesWinning;
      return !budget.stopped();
    });
  r.nodes += count.boards();
  r.bytes = std::max(r.bytes, count.bytes());
  r.seconds = budget.Elapsed();
  if (budget.stopped()) {
    // The line stands; the counts of a search cut short would be too low.
    r.countsDone = false;
    r.stoppedBy = budget.stoppedBy();
    r.firstMoves = r.firstMovesWinning = 0;
    return r;
  }
  r.winningLines = root.lines;
  r.randomShare = root.chance;
  r.linesCapped = root.lines >= options.lineCap;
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
