/*
 * Fades the sprites a blast would clear by rewriting their alpha each frame, and puts the saved
 * colours back afterwards. Show collects the renderers under the hit tiles with their present
 * colours and hands them to a component on a holder node, which later calls find by name. Update
 * scales the saved alpha, and Hide restores the colours before it destroys the holder.
 */
#include "board/bomb_preview.h"

#include <cmath>

#include "board/bomb_target.h"
#include "board/tile.h"
#include "platform/node.h"
#include "platform/render.h"
#include "platform/world.h"
#include "presentation/tags.h"

namespace sf {

namespace {
// A slow breath between nearly gone and nearly whole; held half seen with reduced motion.
constexpr float kLow = 0.2f, kHigh = 0.75f, kRate = 5.0f, kStill = 0.4f;
}  // namespace

std::vector<Node*> BombPreview::ClearedOn(Tile& tile) {
  std::vector<Node*> pieces;
  if (!tile.node()->activeInHierarchy()) return pieces;
  for (Node* c : tile.node()->children()) {
    if (c->destroyed() || !c->activeSelf()) continue;
    if (c->CompareTag(tag::kBlocker) || c->CompareTag(tag::kCreep)) pieces.push_back(c);
    else if (c->CompareTag(tag::kWorm) && c->GetComponent<BombTarget>()) pieces.push_back(c);
  }
  return pieces;
}

Node* BombPreview::Holder(World& world) { return world.Find(kName); }

void BombPreview::Show(World& world, const std::vector<Tile*>& hit) {
  // An earlier preview must be restored before colours are read below, or its faded alphas would
  // be saved as the real ones.
  Hide(world);
  std::vector<Faded> faded;
  for (Tile* t : hit) {
    if (!t) continue;
    for (Node* piece : ClearedOn(*t))
      for (SpriteRenderer* r : piece->GetComponentsInChildren<SpriteRenderer>())
        faded.push_back({r, piece, r->color});
  }
  if (faded.empty()) return;
  Node* holder = world.CreateNode(kName);
  BombPreview* preview = holder->AddComponent<BombPreview>();
  preview->faded_ = std::move(faded);
  preview->Update();
}

void BombPreview::Hide(World& world) {
  while (Node* n = world.Find(kName)) {
    if (auto* preview = n->GetComponent<BombPreview>()) preview->Restore();
    // The new name keeps the search above from finding the same node again and looping on it.
    n->SetName("BombPreview(gone)");
    world.Destroy(n);
  }
}

// Show adds the renderers of one piece in a row, so comparing with the last entry is enough to
// list it once.
std::vector<Node*> BombPreview::Marked() const {
  std::vector<Node*> pieces;
  for (const Faded& f : faded_)
    if (Node* p = f.piece.get(); p && (pieces.empty() || pieces.back() != p)) pieces.push_back(p);
  return pieces;
}

void BombPreview::Update() {
  time_ += world().deltaTime();
  const float share = world().reducedMotion
                          ? kStill
                          : kLow + (kHigh - kLow) * (0.5f + 0.5f * std::cos(time_ * kRate));
  // The share multiplies the saved alpha, not the current one, so frames don't compound: 0.8 saved
  // at share 0.75 gives 0.6.
  for (const Faded& f : faded_)
    if (SpriteRenderer* r = f.renderer.get()) r->color.a = f.color.a * share;
}

void BombPreview::Restore() {
  for (const Faded& f : faded_)
    if (SpriteRenderer* r = f.renderer.get()) r->color = f.color;
  faded_.clear();
}

}  // namespace sf
