// Reads the sound parameter files of assets/sounds/: a ".sfx" file describes one effect for the synthesiser, a ".song"
// file a piece for the sequencer (the format is described in assets/sounds/README.md). Every mistake is reported as
// "FILE:LINE:COL: what was wrong", and a file with mistakes makes no sound.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/sequencer.h"
#include "audio/synth.h"
#include "platform/content_error.h"

namespace sf {

struct ParsedEffect {
  EffectSound sound;
  std::vector<ContentError> errors;
};

struct ParsedMusic {
  MusicPiece piece;
  std::vector<ContentError> errors;
};

ParsedEffect ParseEffectFile(std::string_view text, const std::string& fileName);
ParsedMusic ParseMusicFile(std::string_view text, const std::string& fileName);

// A note name as a frequency: "C4", "F#5", "Bb3" (A4 is 440 Hz, octaves -1 to 9).
std::optional<double> NoteFrequency(std::string_view name);

}  // namespace sf
