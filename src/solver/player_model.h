// PlayerModel: how hard a level is for a person rather than for luck. A player who looks k towers ahead sees, for
// every drop the game would take, the best board those k towers can reach (a win, else the most house needs met) and
// picks among the drops that look best with even odds. The chance that such a player wins, for k = 1 to 4, tells a
// level that rewards a glance from one that must be planned as a whole line; the difficulty scale is made from it.
#pragma once

#include <array>
#include <cstdint>

#include "solver/solver.h"

namespace sf::solver {

inline constexpr int kMaxLookahead = 4;

struct PlayerResult {
  // winChance[k - 1]: the chance that a player looking k towers ahead wins from the board.
  std::array<double, kMaxLookahead> winChance{};
  bool gaveUp = false;  // the search hit its time or board cap (or was stopped): the figures are not exact
  uint64_t boards = 0;  // distinct boards met
  double seconds = 0;
};

class PlayerModel {
 public:
  // Every lookahead from 1 to kMaxLookahead, from the board `from`, on at most `options.maxTowers` more towers.
  static PlayerResult Play(const TurnModel& model, const BoardState& from, const SolveOptions& options = {});
  // House needs met on a board (a powered house counts one more than its needs): what a player reads as progress.
  static int Progress(const LevelModel& level, const BoardState& s);
  // The 1-10 difficulty: 1 is won by a player who looks one tower ahead nearly every time; 10 is seldom won even by
  // one who looks four ahead, and by luck almost never. `randomShare` is the solver's share of random lines that win.
  static int Difficulty(const PlayerResult& player, double randomShare);
};

}  // namespace sf::solver
