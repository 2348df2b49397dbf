// Audio voices over SDL_mixer, on SDL's dummy audio driver (set by CTest), and the fall-back to silence.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>

#include "platform/sdl/sdl_audio.h"

namespace sf {
namespace {

std::shared_ptr<const AudioClip> Tone(float seconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "tone";
  clip->sampleRate = 22050;
  clip->samples.resize(static_cast<size_t>(seconds * clip->sampleRate));
  for (size_t i = 0; i < clip->samples.size(); ++i) clip->samples[i] = 0.2f * std::sin(i * 0.1f);
  return clip;
}

TEST(SdlAudio, VoicesPlayStopLoopSeekAndFinish) {
  auto backend = MakeSdlAudioBackend();
  if (std::string(backend->name()) != "SDL_mixer") GTEST_SKIP() << "no audio device, not even the dummy one";
  auto a = backend->CreateVoice();
  auto b = backend->CreateVoice();
  a->SetClip(Tone(0.5f));
  EXPECT_FALSE(a->isPlaying());
  a->Play();
  EXPECT_TRUE(a->isPlaying());
  EXPECT_EQ(a->playCount(), 1);
  backend->Tick(0.1f);
  EXPECT_NEAR(a->time(), 0.1f, 1e-4);
  a->SetVolume(2);
  EXPECT_FLOAT_EQ(a->volume(), 1);
  a->SetMute(true);
  EXPECT_TRUE(a->mute());
  a->SetTime(0.3f);  // seeking keeps playing from there
  EXPECT_TRUE(a->isPlaying());
  EXPECT_NEAR(a->time(), 0.3f, 1e-4);
  a->Stop();
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(a->time(), 0);

  // Paused voices keep their place.
  b->SetClip(Tone(0.5f));
  b->SetLoop(true);
  b->Play();
  backend->SetPaused(true);
  backend->Tick(0.2f);
  EXPECT_EQ(b->time(), 0);
  EXPECT_TRUE(b->isPlaying());
  backend->SetPaused(false);
  // A looping voice wraps its play position and goes on.
  for (int i = 0; i < 12; ++i) backend->Tick(0.05f);
  EXPECT_TRUE(b->isPlaying());
  EXPECT_NEAR(b->time(), 0.1f, 1e-3);

  // A short clip that is not looping ends once the mixer is done with it.
  a->SetClip(Tone(0.05f));
  a->Play();
  for (int i = 0; i < 100 && a->isPlaying(); ++i) {
    SDL_Delay(10);
    backend->Tick(0.01f);
  }
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(a->playCount(), 2);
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
