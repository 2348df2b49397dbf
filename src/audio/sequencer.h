// The music sequencer: instruments made of synth layers play notes on a grid of steps at a tempo. A looping piece
// wraps every note tail and echo past its end back to its start, so the loop has no seam.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/synth.h"

namespace sf {

struct MusicInstrument {
  std::string name;
  std::vector<SynthLayer> layers;  // played together for every note
  double echoDelay = 0, echoFeedback = 0;  // an echo on this instrument alone
};

struct MusicNote {
  long step = 0;   // where it starts on the grid
  int steps = 1;   // how long it is held
  double freq = 0;
  double velocity = 1;
};

struct MusicTrack {
  std::string name;
  size_t instrument = 0;  // into MusicPiece::instruments
  std::vector<MusicNote> notes;
};

struct MusicPiece {
  double tempo = 96;     // beats per minute
  int meter = 4;         // beats per bar
  int stepsPerBeat = 4;  // grid steps per beat
  int bars = 8;
  bool loop = true;
  double volume = 1;  // the volume of the sound source that plays it
  double peak = 0.7;
  double echoDelay = 0, echoFeedback = 0;
  std::vector<MusicInstrument> instruments;
  std::vector<MusicTrack> tracks;

  long StepCount() const { return static_cast<long>(bars) * meter * stepsPerBeat; }
  double StepSeconds() const { return 60.0 / tempo / stepsPerBeat; }
  double Length() const { return static_cast<double>(StepCount()) * StepSeconds(); }
};

// The whole piece as 16-bit PCM, exactly Length() long, scaled so that its loudest sample is the piece's peak;
// nothing when `stop` is set before it is done (the game is closing). It is mixed a short stretch at a time, twice
// (once for the loudest sample, once for the samples), so no more than the result is ever held in memory.
std::vector<int16_t> RenderMusic(const MusicPiece& piece, const std::atomic<bool>* stop = nullptr);

}  // namespace sf
