#include "solver/player_model.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

namespace sf::solver {

namespace {

constexpr int kWinScore = std::numeric_limits<int>::max();

struct DepthKey {
  StateKey key;
  int depth = 0;
  bool operator==(const DepthKey&) const = default;
};
struct DepthKeyHash {
  size_t operator()(const DepthKey& k) const { return StateKeyHash{}(k.key) ^ (static_cast<size_t>(k.depth) << 1); }
};

class Lookahead {
 public:
  Lookahead(const TurnModel& model, const SolveOptions& options, int limit)
      : model_(model), options_(options), limit_(limit), start_(std::chrono::steady_clock::now()) {}

  // The chance that a player looking `k` towers ahead wins from `s`.
  double Chance(const BoardState& s, int k) {
    if (s.won) return 1;
    if (!Open(s) || gaveUp_) return 0;
    const DepthKey key{KeyOf(s), k};
    if (auto it = chance_.find(key); it != chance_.end()) return it->second;
    Tick();
    const std::vector<BoardState> next = Children(s);
    std::vector<int> scores;
    scores.reserve(next.size());
    for (const BoardState& c : next) scores.push_back(Look(c, k - 1));
    double chance = 0;
    if (!next.empty()) {
      const int best = *std::max_element(scores.begin(), scores.end());
      int picks = 0;
      for (size_t i = 0; i < next.size() && !gaveUp_; ++i)
        if (scores[i] == best) {
          chance += Chance(next[i], k);
          ++picks;
        }
      chance /= picks;
    }
    if (!gaveUp_) chance_.emplace(key, chance);
    return chance;
  }

  bool gaveUp() const { return gaveUp_; }
  uint64_t boards() const { return boards_; }
  double Elapsed() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }

 private:
  bool Open(const BoardState& s) const { return s.placed < limit_ && model_.NextKind(s) >= 0; }

  // The best a player sees `depth` more towers down from `s`: a win, else the most progress on the way.
  int Look(const BoardState& s, int depth) {
    if (s.won) return kWinScore;
    const int here = PlayerModel::Progress(model_.level(), s);
    if (depth <= 0 || !Open(s) || gaveUp_) return here;
    const DepthKey key{KeyOf(s), depth};
    if (auto it = look_.find(key); it != look_.end()) return it->second;
    Tick();
    int best = here;
    for (const BoardState& c : Children(s)) {
      best = std::max(best, Look(c, depth - 1));
      if (best == kWinScore) break;
    }
    if (!gaveUp_) look_.emplace(key, best);
    return best;
  }

  // The boards after every drop the game plays as a turn (a tower that flies to its own tile counts once).
  std::vector<BoardState> Children(const BoardState& s) const {
    std::vector<BoardState> out;
    const int forced = model_.ForcedCell(s);
    for (int cell = 0; cell < kTiles; ++cell) {
      if (forced >= 0 && cell != forced) continue;
      BoardState child = s;
      if (model_.Drop(child, cell) == DropResult::Played) out.push_back(child);
    }
    return out;
  }

  void Tick() {
    ++boards_;
    if (options_.stop && options_.stop->load(std::memory_order_relaxed)) gaveUp_ = true;
    if ((boards_ & 255) == 0 && Elapsed() > options_.maxSeconds) gaveUp_ = true;
  }

  const TurnModel& model_;
  const SolveOptions& options_;
  int limit_;
  std::chrono::steady_clock::time_point start_;
  std::unordered_map<DepthKey, double, DepthKeyHash> chance_;
  std::unordered_map<DepthKey, int, DepthKeyHash> look_;
  uint64_t boards_ = 0;
  bool gaveUp_ = false;
};

}  // namespace

int PlayerModel::Progress(const LevelModel& level, const BoardState& s) {
  int met = 0;
  for (size_t h = 0; h < level.houses.size(); ++h) {
    const HouseModel& hm = level.houses[h];
    const HouseState& hs = s.houses[h];
    if (hm.warpSwitch) continue;
    if (hs.powered) {
      met += static_cast<int>(hm.required.size()) + 1;
      continue;
    }
    if (hs.creeped) continue;
    // Needs met one by one, as the house's markers light: each delivery fills the first open need of its kind.
    std::vector<bool> open(hm.required.size(), true);
    for (int i = 0; i < hs.count; ++i) {
      const int kind = hs.Delivery(i);
      for (size_t r = 0; r < hm.required.size(); ++r)
        if (open[r] && (hm.ignoreKind || hm.required[r] == kind)) {
          open[r] = false;
          ++met;
          break;
        }
    }
  }
  return met;
}

PlayerResult PlayerModel::Play(const TurnModel& model, const BoardState& from, const SolveOptions& options) {
  const int limit =
      std::min<int>(static_cast<int>(model.level().queue.size()), from.placed + std::max(0, options.maxTowers));
  Lookahead search(model, options, limit);
  PlayerResult r;
  for (int k = 1; k <= kMaxLookahead && !search.gaveUp(); ++k) r.winChance[static_cast<size_t>(k - 1)] = search.Chance(from, k);
  r.gaveUp = search.gaveUp();
  r.boards = search.boards();
  r.seconds = search.Elapsed();
  return r;
}

int PlayerModel::Difficulty(const PlayerResult& player, double randomShare) {
  // Each figure as the log of "one win in N tries". The players who look further count for more, since a person who
  // meets a hard level slows down and plans; luck counts least. A player's chance counts down to one in a thousand
  // (below that a person would have found the line by thinking), luck's to one in a million.
  auto tries = [](double chance, double floor) { return std::log10(1.0 / std::max(chance, floor)); };
  const std::array<double, kMaxLookahead> weight{0.1, 0.2, 0.3, 0.4};
  double planned = 0;
  for (size_t k = 0; k < weight.size(); ++k) planned += weight[k] * tries(player.winChance[k], 1e-3);
  const double score = 0.75 * planned + 0.25 * tries(randomShare, 1e-6);
  // 0 (every player and luck itself wins) is 1; the hardest levels of the set today score a little above 2.5.
  return std::clamp(1 + static_cast<int>(std::lround(score * 2.6)), 1, 10);
}

}  // namespace sf::solver
