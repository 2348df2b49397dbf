/*
 * Raises the fill image's flash amount to 0.6 in 0.08 s and fades it over 0.72 s, 0.8 s in all.
 */
#include "placement/slider_fill_script.h"

#include "platform/node.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace sf {

void SliderFillScript::Start() { image_ = GetComponent<Image>(); }

void SliderFillScript::FlashSlider() {
  if (!image_) image_ = GetComponent<Image>();
  Image* img = image_.get();
  if (!img) return;
  TweenEngine& tw = world().tweens();
  // The tween steps hold a reference they test each time, since the image can go before the flash
  // ends.
  Ref<Image> ref = img;
  auto get = [ref] { return ref ? ref->flashMix : 0.0f; };
  auto set = [ref](float v) {
    if (ref) ref->flashMix = v;
  };
  Sequence s = tw.Sequence();
  s.Append(tw.To(get, set, 0.6f, 0.08f, img->id()).SetEase(Ease::OutSine));
  s.Append(tw.To(get, set, 0, 0.72f, img->id()).SetEase(Ease::InSine));
  s.SetTarget(img->id());
}

}  // namespace sf
