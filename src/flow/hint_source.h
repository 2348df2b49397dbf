// HintSource: what the game asks of whatever can tell the player's next move (the app puts the solver behind it).
// The game asks on the main thread and polls once a frame; the answer is worked out elsewhere, so a hint never holds
// a frame up.
#pragma once

#include <optional>

namespace sf {

class GameManager;

class HintSource {
 public:
  struct Answer {
    enum class Kind {
      Tile,      // the tower at the gate should go on the tile now in cell (x, y)
      NoWin,     // no line from this board wins any more
      NotFound,  // nothing was found in the time allowed, or this level cannot be searched
    };
    Kind kind = Kind::NotFound;
    int x = 0, y = 0;
  };

  virtual ~HintSource() = default;
  // Starts on the board the manager plays now (settled: no turn, cascade or crawl under way); returns at once. False
  // when no hint can be worked out for this level.
  virtual bool Begin(const GameManager& gm) = 0;
  // The answer once it is ready, nothing while it is being worked out.
  virtual std::optional<Answer> Poll() = 0;
  // Drops the question being worked on.
  virtual void Cancel() = 0;
};

}  // namespace sf
