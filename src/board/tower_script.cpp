#include "board/tower_script.h"

#include <algorithm>
#include <fmt/format.h>

#include "audio/sounds.h"
#include "board/tile.h"
#include "board/tileset.h"
#include "board/toggle_rocks.h"
#include "platform/animator.h"
#include "platform/debug.h"
#include "platform/node.h"
#include "platform/render.h"
#include "platform/world.h"

namespace sf {

namespace {
constexpr float kShiftDelay = 0.9f;     // the shift starts once the tower has landed and powered up
constexpr float kShiftExtra = 1.5f;     // ... and the turn waits for it to finish
constexpr float kBombDelay = 0.5f;
constexpr float kBombSpent = 1.5f;
constexpr float kBombMinimum = 1.0f;
constexpr const char* kShiftInvoke = "shift";
}  // namespace

void TowerScript::Start() { TakeAnimator(); }

void TowerScript::TakeAnimator() {
  if (!animator) animator = GetComponent<Animator>();
}

Tile* TowerScript::getTile() const { return tile.get(); }

float TowerScript::AttachToTile(Tile* onTile) {
  if (isAttachedToTile) {
    Debug::Log("Already attached to tile");
    return 0;
  }
  if (!onTile) return 0;
  isAttachedToTile = true;
  tile = onTile;
  tileset = onTile->tileset();

  float t = PowerUp();
  if (playerTower) Sounds::PlayTowerBuild();
  TakeAnimator();
  if (Animator* a = animator.get()) a->SetBool("off", false);
  if (auto* rocks = onTile->node()->GetComponentInChildren<ToggleRocks>()) rocks->Hide();

  if (shiftX != 0 || shiftY != 0) {
    Sounds::PlayShift();
    Ref<Tile> where(onTile);
    Invoke(kShiftInvoke, [this, where] {
      Tile* from = where.get();
      if (!from) return;
      // The direction is read when the shift starts: water on the tile then turns it round.
      const int dir = from->HasWaterField() ? -1 : 1;
      shiftedX_ = dir * shiftX;
      shiftedY_ = dir * shiftY;
      from->Shift(shiftedX_, shiftedY_);
    }, kShiftDelay);
    t += kShiftExtra;
  }

  if (!bombOffsets.empty()) {
    Tweens& tw = world().tweens();
    Ref<TowerScript> self(this);
    bombFired_ = false;
    bombSequence_ = tw.Sequence();
    bombSequence_.InsertCallback(kBombDelay, [self] {
      TowerScript* me = self.get();
      Tile* at = me ? me->tile.get() : nullptr;
      Tileset* board = me ? me->tileset.get() : nullptr;
      if (!at || !board) return;
      me->bombFired_ = true;
      for (const PowerOffset& o : me->bombOffsets)
        if (Tile* hit = board->GetTileAt(at->x + o.x, at->y - o.y, true); hit && hit->node()->activeInHierarchy())
          hit->DisableObstacles();
    });
    bombSequence_.InsertCallback(kBombSpent, [self] {
      if (TowerScript* me = self.get()) me->node()->SetActive(false);
    });
    bombSequence_.SetTarget(node()->id());
    return std::max(t, kBombMinimum);
  }
  return t;
}

Tile* TowerScript::DetachFromTile() {
  if (!isAttachedToTile) {
    Sounds::PlayDeny();
    return tile.get();
  }
  isAttachedToTile = false;
  Sounds::PlayDestroy();
  Tile* old = tile.get();
  tile.reset();
  TakeAnimator();
  if (Animator* a = animator.get()) a->SetBool("off", true);

  if (!bombOffsets.empty()) {
    // A bomb taken back before it went off has nothing to restore, and must not go off afterwards.
    bombSequence_.Kill();
    node()->SetActive(true);
    if (Animator* a = animator.get()) a->SetBool("off", true);
    Tileset* board = tileset.get();
    if (bombFired_ && old && board)
      for (const PowerOffset& o : bombOffsets)
        if (Tile* hit = board->GetTileAt(old->x + o.x, old->y - o.y, true); hit && hit->node()->activeInHierarchy())
          hit->EnableObstacles();
    bombFired_ = false;
  }

  // The slide this tower made is taken back as it was made. Reading the tile's field again would turn it the wrong
  // way when an undo a moment before has changed the tile's kind and its new field object is not there yet (two
  // quick taps, or a hold of the restart control).
  CancelInvoke(kShiftInvoke);
  if ((shiftedX_ != 0 || shiftedY_ != 0) && old) old->UndoShift(-shiftedX_, -shiftedY_);
  shiftedX_ = shiftedY_ = 0;

  if (old)
    if (auto* rocks = old->node()->GetComponentInChildren<ToggleRocks>()) rocks->Show();
  return old;
}

float TowerScript::PowerUp() {
  Tile* on = tile.get();
  Tileset* board = tileset.get();
  if (!on || !board) {
    on = node()->parent() ? node()->parent()->GetComponentInParent<Tile>() : nullptr;
    board = on ? on->tileset() : nullptr;
  }
  if (!on || !board) return 0;
  const int kind = on->powerLvl < 0 ? -1 : 1;
  return board->ChangeTilesPower(this, on, kind, powerOffsets);
}

void TowerScript::InitAsNotPlayers() {
  playerTower = false;
  TakeAnimator();
  if (id > 2) return;
  Tileset* board = nullptr;
  if (Tile* parentTile = node()->GetComponentInParent<Tile>()) board = parentTile->tileset();
  if (!board) board = world().FindObjectOfType<Tileset>();
  Tile* on = board ? board->GetTileAt(node()->position(), true) : nullptr;
  if (!on) {
    const Vec3 p = node()->position();
    Debug::Log(fmt::format("No tile for tower at ({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z));
    return;
  }
  on->Build(node());
}

void TowerScript::Flash(Color color, float up, float down) {
  SpriteRenderer* body = sprite.get();
  if (!body) return;
  body->flashColor = color;
  Ref<TowerScript> self(this);
  auto get = [self] {
    const TowerScript* t = self.get();
    return t ? t->mix : 0.0f;
  };
  auto set = [self](float v) {
    TowerScript* t = self.get();
    if (!t) return;
    t->mix = v;
    if (SpriteRenderer* s = t->sprite.get()) s->flashMix = v;
  };
  Tweens& tw = world().tweens();
  Sequence s = tw.Sequence();
  s.Append(tw.To(get, set, 1, up, Object::id()).SetEase(Ease::OutSine));
  s.Append(tw.To(get, set, 0, down, Object::id()).SetEase(Ease::InSine));
  s.SetTarget(Object::id());
}

void TowerScript::FlashRed() { Flash(Color(1, 0, 0, 0), 0.03f, 0.27f); }

}  // namespace sf
