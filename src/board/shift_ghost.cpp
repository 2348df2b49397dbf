#include "board/shift_ghost.h"

#include <algorithm>

#include "board/build_marker.h"
#include "board/draw_orders.h"
#include "board/tile.h"
#include "board/tileset.h"
#include "platform/node.h"
#include "platform/render.h"
#include "platform/world.h"

namespace sf {

namespace {

constexpr Color kGhost{0.78f, 0.9f, 1, 0.5f};       // pale blue, half seen through
constexpr Color kPoweredGhost{1, 0.88f, 0.45f, 0.6f};  // the copies of tiles the power reaches glow amber

bool Under(const Node* n, const Node* root) {
  for (; n; n = n->parent())
    if (n == root) return true;
  return false;
}

// Copies the pictures of `source` (and its children) onto `holder`, moved by `delta`, tinted.
void CopyPictures(World& w, Node* holder, Node* source, Vec3 delta, Color tint, const Node* skip) {
  for (SpriteRenderer* r : source->GetComponentsInChildren<SpriteRenderer>()) {
    if (r->sprite.empty() || !r->enabled() || (skip && Under(r->node(), skip))) continue;
    Node* copy = w.CreateNode("GhostPicture", holder);
    copy->SetPosition(r->node()->position() + delta);
    copy->SetLocalScale(r->node()->lossyScale());
    auto* g = copy->AddComponent<SpriteRenderer>();
    g->sprite = r->sprite;
    g->flipX = r->flipX;
    g->flipY = r->flipY;
    // Over the board's own pictures of the same layer, in their own order among themselves.
    g->layer = DrawLayer::Effects;
    g->order = r->order;
    g->color = {r->color.r * tint.r, r->color.g * tint.g, r->color.b * tint.b, r->color.a * tint.a};
  }
}

}  // namespace

Node* ShiftGhost::Holder(World& world) { return world.Find(kName); }

void ShiftGhost::Show(Tileset& board, Tile& from, int shiftX, int shiftY, Node* tower,
                      const std::vector<Tile*>& powered) {
  Hide(board);
  World& w = board.world();
  Node* holder = w.CreateNode(kName);
  const int cells = shiftX != 0 ? Tileset::MAP_WIDTH : Tileset::MAP_HEIGHT;
  for (int i = 0; i < cells; ++i) {
    const int x = shiftX != 0 ? i : from.x, y = shiftX != 0 ? from.y : i;
    Tile* t = board.GetTileAt(x, y, false);
    if (!t || !t->node()->activeInHierarchy()) continue;
    const int dx = ((x + shiftX) % Tileset::MAP_WIDTH + Tileset::MAP_WIDTH) % Tileset::MAP_WIDTH;
    const int dy = ((y + shiftY) % Tileset::MAP_HEIGHT + Tileset::MAP_HEIGHT) % Tileset::MAP_HEIGHT;
    const Vec3 delta = Tileset::CellCentre(dx, dy) - Tileset::CellCentre(x, y);
    const bool lit = std::find(powered.begin(), powered.end(), t) != powered.end();
    const Node* marker = t->buildMarker ? t->buildMarker->node() : nullptr;
    CopyPictures(w, holder, t->node(), delta, lit ? kPoweredGhost : kGhost, marker);
    if (t == &from && tower) {
      // The carried tower stands on its tile and slides with it.
      const Vec3 standing = t->node()->position() - tower->position();
      CopyPictures(w, holder, tower, standing + delta, kGhost, nullptr);
    }
  }
}

void ShiftGhost::Hide(Tileset& board) {
  World& w = board.world();
  while (Node* n = w.Find(kName)) {
    n->SetName("ShiftGhost(gone)");
    w.Destroy(n);
  }
}

}  // namespace sf
