// The game's shared squash-and-stretch animation, used when a tower lands, flies back, and when the gate's lid shuts.
// It lives in its own namespace because the engine already names its tween facility `Tweens`.
#pragma once

namespace sf {
class Node;

namespace anim {

struct Tweens {
  // Bulges the x scale, then 0.05 x timeScale s later the y scale, to start x (1 + 0.2 x strengthScale) and lets each
  // spring back with an elastic ease; the two axes run as separate timelines.
  static void Squeeze(Node* node, float strengthScale = 1, float timeScale = 1, float startScaleX = 1,
                      float startScaleY = 1);
};

}  // namespace anim
}  // namespace sf
