/*
 * Keeps a rock's flag, its animator's "on" and its tag in step, since both Start and ToggleState
 * go through SetBlocking. Show and Hide touch only the picture, so a hidden rock keeps its state.
 */
#include "board/toggle_rocks.h"

#include "audio/sounds.h"
#include "platform/animator.h"
#include "platform/node.h"
#include "platform/render.h"
#include "presentation/tags.h"

namespace sf {

void ToggleRocks::Start() {
  if (!renderer) renderer = GetComponent<SpriteRenderer>();
  SetBlocking(areBlocking);
}

void ToggleRocks::SetBlocking(bool shouldBlock) {
  areBlocking = shouldBlock;
  if (auto* a = GetComponent<Animator>()) a->SetBool("on", shouldBlock);
  // Tileset::ToggleRocks may have flipped the tag already; this then sets the same value again.
  node()->SetTag(shouldBlock ? tag::kBlocker : Node::kUntagged);
}

void ToggleRocks::ToggleState() {
  SetBlocking(!areBlocking);
  // A rock hidden under a tower toggles silently.
  if (SpriteRenderer* r = renderer.get(); r && r->enabled()) Sounds::PlaySpikes();
}

void ToggleRocks::Show() {
  if (!renderer) renderer = GetComponent<SpriteRenderer>();
  if (SpriteRenderer* r = renderer.get()) r->SetEnabled(true);
}

void ToggleRocks::Hide() {
  if (!renderer) renderer = GetComponent<SpriteRenderer>();
  if (SpriteRenderer* r = renderer.get()) r->SetEnabled(false);
}

}  // namespace sf
