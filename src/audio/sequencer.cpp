/*
 * Drives a MusicRender to its end in one blocking call.
 */
#include "audio/sequencer.h"

#include "audio/music_render.h"

namespace sf {

std::vector<int16_t> RenderMusic(const MusicPiece& piece, const std::atomic<bool>* stop) {
  MusicRender render(piece);
  // One stretch a pass, so a stop is noticed within 4096 samples of mixing.
  while (!render.Advance(1))
    if (stop && stop->load(std::memory_order_relaxed)) return {};
  return render.TakeSamples();
}

}  // namespace sf
