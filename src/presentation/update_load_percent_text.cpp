#include "presentation/update_load_percent_text.h"

#include <fmt/format.h>

#include "platform/debug.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/change_scene_async.h"
#include "presentation/update_load_percent_slider.h"

namespace sf {

std::string UpdateLoadPercentText::TextFor(float progress) {
  // Cut towards zero, but a half that comes out of float sums as 0.49999997 is still 50%.
  return fmt::format("LOADED {0}%", static_cast<int>(progress * 100 + 1e-3f));
}

void UpdateLoadPercentText::Start() {
  Text* label = GetComponent<Text>();
  if (!label) {
    Debug::Log("Missing Text component!");
    return;
  }
  ChangeSceneAsync* loader = FindLoader(world());
  if (!loader) return;
  Ref<Text> ref = label;
  loader->onProgress.push_back([ref](float progress) {
    const std::string text = TextFor(progress);
    Debug::Log(text);
    if (Text* t = ref.get()) t->SetText(text);
  });
}

}  // namespace sf
