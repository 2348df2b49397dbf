// Solver: searches a level's lines on the turn model. From a board it tries every drop the game would take, depth
// first; a board seen before is not searched again (boards are recognised by a 128-bit hash of their bytes, kept in a
// flat table with a cap on boards and bytes), and a board from which no win can come is not searched at all. First a
// search one tower deeper at a time finds the shortest winning line (or proves there is none); then, for a level
// that can be won, a full search gives each board the number of winning lines that leave it and the chance that a
// random line from it wins: the number of winning lines, which first moves can still win and how much of the level
// luck alone solves.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "solver/board_state.h"
#include "solver/turn_model.h"

namespace sf::solver {

struct SolveOptions {
  double maxSeconds = 10;         // give up after this long
  int maxTowers = 8;              // towers placed from the board searched, at most (a looping queue never ends)
  uint64_t lineCap = 1000000;     // winning lines are counted up to this
  const std::atomic<bool>* stop = nullptr;  // set from another thread: give up now
  uint64_t maxBoards = 0;         // boards one search keeps, at most (0: as many as `maxBytes` holds)
  size_t maxBytes = size_t{256} << 20;  // memory one search keeps its boards in, at most
};

struct SolveResult {
  enum class Verdict { Winnable, Unwinnable, GaveUp };
  // What cut a search short: the time, the board or memory cap, the stop flag.
  enum class Limit { None, Time, Boards, Memory, Stopped };
  Verdict verdict = Verdict::Unwinnable;
  Limit stoppedBy = Limit::None;  // why the verdict was given up, or why the counts are missing
  bool countsDone = true;         // false: the verdict and line stand, but the counts below were cut short
  std::vector<int> line;          // cells of a shortest winning line, in drop order
  uint64_t winningLines = 0;      // distinct winning lines, up to the cap
  bool linesCapped = false;
  uint64_t nodes = 0;             // distinct boards searched (the verdict's search and the count's together)
  size_t bytes = 0;               // the most memory a search's boards took
  double seconds = 0;
  int firstMoves = 0;             // drops the game takes on the first tower
  int firstMovesWinning = 0;      // ... after which a win is still possible
  // The share of random lines that win: lines of a player who drops every tower on a tile picked with even odds among
  // the drops the game plays as a turn (a tile that takes the tower and whose power reaches no enemy crystal; not a
  // warp gate, which leaves the level; on the auto-move level the tower's own tile), never takes a turn back, and
  // goes on until the level is won, the queue has run out or no tile takes the tower. It is the exact chance, worked
  // out over every board the search meets, so the same level always gives the same figure.
  double randomShare = 0;
  bool winnable() const { return verdict == Verdict::Winnable; }
};

class Solver {
 public:
  // The whole search: the shortest line, then every winning line counted and the first moves' outcomes.
  static SolveResult Solve(const TurnModel& model, const BoardState& from, const SolveOptions& options = {});
  // Only a shortest winning line (or that there is none), searched one tower deeper at a time: much quicker than the
  // whole search when a win is near, as a hint's and an editor's verdict usually is. The counts stay 0.
  static SolveResult FirstWin(const TurnModel& model, const BoardState& from, const SolveOptions& options = {});
  // A line in `sparkfield run`'s move syntax: "2,1;1,2".
  static std::string Moves(const std::vector<int>& cells);
};

}  // namespace sf::solver
