// Audio voices over SDL_mixer: each voice owns one mixer channel, clips are converted once to the device's format.
#pragma once

#include <memory>

#include "platform/audio.h"

namespace sf {

// The SDL_mixer backend, or the null backend (with a warning) when no audio device opens. Call it before the video
// system starts: a failed open then costs next to nothing.
std::unique_ptr<AudioBackend> MakeSdlAudioBackend();

}  // namespace sf
