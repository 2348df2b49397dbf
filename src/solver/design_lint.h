// DesignLint: what a level's design asks of the player, read off its winning lines: pieces that change nothing,
// collectibles that every line takes or none can, levels won in one move or by luck, houses lit by the first tower
// whatever it aims at. `sparkfield check --design` prints it; the editor runs it on a thread of its own.
#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "content/game_settings.h"
#include "content/level_description.h"
#include "content/tower_kinds.h"

namespace sf::solver {

struct DesignWarning {
  enum class Kind {
    Decorative,        // removing the piece leaves the winning lines as they are
    AlwaysCollected,   // every winning line takes the collectible
    NeverCollected,    // no winning line takes the collectible
    OneMove,           // won with one tower, past the drag tutorials
    Lucky,             // more than a tenth of random lines win
    HouseLitFirst,     // every winning line powers the house with its first tower
    Unwinnable,        // no line wins
    NotAnalysed,       // the search gave up: nothing above could be told
  };
  Kind kind = Kind::Decorative;
  level::SourceLocation where;  // the piece's place in the file (the `level` line for the whole level)
  std::string message;          // "design: ..." in words
  bool silenced = false;        // a `# design: REASON` comment on that line
  std::string reason;           // ... and its reason
};

struct DesignLintOptions {
  double maxSeconds = 20;                  // the whole analysis, every search together
  int maxTowers = 8;                       // towers in a line, at most (a looping queue never ends)
  const std::atomic<bool>* stop = nullptr; // set from another thread: give up now
};

struct DesignReport {
  std::vector<DesignWarning> warnings;  // in file order
  bool stopped = false;                 // the stop flag was set: the report is incomplete
  uint64_t winningLines = 0;            // of the level as it is
  bool linesCapped = false;
  int shortest = 0;                     // towers of its shortest win (0: none)
  double randomShare = 0;
  // The warnings no comment silences.
  size_t Open() const;
};

// Past these level numbers a level is no longer one of the drag tutorials, which may be won in one move and by luck.
inline constexpr int kLastDragTutorial = 2;
// More random lines than this winning means the level is won by luck.
inline constexpr double kMostRandomShare = 0.10;

class DesignLint {
 public:
  // `source` is the level's text (for the silencing comments; empty: none). Safe to call from any thread; every
  // argument is only read.
  static DesignReport Run(const LevelDescription& level, std::string_view source, const TowerKinds& kinds,
                          const GameSettings& game, const DesignLintOptions& options = {});
  // The reason of a `# design: REASON` comment on a line of `source` (1-based), or empty when there is none.
  static std::string SilencingReason(std::string_view source, int line);
  // "FILE:LINE:COL: message", as `check` writes errors.
  static std::string Format(const std::string& file, const DesignWarning& w);
};

}  // namespace sf::solver
