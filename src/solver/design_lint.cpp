/*
 * Judges a level by the lines that win it and reports doubtful design as warnings tied to places
 * in the level's source. Run first lets the solver settle whether the level can be won, then folds
 * the winning lines into a LineSet, a fingerprint that can be compared between levels. PiecesOf
 * and Without supply the level with one piece taken away, and an unchanged fingerprint marks that
 * piece as decorative. The searches share one deadline; when it runs out the report keeps the
 * warnings it has and adds that the analysis is incomplete. A comment on the warning's source line
 * can silence it.
 */
#include "solver/design_lint.h"

#include <algorithm>
#include <chrono>
#include <fmt/format.h>
#include <map>
#include <optional>
#include <unordered_map>

#include "solver/board_state.h"
#include "solver/level_model.h"
#include "solver/solver.h"
#include "solver/turn_model.h"

namespace sf::solver {

namespace {

using Clock = std::chrono::steady_clock;
using level::ContentKind;

// Two levels have the same winning lines when the sums of their lines' hashes agree, in two lanes of 64 bits. A line's
// hash is a polynomial in its cells, h(c . rest) = a[c] h(rest) + b[c], so that the sum over every line leaving a
// board follows from the sums of the boards after each drop; the search then needs no more than the solver's own
// walk over distinct boards, however many lines there are.
struct LineSet {
  uint64_t count = 0;  // modulo 2^64: it only enters the sums
  uint64_t sumA = 0, sumB = 0;
  uint32_t anyTakes = 0;  // collectibles some winning line from here takes
  uint32_t allTake = 0;   // collectibles every winning line from here takes
  bool wins = false;
  // Leaves out the collectible masks on purpose: levels with a piece removed are searched without
  // collectibles, so their masks are empty and would never match.
  bool operator==(const LineSet& o) const { return count == o.count && sumA == o.sumA && sumB == o.sumB; }
};

// A splitmix64 step: it spreads small neighbouring numbers over all 64 bits. Being fixed, it gives
// two searches the same coefficients, without which their sums could not be compared.
constexpr uint64_t Mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

struct Collectible {
  enum class Kind { Strawberry, Stone } kind;
  // Kept as a tile and not as a cell, because a shift can move the tile during a line.
  int tile = 0;  // the model's tile number, which travels with the tile
};

// Walks the boards reachable from a start depth first, each distinct one once, and adds up its
// winning lines from the sums of the boards after it. The model is held by reference and must
// outlive the search.
class LineSearch {
 public:
  LineSearch(const TurnModel& model, std::vector<Collectible> collectibles, int maxTowers, Clock::time_point deadline,
             const std::atomic<bool>* stop)
      : model_(model), collectibles_(std::move(collectibles)), maxTowers_(maxTowers), deadline_(deadline),
        stop_(stop) {
    // Each cell and lane gets its own pair of inputs: cell 3 in lane 1 mixes 14 for `a_` and 15
    // for `b_`. The `| 1` makes the multiplier odd, so multiplying by it modulo 2^64 loses
    // nothing.
    for (int c = 0; c < kTiles; ++c) {
      for (int lane = 0; lane < 2; ++lane) {
        a_[lane][c] = Mix(static_cast<uint64_t>(c * 4 + lane * 2)) | 1;
        b_[lane][c] = Mix(static_cast<uint64_t>(c * 4 + lane * 2 + 1));
      }
    }
  }

  // Nullopt when the search was stopped or ran out of time.
  std::optional<LineSet> From(const BoardState& start) {
    // The tower limit counts from this board, which may already have towers placed.
    root_ = start.placed;
    LineSet r = Search(start);
    if (aborted_) return std::nullopt;
    // Stones that are powered before the first drop belong to each winning line but to no drop, so
    // they are added here; cell -1 keeps strawberries out.
    const uint32_t taken = Taken(start, start, -1);
    r.anyTakes |= r.wins ? taken : 0;
    r.allTake |= r.wins ? taken : 0;
    return r;
  }

  // The drops that play a turn from a board, and the boards they give.
  std::vector<std::pair<int, BoardState>> Moves(const BoardState& s) const {
    // Each cell is tried on its own copy of the board, and a drop that does not play a turn is
    // left out. When the model forces a cell, that one alone is tried.
    std::vector<std::pair<int, BoardState>> out;
    const int forced = model_.ForcedCell(s);
    for (int cell = 0; cell < kTiles; ++cell) {
      if (forced >= 0 && cell != forced) continue;
      BoardState child = s;
      if (model_.Drop(child, cell) == DropResult::Played) out.emplace_back(cell, child);
    }
    return out;
  }

  const LineSet* Known(const BoardState& s) const {
    auto it = seen_.find(KeyOf(s));
    return it == seen_.end() ? nullptr : &it->second;
  }

 private:
  // The collectibles a drop on `cell` takes, from the board before it to the board after.
  uint32_t Taken(const BoardState& before, const BoardState& after, int cell) const {
    // A strawberry is taken by dropping on its tile, looked up in the board before the drop since
    // the turn may move tiles. A stone counts once its tile has power after the turn. Bit i stands
    // for collectible i, which limits the list to 32.
    uint32_t mask = 0;
    for (size_t i = 0; i < collectibles_.size(); ++i) {
      const Collectible& c = collectibles_[i];
      const bool taken = c.kind == Collectible::Kind::Strawberry
                             ? cell >= 0 && before.at[static_cast<size_t>(cell)] == c.tile
                             : after.tiles[static_cast<size_t>(c.tile)].power != 0;
      if (taken) mask |= 1u << i;
    }
    return mask;
  }

  // Returns the sums over the winning lines that leave `s`. An empty result means that none does,
  // or that the search was aborted, which callers tell apart by `aborted_`.
  LineSet Search(const BoardState& s) {
    if (aborted_) return {};
    // A won board ends its line: one empty line, whose hash is 1 in both lanes. A single winning
    // drop on c therefore hashes to a[c] + b[c].
    if (s.won) return {1, 1, 1, 0, 0, true};
    if (s.placed - root_ >= maxTowers_) return {};
    // The key covers `placed`, so a board found again has the same number of towers left and its
    // stored result still holds.
    const StateKey key = KeyOf(s);
    if (auto it = seen_.find(key); it != seen_.end()) return it->second;
    // The clock and the stop flag are read once in 256 new boards, to keep their cost out of the
    // walk; a search smaller than that runs to its end.
    if ((++nodes_ & 255) == 0 && ((stop_ && stop_->load()) || Clock::now() > deadline_)) {
      aborted_ = true;
      return {};
    }
    LineSet r;
    // All bits set is the neutral start for the `&=` below; it is cleared again if no drop wins.
    r.allTake = ~0u;
    for (const auto& [cell, child] : Moves(s)) {
      const LineSet sub = Search(child);
      // Leaves before anything is stored, so sums that are only partly added up never enter
      // `seen_`.
      if (aborted_) return {};
      // A losing board must be skipped, not merely added as zero: its empty `allTake` would wipe
      // out bits that the winning lines share.
      if (!sub.wins) continue;
      const uint64_t c = static_cast<uint64_t>(cell);
      r.wins = true;
      r.count += sub.count;
      // Puts the cell in front of all the lines below at once. For two lines with hashes h1 and
      // h2, a(h1 + h2) + 2b equals (a h1 + b) + (a h2 + b), which is why the count is carried
      // along.
      r.sumA += a_[0][c] * sub.sumA + b_[0][c] * sub.count;
      r.sumB += a_[1][c] * sub.sumB + b_[1][c] * sub.count;
      const uint32_t taken = Taken(s, child, cell);
      r.anyTakes |= taken | sub.anyTakes;
      // A collectible is taken by each line through this drop if the drop takes it or all the
      // lines after it do; the `&=` then keeps what holds for the other winning drops too.
      r.allTake &= taken | sub.allTake;
    }
    if (!r.wins) r.allTake = 0;
    seen_.emplace(key, r);
    return r;
  }

  const TurnModel& model_;
  std::vector<Collectible> collectibles_;
  int maxTowers_;
  Clock::time_point deadline_;
  const std::atomic<bool>* stop_;
  uint64_t a_[2][kTiles], b_[2][kTiles];
  std::unordered_map<StateKey, LineSet, StateKeyHash> seen_;
  uint64_t nodes_ = 0;
  // Towers already placed on the start board.
  int root_ = 0;
  bool aborted_ = false;
};

std::string CellText(level::Cell c) { return fmt::format("({},{})", c.x, c.y); }

// Rows are stored from the top while y counts from the bottom: y = 0 is the last row.
level::Tile& TileIn(LevelDescription& d, level::Cell c) {
  return d.rows[static_cast<size_t>(level::kHeight - 1 - c.y)][static_cast<size_t>(c.x)];
}

// A piece the level could do without: one content object, a whole worm, or a hidden tile.
struct Piece {
  std::string name;                     // "the rocks", "worm A", "the hidden tile", ...
  level::Cell cell;
  level::SourceLocation where;
  std::vector<level::ContentRef> refs;  // the objects it is made of; none for a hidden tile
  bool hole = false;
};

// Lists what Run tries to take away. Houses, strawberries, stones and other kinds the switch does
// not name are not tried.
std::vector<Piece> PiecesOf(const LevelDescription& d) {
  std::vector<Piece> pieces;
  std::map<std::string, size_t> worms;  // by name, into pieces
  for (const auto& row : d.rows)
    for (const level::Tile& tile : row) {
      if (!tile.active) pieces.push_back({"the hidden tile", tile.cell, tile.where, {}, true});
      for (size_t i = 0; i < tile.children.size(); ++i) {
        const level::Content& c = tile.children[i];
        const level::ContentRef ref{tile.cell, static_cast<int>(i)};
        const char* name = nullptr;
        switch (c.kind()) {
          case ContentKind::Rocks: name = "the rocks"; break;
          case ContentKind::ToggleRocks: name = "the toggle rocks"; break;
          case ContentKind::EnemyCrystal: name = "the enemy crystal"; break;
          case ContentKind::Creep: name = "the creep"; break;
          case ContentKind::Mine: name = "the mine"; break;
          case ContentKind::Worm: {
            const level::Worm* w = c.as<level::Worm>();
            // A worm's parts lie on several tiles and are gathered under its name. The map holds
            // an index, since a pointer into `pieces` would not survive the vector growing.
            auto [it, made] = worms.try_emplace(w->name, pieces.size());
            if (made) pieces.push_back({"worm " + w->name, tile.cell, c.where, {}, false});
            Piece& worm = pieces[it->second];
            worm.refs.push_back(ref);
            // The worm is reported at its head, whichever part the scan met first.
            if (w->isHead) worm.cell = tile.cell, worm.where = c.where;
            break;
          }
          default: break;
        }
        if (name) pieces.push_back({name, tile.cell, c.where, {ref}, false});
      }
    }
  return pieces;
}

// The level without the piece; worm heads' references to their segments follow the children that move up.
LevelDescription Without(const LevelDescription& d, const Piece& piece) {
  LevelDescription out = d;
  if (piece.hole) TileIn(out, piece.cell).active = true;
  std::vector<level::ContentRef> refs = piece.refs;
  // Higher children go first so that an erase does not move one still to be erased. With children
  // 1 and 3 to remove, 3 goes and 1 is still in its place; a segment reference to child 4 becomes
  // 3, then 2.
  std::sort(refs.begin(), refs.end(), [](const level::ContentRef& a, const level::ContentRef& b) {
    return a.child > b.child;
  });
  for (const level::ContentRef& ref : refs) {
    auto& children = TileIn(out, ref.cell).children;
    children.erase(children.begin() + ref.child);
    for (auto& row : out.rows)
      for (level::Tile& tile : row)
        for (level::Content& c : tile.children)
          if (auto* w = std::get_if<level::Worm>(&c.value))
            for (level::ContentRef& seg : w->segments)
              if (seg.cell == ref.cell && seg.child > ref.child) --seg.child;
  }
  return out;
}

// Completes "keeps the same ...": a lone line needs no number, and a capped count of 500 reads
// "500+ winning lines".
std::string Lines(uint64_t n, bool capped) {
  if (n == 1 && !capped) return "winning line";
  return fmt::format("{}{} winning lines", n, capped ? "+" : "");
}

}  // namespace

size_t DesignReport::Open() const {
  return static_cast<size_t>(std::count_if(warnings.begin(), warnings.end(), [](const DesignWarning& w) {
    return !w.silenced;
  }));
}

// Finds the text after `# design:` on a line of the source, counted from 1. The result is empty
// for a line outside the source, for one without such a comment, and for a tag with no reason
// after it, so a bare tag silences nothing.
std::string DesignLint::SilencingReason(std::string_view source, int line) {
  if (line < 1) return {};
  size_t begin = 0;
  for (int l = 1; l < line; ++l) {
    const size_t end = source.find_first_of("\r\n", begin);
    if (end == std::string_view::npos) return {};
    // A CR LF pair is one line break. In "a\r\nb" the first line ends at 1 and the second begins
    // at 3.
    begin = end + (source.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  // The last line may have no line break, and then it runs to the end of the source.
  const size_t end = std::min(source.find_first_of("\r\n", begin), source.size());
  const std::string_view text = source.substr(begin, end - begin);
  // The comment starts at the first '#' outside quotes (a name may hold one).
  bool quoted = false;
  size_t hash = std::string_view::npos;
  for (size_t i = 0; i < text.size() && hash == std::string_view::npos; ++i) {
    // Inside quotes a backslash hides the next character, so an escaped quote does not end the
    // name.
    if (quoted && text[i] == '\\') ++i;
    else if (text[i] == '"') quoted = !quoted;
    else if (!quoted && text[i] == '#') hash = i;
  }
  if (hash == std::string_view::npos) return {};
  std::string_view comment = text.substr(hash + 1);
  auto trim = [](std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
  };
  comment = trim(comment);
  constexpr std::string_view kTag = "design:";
  if (comment.substr(0, kTag.size()) != kTag) return {};
  return std::string(trim(comment.substr(kTag.size())));
}

// Borrows ContentError's form, so that warnings read like the errors of the level files.
std::string DesignLint::Format(const std::string& file, const DesignWarning& w) {
  return ContentError{file, w.where.line, w.where.column, w.message}.ToString();
}

// Goes from the whole level to its parts. Each stage needs the one before: without a win there are
// no lines to compare, so an unwinnable level returns early.
DesignReport DesignLint::Run(const LevelDescription& level, std::string_view source, const TowerKinds& kinds,
                             const GameSettings& game, const DesignLintOptions& options) {
  DesignReport report;
  const Clock::time_point deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.maxSeconds));
  auto stopped = [&] { return options.stop && options.stop->load(); };
  // Silencing is settled as the warning is made, by the comment on the very line it points to. A
  // silenced warning stays in the report but does not count in Open.
  auto warn = [&](DesignWarning::Kind kind, level::SourceLocation where, std::string message) {
    DesignWarning w{kind, where, "design: " + std::move(message), false, {}};
    w.reason = SilencingReason(source, where.line);
    w.silenced = !w.reason.empty();
    report.warnings.push_back(std::move(w));
  };
  // A stop asked for by the caller only sets the flag; a warning is given when the analysis itself
  // could not be done.
  auto notAnalysed = [&](const std::string& why) {
    report.stopped = stopped();
    if (!report.stopped) warn(DesignWarning::Kind::NotAnalysed, level.settings.where, why);
  };

  std::string error;
  std::optional<LevelModel> model = LevelModel::Build(level, kinds, &error);
  if (!model) {
    notAnalysed("not analysed: the solver cannot take this level: " + error);
    return report;
  }
  model->PlayBy(game);
  const TurnModel turns(*model);
  const BoardState start = turns.Start();

  SolveOptions solve;
  solve.maxTowers = options.maxTowers;
  solve.stop = options.stop;
  // Building the model may have used up the time, so the solver gets at least a millisecond and
  // not a zero or negative limit.
  solve.maxSeconds = std::max(0.001, std::chrono::duration<double>(deadline - Clock::now()).count());
  const SolveResult whole = Solver::Solve(turns, start, solve);
  if (whole.verdict == SolveResult::Verdict::GaveUp) {
    notAnalysed(fmt::format("not analysed: the search gave up after {:g} s", options.maxSeconds));
    return report;
  }
  report.winningLines = whole.winningLines;
  report.linesCapped = whole.linesCapped;
  report.shortest = static_cast<int>(whole.line.size());
  report.randomShare = whole.randomShare;
  if (!whole.winnable()) {
    warn(DesignWarning::Kind::Unwinnable, level.settings.where,
         fmt::format("the level cannot be won (no line of up to {} towers wins)", options.maxTowers));
    return report;
  }

  const bool tutorial = level.settings.level <= kLastDragTutorial;
  if (!tutorial && whole.line.size() == 1)
    warn(DesignWarning::Kind::OneMove, level.settings.where,
         fmt::format("won with one tower ({}): past the drag tutorials a level asks for more than one move",
                     Solver::Moves(whole.line)));
  if (!tutorial && whole.randomShare > kMostRandomShare)
    warn(DesignWarning::Kind::Lucky, level.settings.where,
         fmt::format("{:.0f}% of random lines win (more than {:.0f}%): the level is won by luck",
                     100 * whole.randomShare, 100 * kMostRandomShare));

  // The collectibles, with the model's number for their tile.
  struct Found {
    Collectible collectible;
    std::string name;
    const char* taken;  // what a line does to it
    level::Cell cell;
    level::SourceLocation where;
  };
  std::vector<Found> found;
  for (int r = 0; r < level::kHeight; ++r)
    for (int c = 0; c < level::kWidth; ++c) {
      const level::Tile& tile = level.rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
      for (const level::Content& content : tile.children) {
        // The model numbers tiles row by row from the top, so row 1, column 2 is kWidth + 2.
        const int t = r * level::kWidth + c;
        if (content.kind() == ContentKind::Strawberry)
          found.push_back({{Collectible::Kind::Strawberry, t}, "strawberry", "takes", tile.cell, content.where});
        else if (const auto* stone = content.as<level::Stone>(); stone && stone->finalNumber == 0)
          found.push_back({{Collectible::Kind::Stone, t}, "easter-egg stone", "powers", tile.cell, content.where});
      }
    }
  // The masks have 32 bits; collectibles past that are neither searched for nor reported.
  if (found.size() > 32) found.resize(32);
  std::vector<Collectible> collectibles;
  for (const Found& f : found) collectibles.push_back(f.collectible);

  // The solver's result has no hashes or collectibles, so the lines are walked again under the
  // same tower limit.
  LineSearch search(turns, collectibles, options.maxTowers, deadline, options.stop);
  const std::optional<LineSet> lines = search.From(start);
  if (!lines) {
    notAnalysed(fmt::format("not analysed: the search gave up after {:g} s", options.maxSeconds));
    return report;
  }

  for (size_t i = 0; i < found.size(); ++i) {
    const Found& f = found[i];
    if (lines->allTake & (1u << i))
      warn(DesignWarning::Kind::AlwaysCollected, f.where,
           fmt::format("every winning line {} the {} at {}: it asks nothing of the player", f.taken, f.name,
                       CellText(f.cell)));
    else if (!(lines->anyTakes & (1u << i)))
      warn(DesignWarning::Kind::NeverCollected, f.where,
           fmt::format("no winning line {} the {} at {}: no player who wins can find it", f.taken, f.name,
                       CellText(f.cell)));
  }

  // Houses the first tower lights whatever it aims at: every first move the game takes powers them, and so every
  // winning line does before the player has chosen anything.
  if (whole.line.size() > 1) {
    // Each house starts as lit and is struck off by the first move that leaves it dark. With no
    // first move at all nothing would be struck off, hence the check for an empty list below.
    std::vector<bool> litFirst(model->houses.size(), true);
    const auto firstMoves = search.Moves(start);
    for (const auto& [cell, child] : firstMoves)
      for (size_t h = 0; h < litFirst.size(); ++h)
        if (!child.houses[h].powered) litFirst[h] = false;
    for (size_t h = 0; h < litFirst.size() && !firstMoves.empty(); ++h) {
      const HouseModel& house = model->houses[h];
      if (!litFirst[h] || house.warpSwitch || start.houses[h].powered) continue;
      const level::Tile& tile =
          level.rows[static_cast<size_t>(house.tile / level::kWidth)][static_cast<size_t>(house.tile % level::kWidth)];
      // Points at the tile unless a house is found among its contents.
      level::SourceLocation where = tile.where;
      for (const level::Content& c : tile.children)
        if (c.kind() == ContentKind::House) {
          where = c.where;
          break;
        }
      warn(DesignWarning::Kind::HouseLitFirst, where,
           fmt::format("every winning line powers the house at {} with its first tower, wherever that tower goes",
                       CellText(tile.cell)));
    }
  }

  // Each piece taken away in turn: one that leaves the winning lines as they are does nothing for the puzzle.
  for (const Piece& piece : PiecesOf(level)) {
    const LevelDescription without = Without(level, piece);
    std::optional<LevelModel> other = LevelModel::Build(without, kinds, &error);
    // A level that cannot be built without the piece says nothing about its worth, so the piece is
    // passed over.
    if (!other) continue;
    other->PlayBy(game);
    const TurnModel otherTurns(*other);
    // A fresh search for each piece, because stored boards are only valid for the model they were
    // played on. The collectibles are left out, as the comparison ignores them.
    LineSearch otherSearch(otherTurns, {}, options.maxTowers, deadline, options.stop);
    const std::optional<LineSet> otherLines = otherSearch.From(otherTurns.Start());
    if (!otherLines) {
      notAnalysed(fmt::format("not every piece analysed: the search gave up after {:g} s", options.maxSeconds));
      break;
    }
    // Equal counts alone would not do: removing a piece can trade one winning line for another,
    // which the hash sums show.
    if (*otherLines == *lines)
      warn(DesignWarning::Kind::Decorative, piece.where,
           fmt::format("{} {} at {} changes nothing: the level keeps the same {}", piece.hole ? "showing" : "removing",
                       piece.name, CellText(piece.cell), Lines(whole.winningLines, whole.linesCapped)));
  }

  // Puts the warnings in source order; those at the same place keep the order in which they were
  // found.
  std::stable_sort(report.warnings.begin(), report.warnings.end(), [](const DesignWarning& a, const DesignWarning& b) {
    return a.where.line != b.where.line ? a.where.line < b.where.line : a.where.column < b.where.column;
  });
  return report;
}

}  // namespace sf::solver
