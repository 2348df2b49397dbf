// The game's sounds: reading every definition at start-up (the samples are made later, on first play), and making the
// level music and an effect.
#include <benchmark/benchmark.h>

#include "audio/sound_bank.h"
#include "audio/sound_file.h"
#include "platform/storage.h"

namespace {

void BM_LoadShippedSounds(benchmark::State& state) {
  for (auto _ : state) {
    sf::SoundBank bank = sf::SoundBank::Load(sf::SoundBank::DefaultDirectory());
    benchmark::DoNotOptimize(bank);
  }
}
BENCHMARK(BM_LoadShippedSounds)->Unit(benchmark::kMillisecond);

void BM_RenderLevelMusic(benchmark::State& state) {
  const auto text = sf::Storage::ReadFile(sf::SoundBank::DefaultDirectory() / "music.song").value_or("");
  const sf::ParsedMusic parsed = sf::ParseMusicFile(text, "music.song");
  for (auto _ : state) benchmark::DoNotOptimize(sf::RenderMusic(parsed.piece));
}
BENCHMARK(BM_RenderLevelMusic)->Unit(benchmark::kMillisecond);

void BM_RenderEffect(benchmark::State& state) {
  const auto text = sf::Storage::ReadFile(sf::SoundBank::DefaultDirectory() / "win_lvl.sfx").value_or("");
  const sf::ParsedEffect parsed = sf::ParseEffectFile(text, "win_lvl.sfx");
  for (auto _ : state) benchmark::DoNotOptimize(sf::RenderEffect(parsed.sound));
}
BENCHMARK(BM_RenderEffect)->Unit(benchmark::kMillisecond);

}  // namespace
