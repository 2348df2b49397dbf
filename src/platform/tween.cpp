#include "platform/tween.h"

namespace sf {

struct TweenEngine::Impl {};

TweenEngine::TweenEngine(World& world) : world_(world), impl_(std::make_unique<Impl>()) {}
TweenEngine::~TweenEngine() = default;
void TweenEngine::Update(float, float) {}
int TweenEngine::KillAll(bool) { return 0; }

}  // namespace sf
