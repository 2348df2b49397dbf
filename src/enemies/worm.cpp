#include "enemies/worm.h"

#include <algorithm>
#include <cstdlib>
#include <fmt/format.h>

#include "board/level_host.h"
#include "board/tile.h"
#include "board/tileset.h"
#include "platform/animator.h"
#include "platform/debug.h"
#include "platform/node.h"
#include "platform/world.h"
#include "presentation/tags.h"

namespace sf {


namespace {
constexpr float kStepTime = 0.35f;   // sliding onto the next tile
constexpr float kPauseTime = 0.25f;  // the bite, or the segments catching up
// One step's slide and pause together, 0.35 + 0.25; a change to either time needs the same change
// here.
constexpr float kLockPerStep = 0.6f;
constexpr float kUndoLock = 0.1f;
constexpr float kBiteShake = 0.08f;
constexpr float kCell = 1.2f;

int Sign(int v) { return (v > 0) - (v < 0); }
}  // namespace

// Gives the record for a turn, filling skipped turns with 0. turnId must not be negative, as the
// cast would make it huge. The reference goes stale when a later call grows the same list.
int& Worm::Record(std::vector<int>& records, int turnId) {
  if (static_cast<size_t>(turnId) >= records.size()) records.resize(static_cast<size_t>(turnId) + 1, 0);
  return records[static_cast<size_t>(turnId)];
}

void Worm::Start() {
  if (!animator) animator = GetComponent<Animator>();
  LevelHost* host = LevelHost::instance.get();
  if (!host) {
    Debug::LogWarning("Missing GameManager");
    return;
  }
  // Segments subscribe too: their Turn returns at once, but each must take back its own moves in
  // UndoTurn. The order is passed as a function, so turnOrder is read when it is asked for.
  host->Subscribe(this, [this](int id) { Turn(id); }, [this](int id) { UndoTurn(id); }, [this] { return turnOrder; });
  subscribed_ = true;
  if (!isHead) return;
  head = this;
  for (const Ref<Worm>& s : segments)
    if (Worm* w = s.get()) {
      w->head = this;
      w->SetAnimState(ANIM_STATE_BODY_IDLE);
    }
  SetAnimState(ANIM_STATE_HEAD_IDLE);
}

void Worm::OnDestroy() {
  LevelHost* host = LevelHost::instance.get();
  if (!host) return;
  if (subscribed_) host->Unsubscribe(this);
  host->wormClaims.Clear();
}

// A bomb may reach a piece before the worm's first frame has tied it to its head.
Worm* Worm::Head() {
  if (isHead) return this;
  Worm* h = head.get();
  return h ? h : this;
}

Tileset* Worm::Board() {
  if (Tile* t = current.get())
    if (Tileset* b = t->tileset()) return b;
  Node* n = world().FindWithTag(tag::kTileset);
  return n ? n->GetComponent<Tileset>() : nullptr;
}

void Worm::SetAnimState(int state) {
  if (Animator* a = animator.get()) a->SetInteger("state", state);
}

void Worm::FindCurrentTile() {
  if (current) return;
  Tileset* board = Board();
  current = board ? board->GetTileAt(node()->position(), true) : nullptr;
  if (!current) {
    Debug::Log("Worm at null?");
    return;
  }
  visited.emplace_back(current);
  if (!isHead || segments.empty()) return;
  Worm* first = segments.front().get();
  if (!first) return;
  first->FindCurrentTile();
  const Tile* mine = current.get();
  const Tile* theirs = first->current.get();
  if (!theirs) return;
  Debug::Log(fmt::format("dx = {}, dy = {}", mine->x - theirs->x, mine->y - theirs->y));
  preferedMoveDir = FacingFrom(mine, theirs, preferedMoveDir);
}

// Beside its first segment the head first tries towards it (and so turns clockwise from there); above or below it,
// away from it. Differences beyond one are the wrap-around cases.
int Worm::FacingFrom(const Tile* mine, const Tile* theirs, int otherwise) {
  const int dx = mine->x - theirs->x;
  const int dy = mine->y - theirs->y;
  if (dx == 1 || dx < -1) return MOVE_LEFT;
  if (dx == -1 || dx > 1) return MOVE_RIGHT;
  if (dy == 1 || dy < -1) return MOVE_UP;
  if (dy == -1 || dy > 1) return MOVE_DOWN;
  return otherwise;
}

Tile* Worm::Current() {
  FindCurrentTile();
  return current.get();
}

namespace {
Tile* TileUnder(Worm* piece) {
  Node* parent = piece->node()->parent();
  return parent ? parent->GetComponent<Tile>() : nullptr;
}
bool Edible(Tile* t) { return t && !t->IsBlocked() && (t->HasEnergyField() || t->HasWaterField()); }
}  // namespace

Tile* Worm::FindHeadTarget(bool /*state*/) {
  Tile* from = current.get();
  Tileset* board = Board();
  if (!from || !board) return nullptr;
  LevelHost* host = LevelHost::instance.get();
  LevelHost::TileClaims* claims = host ? &host->wormClaims : nullptr;
  for (int i = 0; i < 4; ++i) {
    const int d = (preferedMoveDir + i) % 4;
    Tile* t = board->GetTileAt(from->x + MOVES[d][0], from->y + MOVES[d][1], true);
    if (!Edible(t)) continue;
    if (claims && std::find(claims->tiles.begin(), claims->tiles.end(), Ref<Tile>(t)) != claims->tiles.end()) continue;
    preferedMoveDir = d;
    if (claims) claims->tiles.emplace_back(t);
    return t;
  }
  return nullptr;
}

// The same search as the turn's first step; the claims of the turn gone by do not count, as the next turn clears them.
Tile* Worm::NextStep(int* direction) {
  Tile* from = current.get();
  int facing = preferedMoveDir;
  // Before its first turn the head has not looked for its tile yet: it stands on the tile it was laid on, and faces
  // as it will once it looks.
  if (!from) {
    from = TileUnder(this);
    if (!segments.empty())
      if (Worm* first = segments.front().get())
        if (const Tile* theirs = first->current ? first->current.get() : TileUnder(first); from && theirs)
          facing = FacingFrom(from, theirs, facing);
  }
  Tileset* board = Board();
  if (!from || !board) return nullptr;
  for (int i = 0; i < 4; ++i) {
    const int d = (facing + i) % 4;
    Tile* t = board->GetTileAt(from->x + MOVES[d][0], from->y + MOVES[d][1], true);
    if (!Edible(t)) continue;
    if (direction) *direction = d;
    return t;
  }
  return nullptr;
}

void Worm::LateUpdate() {
  Node* mark = nextCrawlMark.get();
  if (!mark || !isHead) return;
  // While the worm crawls the mark would point the wrong way.
  int d = MOVE_UP;
  Tile* next = disabledOnTurn == -1 && !moveSeq.IsPlaying() ? NextStep(&d) : nullptr;
  mark->SetActive(next != nullptr);
  if (!next) return;
  // The picture points up; each direction clockwise from it is a quarter turn the other way round the z axis.
  mark->SetPosition(next->node()->position());
  mark->SetRotation({0, 0, -90.0f * static_cast<float>(d)});
}

void Worm::MoveBegin() {
  moveSeq.Kill();
  moveSeq = world().tweens().Sequence();
  moveSeq.SetTarget(node()->id());
}

// MoveToTile appends this after the slide, so time 0 here is the head's arrival on the tile.
Tween Worm::Bite(Tile* target) {
  Tweens& tw = world().tweens();
  Sequence bite = tw.Sequence();
  bite.InsertCallback(0, [this, target = Ref<Tile>(target)] {
    Tile* t = target.get();
    if (!t) return;
    if (!sandExplosionPrefab.empty() && world().templates().Has(sandExplosionPrefab))
      world().Instantiate(sandExplosionPrefab, nullptr, t->node()->position());
    SetAnimState(ANIM_STATE_HEAD_ATTACK);
    t->DisableFields();
    if (LevelHost* host = LevelHost::instance.get()) host->ScreenShake(kBiteShake);
  });
  bite.AppendInterval(kPauseTime);
  bite.AppendCallback([this] { SetAnimState(ANIM_STATE_HEAD_IDLE); });
  return bite;
}

// Lasts as long as a bite, which keeps the segments in step with the head over several steps.
Tween Worm::CatchUp() {
  Sequence catchUp = world().tweens().Sequence();
  catchUp.InsertCallback(0, [this] { SetAnimState(ANIM_STATE_BODY_MOVING); });
  catchUp.AppendInterval(kPauseTime);
  catchUp.AppendCallback([this] { SetAnimState(ANIM_STATE_BODY_IDLE); });
  return catchUp;
}

void Worm::Turn(int turnId) {
  if (!isHead || disabledOnTurn != -1 || turnId < 0) return;
  // Normally found on turn 0; a worm that could not find its tile then tries again.
  FindCurrentTile();
  if (!current) return;
  LevelHost* host = LevelHost::instance.get();
  if (host && turnId != host->wormClaims.turn) {
    Debug::Log("Clearing targets");
    host->wormClaims.tiles.clear();
    host->wormClaims.turn = turnId;
  }

  MoveBegin();
  Record(turnMoves, turnId) = 0;
  Record(turnMoveDir, turnId) = preferedMoveDir;
  for (const Ref<Worm>& s : segments)
    if (Worm* w = s.get()) w->MoveBegin();

  for (int step = 0; step < moveCount; ++step) {
    Tile* target = FindHeadTarget(true);
    if (!target) break;
    Record(turnMoves, turnId) += 1;
    visited.emplace_back(target);
    Tile* vacated = current.get();
    MoveToTile(target, kStepTime, Bite(target));
    for (const Ref<Worm>& s : segments) {
      Worm* w = s.get();
      if (!w) continue;
      Tile* left = w->Current();
      w->visited.emplace_back(vacated);
      w->MoveToTile(vacated, kStepTime, w->CatchUp());
      vacated = left;
    }
  }

  const int steps = Record(turnMoves, turnId);
  for (const Ref<Worm>& s : segments)
    if (Worm* w = s.get()) Record(w->turnMoves, turnId) = steps;

  const float lock = kLockPerStep * static_cast<float>(steps);
  Debug::Log(fmt::format("Lock for {}", lock));
  if (LevelHost* host = LevelHost::instance.get()) host->setLockRestartFor(lock);
}

// The piece changes tile at once and the slide is only queued, so the next step can be planned
// from the new tile in the same call.
void Worm::MoveToTile(Tile* to, float duration, Tween extra) {
  Tile* from = current.get();
  current = to;
  if (from == to || !to) return;
  node()->SetParent(to->node());  // the tile's queries see the piece there from now on

  Tweens& tw = world().tweens();
  const Vec3 target = to->node()->position();
  // A difference above one means the board's edge is crossed. From x = 6 to x = 0 the offset is
  // +1.2: the piece slides out to the right, jumps to 1.2 left of the target and slides in. Each
  // half takes half the duration, so the step is no longer than a normal one.
  if (!from || (std::abs(from->x - to->x) <= 1 && std::abs(from->y - to->y) <= 1)) {
    moveSeq.Append(tw.Move(node(), target, duration).SetEase(Ease::InCubic));
  } else {
    // Across the board's edge: out over one side, in over the opposite one.
    const Vec3 off{kCell * static_cast<float>(Sign(from->x - to->x)), kCell * static_cast<float>(Sign(from->y - to->y)),
                   0};
    moveSeq.Append(tw.Move(node(), from->node()->position() + off, duration / 2).SetEase(Ease::InCubic));
    moveSeq.AppendCallback([piece = Ref<Node>(node()), at = target - off] {
      if (Node* n = piece.get()) n->SetPosition(at);
    });
    moveSeq.Append(tw.Move(node(), target, duration / 2).SetEase(Ease::InCubic));
  }
  moveSeq.Append(extra);
}

void Worm::UndoTurn(int turnId) {
  // An undo ends the turn whose claims these were.
  if (LevelHost* host = LevelHost::instance.get()) host->wormClaims.Clear();
  if (!current || turnId < 0) return;
  if (visited.size() < 2) {
    Debug::Log("Undo Tile not found?");
    return;
  }
  if (disabledOnTurn != -1) return;

  moveSeq.Kill();
  const int steps = static_cast<size_t>(turnId) < turnMoves.size() ? turnMoves[static_cast<size_t>(turnId)] : 0;
  if (static_cast<size_t>(turnId) < turnMoveDir.size()) preferedMoveDir = turnMoveDir[static_cast<size_t>(turnId)];
  for (int i = 0; i < steps && visited.size() >= 2; ++i) {
    Tile* left = visited.back().get();
    visited.pop_back();
    Tile* back = visited.back().get();
    if (isHead) {
      if (left) left->EnableFields();
      // The head ate every tile it arrived on; only its start tile was never eaten.
      if (back && visited.size() > 1) back->DisableFields();
      SetAnimState(ANIM_STATE_HEAD_IDLE);
    } else {
      SetAnimState(ANIM_STATE_BODY_IDLE);
    }
    current = back;
    if (back) {
      node()->SetParent(back->node());
      node()->SetPosition(back->node()->position());
    }
  }
  Record(turnMoves, turnId) = 0;
  if (LevelHost* host = LevelHost::instance.get()) host->setLockRestartFor(kUndoLock);
}

void Worm::OnBombed() {
  Debug::Log("Bombed! turn 0");
  Worm* h = Head();
  // Every bomb that hits the worm holds it away until that bomb is undone.
  if (++h->bombHolds == 1) h->Disable();
}

void Worm::OnUndoBombed() {
  Debug::Log("UndoBombed! turn 0");
  Worm* h = Head();
  // After two bombs the first undo lowers the count from 2 to 1 and returns; the second reaches 0
  // and brings the worm back.
  if (h->bombHolds > 0 && --h->bombHolds > 0) return;
  h->Enable();
}

// disabledOnTurn serves as a flag, -1 for active and 0 for disabled. The head passes the call on
// to its segments, and a piece already disabled returns early, so it gets no second explosion.
void Worm::Disable() {
  if (disabledOnTurn != -1) return;
  disabledOnTurn = 0;
  if (isHead)
    for (const Ref<Worm>& s : segments)
      if (Worm* w = s.get(); w && w != this) w->Disable();
  if (LevelHost* host = LevelHost::instance.get()) host->spawnExplosion(node(), false);
  node()->SetActive(false);
}

void Worm::Enable() {
  if (disabledOnTurn == -1) return;
  disabledOnTurn = -1;
  if (isHead)
    for (const Ref<Worm>& s : segments)
      if (Worm* w = s.get(); w && w != this) w->Enable();
  if (LevelHost* host = LevelHost::instance.get()) host->spawnExplosion(node(), true);
  node()->SetActive(true);
}

}  // namespace sf
