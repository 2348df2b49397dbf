// A piece of music being made into 16-bit samples a short stretch at a time: mixed twice, once for its loudest
// sample (which sets the scale) and once for the samples, so no more than the result is ever held. Where the game
// has no threads (the browser) a piece is made a few stretches between two frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/sequencer.h"

namespace sf {

class MusicRender {
 public:
  // The piece must outlive the render.
  explicit MusicRender(const MusicPiece& piece);
  ~MusicRender();
  MusicRender(const MusicRender&) = delete;
  MusicRender& operator=(const MusicRender&) = delete;

  // Mixes up to `stretches` more stretches of 4096 samples; true once every sample is made.
  bool Advance(size_t stretches);
  bool done() const;
  // The samples, exactly the piece's Length() long, once done (then the render is empty).
  std::vector<int16_t> TakeSamples();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace sf
