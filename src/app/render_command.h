// `sparkfield render LEVEL|FILE|LINK OUT.png [--moves ACTIONS] [--size WxH] [--language ID]`: the level's picture
// after a line of moves, drawn headless by the game's own renderer (no window, no display), the moves played
// through the pointer as `run` plays them. Runs in the game program, which has the renderer.
#pragma once

#include "app/options.h"

namespace sf {

int RunRenderCommand(const Options& options);

}  // namespace sf
