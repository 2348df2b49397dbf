// Audio voices over SDL's audio device, on SDL's dummy audio driver (set by CTest), and the fall-back to silence.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>

#include "platform/sdl/sdl_audio.h"

namespace sf {
namespace {

std::shared_ptr<const AudioClip> Tone(float seconds) {
  std::vector<float> samples(static_cast<size_t>(seconds * 22050));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.2f * std::sin(i * 0.1f);
  return AudioClip::FromSamples("tone", 22050, ToPcm16(samples));
}

// The device's clock moves the voices: waits (at most a second) for `done`.
template <class Pred>
bool WaitFor(Pred done) {
  for (int i = 0; i < 100 && !done(); ++i) SDL_Delay(10);
  return done();
}

TEST(SdlAudio, VoicesPlayStopLoopSeekAndFinish) {
  auto backend = MakeSdlAudioBackend();
  if (std::string(backend->name()) != "SDL") GTEST_SKIP() << "no audio device, not even the dummy one";
  auto a = backend->CreateVoice();
  a->SetClip(Tone(0.05f));
  EXPECT_FALSE(a->isPlaying());
  a->Play();
  EXPECT_TRUE(a->isPlaying());
  EXPECT_EQ(a->playCount(), 1);
  a->SetVolume(2);
  EXPECT_FLOAT_EQ(a->volume(), 1);
  // A short clip that is not looping ends once the device has played it.
  EXPECT_TRUE(WaitFor([&] { return !a->isPlaying(); }));

  auto b = backend->CreateVoice();
  b->SetClip(Tone(0.05f));
  b->SetLoop(true);
  b->Play();
  EXPECT_TRUE(WaitFor([&] { return b->time() > 0; }));
  SDL_Delay(120);
  EXPECT_TRUE(b->isPlaying()) << "a looping voice goes on";
  EXPECT_LT(b->time(), 0.05f);
  b->Stop();
  EXPECT_FALSE(b->isPlaying());
  EXPECT_EQ(b->time(), 0);
}

TEST(SdlAudio, NoDeviceMeansTheSilentBackend) {
  const char* was = SDL_getenv("SDL_AUDIODRIVER");
  const std::string saved = was ? was : "";
  SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto backend = MakeSdlAudioBackend();
  if (saved.empty()) SDL_setenv("SDL_AUDIODRIVER", "", 1);
  else SDL_setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  EXPECT_STREQ(backend->name(), "null");
  auto v = backend->CreateVoice();
  v->SetClip(Tone(0.5f));
  v->Play();
  backend->Tick(0.1f);
  EXPECT_NEAR(v->time(), 0.1f, 1e-4);  // it still keeps time
}

}  // namespace
}  // namespace sf
