/*
 * Hooks the slider on the same node to the loader's progress callbacks, after which the loader
 * does the driving and no per-frame work is needed.
 */
#include "presentation/update_load_percent_slider.h"

#include "platform/debug.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/change_scene_async.h"

namespace sf {

ChangeSceneAsync* FindLoader(World& world) {
  ChangeSceneAsync* loader = world.FindObjectOfType<ChangeSceneAsync>();
  if (!loader) Debug::Log("Missing ChangeSceneAsync component!");
  return loader;
}

void UpdateLoadPercentSlider::Start() {
  Slider* slider = GetComponent<Slider>();
  if (!slider) {
    Debug::Log("Missing Slider component!");
    return;
  }
  ChangeSceneAsync* loader = FindLoader(world());
  if (!loader) return;
  // The callback stays in the loader's list, so it checks a Ref at each call in case the slider
  // has gone.
  Ref<Slider> ref = slider;
  loader->onProgress.push_back([ref](float progress) {
    if (Slider* s = ref.get()) s->SetValue(progress);
  });
}

}  // namespace sf
