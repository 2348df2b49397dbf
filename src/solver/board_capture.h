// BoardCapture: reads a level in play into the turn model's board state, object by object: the tiles and what stands
// on them, the houses, mines, worms, the toggle rocks' phase, the queue and the turn. The hint plays on from what it
// reads, and the tests compare it with the model's own state after the same line.
#pragma once

#include <optional>
#include <string>

#include "solver/board_state.h"
#include "solver/level_model.h"

namespace sf {

class GameManager;

namespace solver {

// The board the live manager plays, read while it has settled (no cascade, shift or crawl under way). nullopt and
// `error` when the scene does not hold the level the model describes.
std::optional<BoardState> CaptureBoard(const LevelModel& level, const GameManager& gm, std::string* error);

}  // namespace solver
}  // namespace sf
