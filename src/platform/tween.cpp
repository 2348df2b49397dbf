#include "platform/tween.h"

namespace sf {

void TweenEngine::Update(float) {}
void TweenEngine::KillAll(bool) {}

}  // namespace sf
