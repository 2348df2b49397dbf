#include "audio/sequencer.h"

#include <utility>

namespace sf {

namespace {

bool Echoed(const MusicInstrument& instrument) { return instrument.echoDelay > 0 && instrument.echoFeedback > 0; }

bool SameEcho(const MusicInstrument& a, const MusicInstrument& b) {
  return a.echoDelay == b.echoDelay && a.echoFeedback == b.echoFeedback;
}

// Adds a track's notes into `target`; false when `stop` was set.
bool RenderTrack(const MusicPiece& piece, const MusicTrack& track, std::vector<float>& target,
                 const std::atomic<bool>* stop) {
  const MusicInstrument& instrument = piece.instruments[track.instrument];
  const double stepSeconds = piece.StepSeconds();
  for (size_t n = 0; n < track.notes.size(); ++n) {
    if (stop && stop->load(std::memory_order_relaxed)) return false;
    const MusicNote& note = track.notes[n];
    const size_t offset = SampleCount(static_cast<double>(note.step) * stepSeconds);
    // A noise layer in an instrument is white, whatever the note, unless it has a pitch of its own.
    for (const SynthLayer& layer : instrument.layers)
      RenderVoice(layer, layer.wave == Waveform::Noise ? 0 : note.freq, note.steps * stepSeconds, note.velocity,
                  layer.seed + static_cast<uint32_t>(n), target, offset, piece.loop);
  }
  return true;
}

}  // namespace

std::vector<float> RenderMusic(const MusicPiece& piece, const std::atomic<bool>* stop) {
  // The piece is a whole buffer of floats, as its loudest moment sets the scale; an echo of an instrument's own is
  // rendered apart, but every track with the same echo shares it (an echo adds up as the tracks do), and the first
  // such echo is made in the piece's own buffer before anything else goes into it.
  std::vector<float> out(SampleCount(piece.Length()));
  std::vector<float> own;
  std::vector<bool> done(piece.tracks.size());
  bool outUsed = false;
  for (size_t t = 0; t < piece.tracks.size(); ++t) {
    const MusicTrack& track = piece.tracks[t];
    if (done[t] || track.instrument >= piece.instruments.size()) continue;
    const MusicInstrument& instrument = piece.instruments[track.instrument];
    if (!Echoed(instrument)) continue;
    std::vector<float>& target = outUsed ? own : out;
    if (outUsed) own.assign(out.size(), 0.0f);
    for (size_t u = t; u < piece.tracks.size(); ++u) {
      const MusicTrack& other = piece.tracks[u];
      if (done[u] || other.instrument >= piece.instruments.size() ||
          !SameEcho(piece.instruments[other.instrument], instrument) || !Echoed(piece.instruments[other.instrument]))
        continue;
      if (!RenderTrack(piece, other, target, stop)) return {};
      done[u] = true;
    }
    AddEcho(target, instrument.echoDelay, instrument.echoFeedback, piece.loop);
    if (outUsed)
      for (size_t i = 0; i < out.size(); ++i) out[i] += own[i];
    outUsed = true;
  }
  std::vector<float>().swap(own);
  for (size_t t = 0; t < piece.tracks.size(); ++t)
    if (!done[t] && piece.tracks[t].instrument < piece.instruments.size() &&
        !RenderTrack(piece, piece.tracks[t], out, stop))
      return {};
  AddEcho(out, piece.echoDelay, piece.echoFeedback, piece.loop);
  if (!piece.loop) FadeOutEnd(out, 0.05);
  NormalisePeak(out, piece.peak);
  return out;
}

}  // namespace sf
