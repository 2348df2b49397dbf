// Audio voices over SDL's audio device: each voice is one voice of our own mixer, which the device's thread runs.
#pragma once

#include <memory>

#include "platform/audio.h"

namespace sf {

// The SDL audio backend, or the null backend (with a warning) when no audio device opens. It may be called on another
// thread than the window's, once SDL_Init has run, while the window opens.
std::unique_ptr<AudioBackend> MakeSdlAudioBackend();

}  // namespace sf
