/*
 * Scales each opacity from the value recorded in Start, not from the last frame's, so the fade
 * does not compound: 0.5 under a leader at 0.4 gives 0.2.
 */
#include "presentation/fade_with_image.h"

#include "platform/render.h"
#include "platform/ui.h"

namespace sf {

void FadeWithImage::Start() {
  if (SpriteRenderer* r = GetComponent<SpriteRenderer>()) spriteAlpha_ = r->color.a;
  if (Text* t = GetComponent<Text>()) textAlpha_ = t->color.a;
  if (Image* i = GetComponent<Image>()) imageAlpha_ = i->color.a;
}

void FadeWithImage::LateUpdate() {
  const Image* lead = leader.get();
  if (!lead) return;
  const float a = lead->color.a;
  if (SpriteRenderer* r = GetComponent<SpriteRenderer>()) r->color.a = spriteAlpha_ * a;
  if (Text* t = GetComponent<Text>()) t->color.a = textAlpha_ * a;
  // A leader on this node is skipped, or its own 0.5 would become 0.25, then 0.125.
  if (Image* i = GetComponent<Image>(); i && i != lead) i->color.a = imageAlpha_ * a;
}

}  // namespace sf
