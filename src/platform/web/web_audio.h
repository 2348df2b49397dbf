// Audio voices over WebAudio: each voice a gain node that plays one buffer source at a time, clips turned into audio
// buffers the first time they sound. Browsers let sound out only after the first touch, click or key; until then
// the voices keep time without a sound, and what still plays then starts where it has got to.
#pragma once

#include <memory>

#include "platform/audio.h"

namespace sf {

std::unique_ptr<AudioBackend> MakeWebAudioBackend();

}  // namespace sf
