/*
 * Carries one tower at a time from the gate to a tile. PickTower creates the tower and locks the
 * gate button, Update moves it and its preview, and PlaceOrReturnTower either starts the landing
 * or hands over to ReturnTower. The carried tower's position comes from one of three sources: its
 * own flight tween, the steer point or the pointer. Landing and return both finish in tween
 * callbacks, so the manager hears of them only when the tower arrives, except on a warp tile,
 * where it is told at once. The callbacks hold Refs and test them, because a level change can
 * destroy what they point to.
 */
#include "placement/tower_spawner_pro.h"

#include <algorithm>

#include <cmath>
#include <utility>

#include "audio/sounds.h"
#include "board/build_marker.h"
#include "board/draw_orders.h"
#include "board/enemy_crystal.h"
#include "board/lvl_settings.h"
#include "board/tile.h"
#include "board/tileset.h"
#include "placement/event_trigger_proxy.h"
#include "placement/input_utils.h"
#include "placement/is_over_ui.h"
#include "placement/placement_host.h"
#include "placement/tweens.h"
#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/debug.h"
#include "platform/device.h"
#include "platform/node.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "platform/world.h"
#include "presentation/tags.h"

namespace sf {

namespace {
constexpr float kSteerFollowRate = 30;  // per second: a steered tower closes most of the way to its point in 0.1 s
constexpr float kAutoMoveFlight = 1.5f;  // seconds: a tower with a target of its own flies there this long

// The renderer that shows the tower: its "Body" child, else the tower script's picture.
SpriteRenderer* BodyOf(Node* tower) {
  if (!tower) return nullptr;
  if (Node* body = tower->Find(object_name::kBody))
    if (SpriteRenderer* r = body->GetComponent<SpriteRenderer>()) return r;
  if (TowerScript* ts = tower->GetComponent<TowerScript>(); ts && ts->sprite) return ts->sprite.get();
  // The last choice is a renderer on the tower node itself; the result can still be null, so
  // callers test it.
  return tower->GetComponent<SpriteRenderer>();
}
}  // namespace

void TowerSpawnerPro::Awake() {
  // The shared drag is claimed only once the instance slot is won, so a second controller does not
  // take the drag from the first.
  if (instance.Claim(this)) TowerDrag::Claim(this);
}

void TowerSpawnerPro::OnDestroy() {
  instance.Release(this);
  TowerDrag::Release(this);
}

// The manager found or set on this object comes first, then the live one. Both can be empty, so
// callers test the result.
PlacementHost* TowerSpawnerPro::Manager() const {
  if (PlacementHost* gm = gameManager.get()) return gm;
  return PlacementHost::instance.get();
}

// Answers from a cache that Reset leaves alone. An empty or unknown name is stored too, with
// hasScript false and no sprite, so the first answer for a name stands as long as the controller
// lives. The returned reference stays valid when more entries are added, as a map does not move
// its elements.
const TowerSpawnerPro::TemplateFacts& TowerSpawnerPro::FactsOf(const std::string& towerPrefab) {
  auto it = facts_.find(towerPrefab);
  if (it != facts_.end()) return it->second;
  TemplateFacts facts;
  if (!towerPrefab.empty() && world().templates().Has(towerPrefab)) {
    // Templates are builders, not objects: the facts the gate and the queue show are read from a probe instance.
    Node* probe = world().Instantiate(towerPrefab, nullptr, {0, -1000, 0});
    if (probe) {
      facts.hasScript = probe->GetComponent<TowerScript>() != nullptr;
      if (SpriteRenderer* r = BodyOf(probe)) facts.bodySprite = r->sprite;
      world().DestroyImmediate(probe);
    }
  }
  return facts_.emplace(towerPrefab, std::move(facts)).first->second;
}

int TowerSpawnerPro::KindOf(const std::string& towerPrefab) const {
  // The registry starts with three empty entries; without this test an empty name would match the
  // first of them and pass as kind 0.
  if (towerPrefab.empty()) return -1;
  for (size_t i = 0; i < towerPrefabs.size(); ++i)
    if (towerPrefabs[i] == towerPrefab) return static_cast<int>(i);
  return -1;
}

std::string TowerSpawnerPro::BodySpriteOf(const std::string& towerPrefab) { return FactsOf(towerPrefab).bodySprite; }

bool TowerSpawnerPro::isValidTowerPrafab(const std::string& towerPrefab) const { return KindOf(towerPrefab) >= 0; }

void TowerSpawnerPro::Start() {
  if (!gameManager) gameManager = world().FindObjectOfType<PlacementHost>();
  for (size_t i = 0; i < towerPrefabs.size(); ++i) {
    if (towerPrefabs[i].empty() || !world().templates().Has(towerPrefabs[i]))
      Debug::Log("Missing tower prefab at " + std::to_string(i));
    else if (!FactsOf(towerPrefabs[i]).hasScript)
      Debug::Log("Missing TowerScript at " + std::to_string(i));
  }
  // The offset is added to the pointer both while dragging and at the drop, so the tile tested is
  // the one under the drawn tower. Steered and automatic towers do not use it.
  towerOffset.y = world().device().isPhone() ? 0.25f : 0;
  PlacementHost* gm = Manager();
  if (gm && gm->currentLvl == gm->specialLevels.autoMoveLevel && gm->lvlmanager) TakeAutoMoveTargets(gm->lvlmanager.get());
}

void TowerSpawnerPro::TakeAutoMoveTargets(LVLsettings* lvlmanager) {
  // The old marks have to go out here: with an empty target list MarkAutoMoveTargets returns early
  // and would leave them lit.
  ClearAutoMoveMarks();
  autoMoveTargets.clear();
  hasAutoMoveTargets = lvlmanager != nullptr;
  if (lvlmanager)
    for (const auto& t : lvlmanager->autoMoveTargets) autoMoveTargets.push_back(t);
}

// Forgets the carried tower without destroying it. The container and the tileset are emptied as
// well and have to be set again for the new level; until then Update finds no tile to preview and
// a drop finds none to build on.
void TowerSpawnerPro::Reset(LVLsettings* lvlmanager) {
  towerContainer.reset();
  tileset.reset();
  draggedTowerPrefab.clear();
  draggedTowerInstance.reset();
  draggedTowerOwner.reset();
  powerOffsets.clear();
  dragging = false;
  previouslyDraggedTile.reset();
  autoMove = false;
  mix = 0;
  steerPoint.reset();
  StopAllRoutines();
  TakeAutoMoveTargets(lvlmanager);
}

void TowerSpawnerPro::ChangeDrawSorting(Node* tower, DrawLayer layer, int order) {
  SpriteRenderer* r = BodyOf(tower);
  if (!r) return;
  r->layer = layer;
  r->order = order;
}

void TowerSpawnerPro::PickTower(EventTriggerProxy* owner, const std::string& towerPrefab, int towerOrderId) {
  // The prefab name doubles as the "hands full" mark: it is set below and cleared when the tower
  // is dropped or returned.
  if (!draggedTowerPrefab.empty()) {
    Debug::LogError("Already dragging a tower " + draggedTowerPrefab);
    return;
  }
  if (!isValidTowerPrafab(towerPrefab)) {
    Debug::LogError("Invalid tower prefab! " + towerPrefab);
    return;
  }
  dragging = true;
  draggedTowerPrefab = towerPrefab;
  draggedTowerOwner = owner;
  Sounds::PlayTowerTake();
  PlacementHost* gm = Manager();
  LVLsettings* lvl = gm ? gm->lvlmanager.get() : nullptr;
  if (gm && lvl && lvl->isCreepInterface()) {
    if (Node* creeped = gm->creepedUI.get(); creeped && !creeped->activeSelf()) {
      creeped->SetActive(true);
      // Playing the state it is already in rewinds the animator to the start of that state.
      if (Animator* a = creeped->GetComponentInChildren<Animator>()) a->Play(a->state());
    }
  }

  // A steered tower comes out of the gate it was taken from and glides to its point; a dragged one is under the pointer.
  Vec3 at = InputUtils::WorldMousePosition(world());
  if (steerPoint && owner) at = {owner->node()->position().x, owner->node()->position().y, 0};
  Node* tower = world().Instantiate(towerPrefab, towerContainer.get(), at);
  if (!tower) return;
  draggedTowerInstance = tower;
  TowerScript* ts = tower->GetComponent<TowerScript>();
  if (ts) ts->id = KindOf(towerPrefab);
  if (Node* shadow = tower->Find(object_name::kShadow)) shadow->SetActive(false);
  ChangeDrawSorting(tower, DrawLayer::GUI, draw_order::kCarriedTower);

  // The pick flash: up to full flash in 0.1 s and back.
  if (SpriteRenderer* r = BodyOf(tower)) {
      Ref<TowerSpawnerPro> self = this;
      Ref<SpriteRenderer> rr = r;
      // The tween's getter reads mix as the starting value, so a value left by an earlier flash
      // has to be cleared first.
      mix = 0;
      world()
          .tweens()
          .To([self] { return self ? self->mix : 0.0f; },
              [self, rr](float v) {
                if (TowerSpawnerPro* s = self.get()) s->mix = v;
                if (SpriteRenderer* x = rr.get()) x->flashMix = v;
              },
              1, 0.1f, r->id())
          .SetLoops(2, LoopType::Yoyo);
    }

  powerOffsets = ts ? ts->powerOffsets : std::vector<TowerScript::PowerOffset>{};
  if (Tileset* board = tileset.get()) board->StartBuilding();
  if (gm)
    if (EventTriggerProxy* button = gm->towerButton.get()) button->Lock();
  TriggerFeedbackLight();

  // The order number is the index into the targets: with three targets, tower 2 flies to the third
  // one, while tower 3 is past the end and is carried by hand, as is a tower with a negative
  // number or an empty target.
  if (towerOrderId >= 0 && hasAutoMoveTargets && towerOrderId < static_cast<int>(autoMoveTargets.size())) {
    if (Tile* target = autoMoveTargets[static_cast<size_t>(towerOrderId)].get()) {
      autoMove = true;
      // The restart waits for the tower to land: taken back in mid-flight, the last turn would go while the tower
      // still lands and plays its own, and the turn taken back could no longer be brought again.
      if (PlacementHost* host = Manager()) host->setLockRestartFor(kAutoMoveFlight);
      Debug::Log("Found target tile for tower " + std::to_string(towerOrderId) + ", x=" + std::to_string(target->x) +
                 ", y=" + std::to_string(target->y));
      Ref<TowerSpawnerPro> self = this;
      world()
          .tweens()
          .Move(tower, target->node()->position() + Vec3{0, 0.1f, 0}, kAutoMoveFlight)
          .SetEase(Ease::InOutSine)
          .OnComplete([self] {
            TowerSpawnerPro* s = self.get();
            if (!s) return;
            // This runs while autoMove is still true, so that the drop is taken at the tower's own
            // position and not at the pointer. The flag is cleared next because ReturnTower
            // refuses while it is set. A tower that found its place has already left
            // draggedTowerInstance, so only a refused one is sent back.
            s->PlaceOrReturnTower();
            s->autoMove = false;
            // A target that cannot take the tower sends it back to the gate, as a release anywhere else does: while
            // the flight ran, its own return was refused, and the tower would hang over the tile for good.
            if (s->draggedTowerInstance) s->ReturnTower();
          });
    }
  }
}

void TowerSpawnerPro::ClearAutoMoveMarks() {
  for (const Ref<BuildMarker>& m : markedTargets_)
    if (BuildMarker* marker = m.get()) marker->ShowTarget(false);
  markedTargets_.clear();
}

void TowerSpawnerPro::MarkAutoMoveTargets() {
  if (!hasAutoMoveTargets || autoMoveTargets.empty()) return;
  PlacementHost* gm = Manager();
  const EventTriggerProxy* gate = gm ? gm->towerButton.get() : nullptr;
  // Between turns the gate is empty and names no tower: the marks stay as they are until the next one arrives.
  if (!gate || gate->towerPrefab.empty()) return;
  std::vector<Ref<BuildMarker>> wanted;
  // A negative order number is raised to 0, since cast to size_t it would become a huge index and
  // mark nothing. With tower 1 at the gate and three targets, the markers of targets 1 and 2 are
  // wanted and that of target 0 goes out, unless a later tower shares its tile.
  for (size_t i = static_cast<size_t>(std::max(gate->towerOrderId, 0)); i < autoMoveTargets.size(); ++i)
    if (Tile* target = autoMoveTargets[i].get())
      if (BuildMarker* marker = target->buildMarker.get()) wanted.emplace_back(marker);
  // This is called every frame; markers are touched only when the set has changed.
  if (wanted == markedTargets_) return;
  for (const Ref<BuildMarker>& m : markedTargets_)
    if (BuildMarker* marker = m.get(); marker && std::find(wanted.begin(), wanted.end(), m) == wanted.end())
      marker->ShowTarget(false);
  for (const Ref<BuildMarker>& m : wanted)
    if (BuildMarker* marker = m.get()) marker->ShowTarget(true);
  markedTargets_ = std::move(wanted);
}

void TowerSpawnerPro::Update() {
  // Comes before the early return because the marks must show while no tower is carried.
  MarkAutoMoveTargets();
  PlacementHost* gm = Manager();
  if ((gm && !gm->canDoActions) || !dragging) return;
  Node* tower = draggedTowerInstance.get();
  Vec3 p;
  if (autoMove && tower) {
    // The flight tween moves the tower; here its position is only read, so that the preview
    // follows it.
    p = tower->position();
  } else if (steerPoint) {
    p = *steerPoint;
    if (tower) {
      // Quick but not instant, so the eye follows the tower from cell to cell.
      const Vec3 from = tower->position();
      // The exponential makes the glide independent of the frame rate. At 60 frames a second k is
      // 1 - exp(-0.5), about 0.39 of the remaining way per frame; after six frames, 0.1 s, exp(-3)
      // or about 5% is left, the same as after three frames at 30.
      const float k = 1 - std::exp(-world().deltaTime() * kSteerFollowRate);
      tower->SetPosition({from.x + (p.x - from.x) * k, from.y + (p.y - from.y) * k, 0});
    }
  } else {
    p = InputUtils::WorldMousePosition(world()) + Vec3{towerOffset.x, towerOffset.y, 0};
    if (tower) tower->SetPosition({p.x, p.y, 0});
  }
  Tileset* board = tileset.get();
  if (!board) return;
  Tile* tile = board->GetTileAt(p.x, p.y, false);
  if (tile == previouslyDraggedTile.get()) return;
  TowerScript* ts = tower ? tower->GetComponent<TowerScript>() : nullptr;
  // The old tile's preview is taken back before the new one is set.
  if (Tile* prev = previouslyDraggedTile.get()) prev->CancelBuildTarget(ts);
  if (tile && tile->node()->activeInHierarchy()) tile->SetAsBuildTarget(powerOffsets, tile->powerLvl, ts);
  // Stored even when it is null or inactive, so staying on the same spot does no further work.
  previouslyDraggedTile = tile;
  (void)gm;
}

bool TowerSpawnerPro::PlaceTower(EventTriggerProxy*, const std::string& towerPrefab) {
  if (draggedTowerPrefab.empty()) {
    Debug::LogWarning("Nothing to place");
    return false;
  }
  if (towerPrefab != draggedTowerPrefab) {
    Debug::LogWarning("Invalid tower to place " + towerPrefab + ", expected " + draggedTowerPrefab);
    return false;
  }
  // An automatic tower is landed by the end of its flight; letting go of the pointer must not drop
  // it halfway.
  if (autoMove) return false;
  return PlaceOrReturnTower();
}

bool TowerSpawnerPro::PlaceOrReturnTower() {
  Debug::Log("PlaceOrReturnTower");
  // Stops Update from moving the tower, which from here on belongs to the landing or return tween.
  dragging = false;
  if (Tileset* board = tileset.get()) board->CancelBuilding();
  Node* tower = draggedTowerInstance.get();
  if (!tower) {
    Debug::LogWarning("Nothing to place");
    steerPoint.reset();
    return false;
  }
  draggedTowerPrefab.clear();
  TowerScript* ts = tower->GetComponent<TowerScript>();
  if (Tile* prev = previouslyDraggedTile.get()) prev->CancelBuildTarget(ts);
  previouslyDraggedTile.reset();

  Vec3 dropPoint;
  // The steer point is copied out and cleared in one step, so that whichever way the drop ends,
  // the next tower follows the pointer again.
  const std::optional<Vec3> steered = std::exchange(steerPoint, std::nullopt);
  if (autoMove) {
    // An automatic tower lands where its flight ended and skips the interface test, since the
    // pointer has no part in it.
    dropPoint = tower->position();
    dropPoint.z = 0;
  } else {
    // The interface test is made where the tower is let go: under the pointer, or at a steered tower's point.
    Camera* cam = world().mainCamera();
    const Vec2 screen = steered && cam ? cam->WorldToScreenPoint(*steered) : world().input().pointerPosition();
    if (isOverUI && isOverUI->getOverCount(screen) > 0) {
      ReturnTower();
      return false;
    }
    dropPoint = steered ? *steered : InputUtils::WorldMousePosition(world()) + Vec3{towerOffset.x, towerOffset.y, 0};
    dropPoint.z = 0;
  }
  Tileset* board = tileset.get();
  Tile* tile = board ? board->GetTileAt(dropPoint.x, dropPoint.y, true) : nullptr;
  const bool tileActive = tile && tile->node()->activeInHierarchy();
  if (tileActive && tile->CanBuild()) {
    std::vector<Node*> rocks;
    rocks = board->WillPowerRocks(rocks, tile, ts);
    // A single rock in the list refuses the tile. Control then leaves the block and reaches the
    // shared return at the end.
    if (!rocks.empty()) {
      Debug::Log("Got rocks, cant build! " + std::to_string(rocks.size()));
      for (Node* rock : rocks)
        if (EnemyCrystal* crystal = rock ? rock->GetComponent<EnemyCrystal>() : nullptr) crystal->SpawnFX();
    } else {
      ChangeDrawSorting(tower, DrawLayer::Buildings, draw_order::kTowerBody);
      const Vec3 target = tile->node()->position() + Vec3{0, -0.05f, 0};
      EventTriggerProxy* owner = draggedTowerOwner.get();
      // Cleared before the landing starts, with the tower and its owner kept in locals:
      // ReturnTower then finds nothing to take back while the tower settles.
      draggedTowerInstance.reset();
      draggedTowerOwner.reset();
      board->CancelBuilding();
      PlacementHost* gm = Manager();
      // A warp tile has no landing tween: the manager is told at once, and the tower is hidden
      // only after it has been handed over.
      if (tile->HasWarp()) {
        tile->CancelBuildTarget(ts);
        if (gm) gm->TowerBuild(owner, tower, tile);
        tile->CancelBuilding();
        tower->SetActive(false);
        return true;
      }
      // As long as the landing tween below, so no restart falls between the drop and TowerBuild.
      if (gm) gm->setLockRestartFor(0.2f);
      Ref<TowerSpawnerPro> self = this;
      Ref<Node> towerRef = tower;
      Ref<Tile> tileRef = tile;
      Ref<EventTriggerProxy> ownerRef = owner;
      world()
          .tweens()
          .Move(tower, target, 0.2f)
          .SetEase(Ease::InOutFlash)
          .OnComplete([self, towerRef, tileRef, ownerRef, target] {
            TowerSpawnerPro* s = self.get();
            Node* t = towerRef.get();
            Tile* landed = tileRef.get();
            // If the controller, the tower or the tile is gone by now, the tower is not reported
            // as built.
            if (!s || !t || !landed) return;
            Debug::Log("Placed tower");
            landed->CancelBuildTarget(t->GetComponent<TowerScript>());
            if (PlacementHost* m = s->Manager()) m->TowerBuild(ownerRef.get(), t, landed);
            Sounds::PlayTowerBuild();
            // PickTower switched the shadow off for the carry.
            if (Node* shadow = t->Find(object_name::kShadow)) shadow->SetActive(true);
            if (!s->towerDust.empty())
              if (Node* dust = s->world().Instantiate(s->towerDust, t, target)) dust->SetLocalPosition({-0.05f, 0.05f, 0});
            anim::Tweens::Squeeze(t, s->towerPlacementSqueezeStrength, 1, 1, 1);
            s->dragging = false;
            s->TriggerFeedbackHeavy();
          });
      return true;
    }
  }
  // The tile under the drop need not be the one previewed last, so its preview is cancelled
  // separately.
  if (tileActive) tile->CancelBuildTarget(ts);
  ReturnTower();
  return false;
}

bool TowerSpawnerPro::ReturnTower() {
  Node* tower = draggedTowerInstance.get();
  if (!tower || autoMove) return false;
  // The flight needs the owner and the tower, so it starts before both are cleared below.
  ReturnTower(draggedTowerOwner.get(), tower);
  if (Tileset* board = tileset.get()) board->CancelBuilding();
  previouslyDraggedTile.reset();
  draggedTowerInstance.reset();
  draggedTowerOwner.reset();
  draggedTowerPrefab.clear();
  dragging = false;
  steerPoint.reset();
  // Undoes the lock of PickTower as the flight begins; the manager's own ReturnTower waits for the
  // arrival.
  if (PlacementHost* gm = Manager())
    if (EventTriggerProxy* button = gm->towerButton.get()) button->Unlock();
  return true;
}

bool TowerSpawnerPro::TowersFlyingBack() const {
  // A tower destroyed on the way (the level left) never arrives and holds nothing up.
  return std::any_of(flyingBack_.begin(), flyingBack_.end(), [](const Ref<Node>& t) { return t.get() != nullptr; });
}

void TowerSpawnerPro::ReturnTower(EventTriggerProxy* button, Node* tower) {
  if (!tower) return;
  ChangeDrawSorting(tower, DrawLayer::GUI, towerGuiSorting);
  TowerScript* ts = tower->GetComponent<TowerScript>();
  // The result tells the two uses apart: a tile means a placed tower is being taken back, null
  // means a carried one was refused.
  Tile* stoodOn = ts ? ts->DetachFromTile() : nullptr;
  Vec3 target = tower->position();
  if (button) {
    const Vec3 b = button->node()->position();
    Vec3 offset;
    if (ts && ts->sprite && ts->sprite->node() != tower) offset = ts->sprite->node()->localPosition();
    // Aims the picture, not the root, at the button. With the button at (3, -4) and the sprite
    // child at (0, 0.5), the root flies to (3, -4.5). Without a button the target stays the
    // tower's own position, and the arrival is still reported.
    target = {b.x - offset.x, b.y - offset.y, b.z};
  }
  TweenEngine& tw = world().tweens();
  Ref<Node> towerRef = tower;
  Ref<TowerSpawnerPro> self = this;
  flyingBack_.push_back(towerRef);
  auto arrive = [self, towerRef] {
    TowerSpawnerPro* s = self.get();
    // The tower's own entry goes first, or it would count itself as still flying and the last
    // arrival would never be reported. With two towers in the air, the first to arrive only
    // removes itself and the second calls the manager.
    if (s) std::erase(s->flyingBack_, towerRef);
    // An earlier tower home while a later one still flies re-arms nothing: the gate holds the later one's turn.
    if (!s || !s->TowersFlyingBack())
      if (PlacementHost* gm = s ? s->Manager() : PlacementHost::instance.get()) gm->ReturnTower();
    if (Node* t = towerRef.get()) t->world().Destroy(t);
  };
  if (stoodOn) {
    if (Node* shadow = tower->Find(object_name::kShadow)) shadow->SetActive(false);
    if (Tileset* board = tileset.get())
      if (Tile* under = board->GetTileAt(tower->position().x, tower->position().y, true))
        if (SpriteRenderer* floor = under->GetComponent<SpriteRenderer>()) floor->SetEnabled(true);
    if (!towerExplosion.empty()) world().Instantiate(towerExplosion, towerContainer.get(), tower->position());
    anim::Tweens::Squeeze(tower, 1.75f, 1, 1, 1);
    tw.Move(tower, target, 0.3f).SetEase(Ease::InSine).OnComplete(arrive);
    TriggerFeedbackLight();
    return;
  }
  if (ts) ts->FlashRed();
  Sequence s = tw.Sequence();
  s.SetTarget(tower->id());
  s.Append(tw.PunchRotation(tower, {0, 0, 30}, 0.5f, 10, 1));
  s.Append(tw.Move(tower, target, 0.5f).SetEase(Ease::InOutSine));
  s.OnComplete(arrive);
  // Covers the shake and the flight, which run one after the other for 0.5 s each.
  if (PlacementHost* gm = Manager()) gm->setLockRestartFor(1.0f);
  TriggerFeedbackFailure();
}

// Haptics are sent on iOS only; on other devices this call and the two below do nothing.
void TowerSpawnerPro::TriggerFeedbackLight() {
  if (world().device().isIOS()) world().device().Vibrate(Haptic::LightImpact);
}
void TowerSpawnerPro::TriggerFeedbackHeavy() {
  if (world().device().isIOS()) world().device().Vibrate(Haptic::HeavyImpact);
}
void TowerSpawnerPro::TriggerFeedbackFailure() {
  if (world().device().isIOS()) world().device().Vibrate(Haptic::Failure);
}

}  // namespace sf
