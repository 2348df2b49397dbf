/*
 * Gives each animator a random "offset" once; those with no clip yet stay in waiting_ and are
 * retried each frame until the list is empty, when the component disables itself.
 */
#include "presentation/random_start_time.h"

#include "platform/animator.h"
#include "platform/world.h"

namespace sf {

void RandomStartTime::Start() {
  waiting_ = animators;
  Offset();
}

void RandomStartTime::Update() {
  if (waiting_.empty()) {
    SetEnabled(false);
    return;
  }
  Offset();
}

void RandomStartTime::Offset() {
  std::vector<Ref<Animator>> still;
  for (const Ref<Animator>& ref : waiting_) {
    Animator* a = ref.get();
    // Animators that are gone are dropped, not retried, so the list can empty.
    if (!a) continue;
    if (a->playingClip().empty()) {
      still.push_back(ref);
      continue;
    }
    a->SetFloat("offset", world().random().Range(0.0f, a->ClipLength(a->playingClip())));
  }
  waiting_ = std::move(still);
}

}  // namespace sf
