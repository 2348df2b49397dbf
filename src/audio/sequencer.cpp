#include "audio/sequencer.h"

namespace sf {

std::vector<float> RenderMusic(const MusicPiece& piece, const std::atomic<bool>* stop) {
  std::vector<float> out(SampleCount(piece.Length()));
  const double stepSeconds = piece.StepSeconds();
  std::vector<float> own;
  for (const MusicTrack& track : piece.tracks) {
    if (track.instrument >= piece.instruments.size()) continue;
    const MusicInstrument& instrument = piece.instruments[track.instrument];
    // An instrument with its own echo is rendered apart, echoed, then mixed in.
    const bool echoed = instrument.echoDelay > 0 && instrument.echoFeedback > 0;
    if (echoed) own.assign(out.size(), 0.0f);
    std::vector<float>& target = echoed ? own : out;
    for (size_t n = 0; n < track.notes.size(); ++n) {
      if (stop && stop->load(std::memory_order_relaxed)) return {};
      const MusicNote& note = track.notes[n];
      const size_t offset = SampleCount(static_cast<double>(note.step) * stepSeconds);
      // A noise layer in an instrument is white, whatever the note, unless it has a pitch of its own.
      for (const SynthLayer& layer : instrument.layers)
        RenderVoice(layer, layer.wave == Waveform::Noise ? 0 : note.freq, note.steps * stepSeconds, note.velocity, layer.seed + static_cast<uint32_t>(n),
                    target, offset, piece.loop);
    }
    if (!echoed) continue;
    AddEcho(own, instrument.echoDelay, instrument.echoFeedback, piece.loop);
    for (size_t i = 0; i < out.size(); ++i) out[i] += own[i];
  }
  AddEcho(out, piece.echoDelay, piece.echoFeedback, piece.loop);
  if (!piece.loop) FadeOutEnd(out, 0.05);
  NormalisePeak(out, piece.peak);
  return out;
}

}  // namespace sf
