/*
 * Builds two independent timelines for a node, one per scale axis, and sets the node's id as the
 * target of both.
 */
#include "placement/tweens.h"

#include "platform/node.h"
#include "platform/tween.h"
#include "platform/world.h"

namespace sf::anim {

void Tweens::Squeeze(Node* node, float strengthScale, float timeScale, float startScaleX, float startScaleY) {
  if (!node) return;
  TweenEngine& tw = node->world().tweens();
  const float d = 0.05f * timeScale;
  // With the defaults the peak is 1.2; x reaches it at 0.05 s and settles at 0.65 s, y at 0.1 s
  // and 0.7 s.
  const float bulge = 1 + 0.2f * strengthScale;
  Sequence x = tw.Sequence();
  x.Append(tw.ScaleX(node, startScaleX * bulge, d).SetEase(Ease::InOutQuad));
  x.Append(tw.ScaleX(node, startScaleX, 0.6f * timeScale).SetEase(Ease::OutElastic));
  x.SetTarget(node->id());
  Sequence y = tw.Sequence();
  y.AppendInterval(d);
  y.Append(tw.ScaleY(node, startScaleY * bulge, d).SetEase(Ease::InOutQuad));
  y.Append(tw.ScaleY(node, startScaleY, 0.6f * timeScale).SetEase(Ease::OutElastic));
  y.SetTarget(node->id());
}

}  // namespace sf::anim
