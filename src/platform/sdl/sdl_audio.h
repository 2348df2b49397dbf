// Audio voices over SDL_mixer: each voice owns one mixer channel, clips are converted once to the device's format.
#pragma once

#include <memory>

#include "platform/audio.h"

namespace sf {

// The SDL_mixer backend, or the null backend (with a warning) when no audio device opens. It may be called on another
// thread than the window's, once SDL_Init has run, while the window opens.
std::unique_ptr<AudioBackend> MakeSdlAudioBackend();

}  // namespace sf
