/*
 * Keeps one board cell: its contents are read from child nodes by tag, name or component, while
 * its power level and resource object are held as state. PowerChange updates the level, schedules
 * the swap of the resource object through SpawnResource, then passes the change to houses, mines
 * and switches before flashing. Shifting needs Place or Init to have run, since it goes through
 * the board pointer they store. Building, bombs and creep work on the same children, and CanBuild
 * weighs those contents together with the power state.
 */
#include "board/tile.h"

#include <fmt/format.h>

#include "audio/sounds.h"
#include "board/bomb_target.h"
#include "board/build_marker.h"
#include "board/check_shift_resource_change.h"
#include "board/destroy_on_done.h"
#include "board/enemy_crystal.h"
#include "board/house_script.h"
#include "board/level_host.h"
#include "board/mine_script.h"
#include "board/powered_flash_effect_script.h"
#include "board/stoney.h"
#include "board/stoney_switch_script.h"
#include "board/tile_collectible.h"
#include "board/tile_power_listener.h"
#include "board/tile_warp.h"
#include "board/tileset.h"
#include "platform/animator.h"
#include "platform/debug.h"
#include "platform/node.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "platform/world.h"
#include "presentation/tags.h"

namespace sf {

// The tile's own cell is left out, and the reach is four cells sideways but three up or down: from
// x = 4 the row offsets give 0 to 3 and 5 to 8.
const std::vector<Tile::PowerOffset> Tile::shiftOffsetsX = {{-4, 0}, {-3, 0}, {-2, 0}, {-1, 0},
                                                            {1, 0},  {2, 0},  {3, 0},  {4, 0}};
const std::vector<Tile::PowerOffset> Tile::shiftOffsetsY = {{0, -3}, {0, -2}, {0, -1}, {0, 1}, {0, 2}, {0, 3}};

namespace {
// How long a power-up flash lives, counted from when it was made.
constexpr float kFlashLifetime = 1.0f;
// The old resource fades, sinks and is gone before the new one is made.
constexpr float kResourceFade = 0.03f;
constexpr float kResourceSink = 0.1f;
constexpr float kResourceGone = 0.09f;
constexpr float kResourceSpawn = 0.11f;
}  // namespace

Tileset* Tile::tileset() const { return board_.get(); }

void Tile::Awake() {
  floorSprite = GetComponent<SpriteRenderer>();
  if (SpriteRenderer* f = floorSprite.get()) f->SetEnabled(true);
  HideFloorIfCovered();
}

void Tile::Start() { HideFloorIfCovered(); }

// Only hides the floor and never shows it again, so Init has to enable the sprite first and call
// this last.
void Tile::HideFloorIfCovered() {
  if (SpriteRenderer* f = floorSprite.get(); f && (HasHouse() || HasRocks() || HasTower())) f->SetEnabled(false);
}

void Tile::Place(Tileset* board, int cellX, int cellY) {
  board_ = board;
  startX = x = cellX;
  startY = y = cellY;
  startPos = node()->position();
}

void Tile::Init(Tileset* board, int cellX, int cellY) {
  Place(board, cellX, cellY);
  initialised_ = true;
  // The Has...Field calls below store the field they find in `resource`. Starting from level 0
  // makes 1 or -1 a real change, so unless the tile's contents block it, that child fades out and
  // SpawnResource makes the template object 0.11 seconds later. With both fields active, water
  // comes last and leaves -1.
  powerLvl = 0;
  if (SpriteRenderer* f = floorSprite.get()) f->SetEnabled(true);
  if (HasEnergyField()) PowerChange(nullptr, 1);
  if (HasWaterField()) PowerChange(nullptr, -1);
  HideFloorIfCovered();
}

// ---- content queries ----

Node* Tile::FirstChild(std::string_view tag, bool activeOnly) const {
  for (Node* c : node()->children()) {
    if (c->destroyed() || !c->CompareTag(tag)) continue;
    if (activeOnly && !c->activeInHierarchy()) continue;
    return c;
  }
  return nullptr;
}

bool Tile::AnyActiveChild(std::string_view tag) const { return FirstChild(tag, true) != nullptr; }

HouseScript* Tile::GetHouse() const {
  Node* h = FirstChild(tag::kHouse, true);
  return h ? h->GetComponent<HouseScript>() : nullptr;
}
bool Tile::HasHouse() const { return AnyActiveChild(tag::kHouse); }
bool Tile::HasTower() const { return AnyActiveChild(tag::kTower); }

// Finds a tower even while its node is inactive, unlike HasTower, so a hidden tower is returned
// here yet does not make IsBlocked true.
TowerScript* Tile::GetTower() const {
  Node* t = FirstChild(tag::kTower, false);
  return t ? t->GetComponent<TowerScript>() : nullptr;
}

MineScript* Tile::GetMine() const {
  TowerScript* t = GetTower();
  return t ? t->GetComponent<MineScript>() : nullptr;
}

bool Tile::HasRocks() const { return AnyActiveChild(tag::kBlocker); }

bool Tile::HasToggles() const {
  for (Node* c : node()->children())
    if (c->name() == object_name::kToggleRocks && c->activeInHierarchy()) return true;
  return false;
}

bool Tile::HasCreep() const { return AnyActiveChild(tag::kCreep); }
bool Tile::HasWorm() const { return AnyActiveChild(tag::kWorm); }

EnemyCrystal* Tile::GetEnemy() const {
  for (Node* c : node()->children())
    if (c->CompareTag(tag::kBlocker) && c->activeInHierarchy())
      if (auto* e = c->GetComponent<EnemyCrystal>()) return e;
  return nullptr;
}

bool Tile::IsBlocked() const { return HasRocks() || HasHouse() || HasTower() || HasCreep() || HasWorm(); }

// Level and resource are both tested because they can disagree: after a power change the old
// object goes at 0.09 seconds and the new one comes at 0.11, and HideResourceAfterCreep leaves the
// level standing. A warp tile passes regardless of either.
bool Tile::CanBuild() {
  const Node* r = resource.get();
  return (!IsBlocked() && powerLvl != 0 && r && r->activeInHierarchy()) || HasWarp();
}

TileWarp* Tile::GetWarp() const {
  for (Node* c : node()->children()) {
    if (c->destroyed()) continue;
    if (auto* w = c->GetComponent<TileWarp>()) return w;
  }
  return nullptr;
}
bool Tile::HasWarp() const { return GetWarp() != nullptr; }

Node* Tile::GetStrawberry() const { return FirstChild(tag::kStrawberry, false); }

// More than a query: `resource` is pointed at the field found, even an inactive one for which the
// answer is false. HasWaterField does the same.
bool Tile::HasEnergyField() {
  Node* f = FirstChild(tag::kEnergyField, false);
  if (!f) return false;
  resource = f;
  return f->activeInHierarchy();
}

bool Tile::HasWaterField() {
  Node* f = FirstChild(tag::kWaterField, false);
  if (!f) return false;
  resource = f;
  return f->activeInHierarchy();
}

Node* Tile::GetResource() {
  for (Node* c : node()->children()) {
    if (c->destroyed() || !(c->CompareTag(tag::kEnergyField) || c->CompareTag(tag::kWaterField))) continue;
    resource = c;
    return c;
  }
  return nullptr;
}

void Tile::EnableFields() {
  const auto children = node()->children();
  for (Node* c : children)
    if (c->CompareTag(tag::kEnergyField) || c->CompareTag(tag::kWaterField)) c->SetActive(true);
}

void Tile::DisableFields() {
  const auto children = node()->children();
  for (Node* c : children)
    if (c->CompareTag(tag::kEnergyField) || c->CompareTag(tag::kWaterField)) c->SetActive(false);
}

// Calls nest, and each needs its own EnableObstacles. Two bombs take the count from 0 to 2, but
// only the first hides anything; the first undo (2 to 1) restores nothing and the second (1 to 0)
// brings the obstacles back. Worms are told rather than hidden, and alone cause no explosion here.
void Tile::DisableObstacles() {
  if (disableObstacleCount == 0) {
    bool cleared = false;
    const auto children = node()->children();
    for (Node* c : children) {
      if (c->destroyed()) continue;
      if (c->CompareTag(tag::kBlocker) || c->CompareTag(tag::kCreep)) {
        c->SetActive(false);
        cleared = true;
      } else if (c->CompareTag(tag::kWorm)) {
        if (auto* w = c->GetComponent<BombTarget>()) w->OnBombed();
      }
    }
    if (cleared)
      if (LevelHost* gm = LevelHost::instance.get()) gm->spawnExplosion(node(), false);
  }
  ++disableObstacleCount;
}

void Tile::EnableObstacles() {
  const int before = disableObstacleCount--;
  if (before != 1) return;
  bool restored = false;
  const auto children = node()->children();
  for (Node* c : children) {
    if (c->destroyed()) continue;
    if (c->CompareTag(tag::kBlocker) || c->CompareTag(tag::kCreep)) {
      c->SetActive(true);
      restored = true;
    } else if (c->CompareTag(tag::kWorm)) {
      if (auto* w = c->GetComponent<BombTarget>()) w->OnUndoBombed();
    }
  }
  if (restored)
    if (LevelHost* gm = LevelHost::instance.get()) gm->spawnExplosion(node(), true);
}

std::string Tile::ToString() const {
  return fmt::format("Tile{{[{},{}], active={}}}", x, y, node()->activeInHierarchy() ? "True" : "False");
}

// ---- power ----

void Tile::PowerChange(TowerScript* source, int powerChange, bool fromHistoryNoFX) {
  // Solid rocks hold the level even during a history restore, while creep and worms hold it only
  // in live play. Active toggle rocks on the tile let the change through.
  const bool solidRocks = HasRocks() && !HasToggles();
  const bool covered = !fromHistoryNoFX && (HasCreep() || HasWorm());
  if (!solidRocks && !covered) {
    Ref<Node> leaving;
    if (Node* r = resource.get(); r && powerLvl != powerChange) {
      Tweens& tw = world().tweens();
      for (SpriteRenderer* s : r->GetComponentsInChildren<SpriteRenderer>())
        tw.Fade(s, 0, kResourceFade).SetEase(Ease::OutCubic);
      tw.LocalMove(r, {0, -0.05f, 0}, kResourceSink);
      world().Destroy(r, kResourceGone);
      leaving = r;
    }
    powerLvl = powerChange;
    // SpawnResource reads powerLvl when it runs, not when it is scheduled. If 1 is followed by -1
    // within 0.11 seconds, the first call already makes water, and the second finds `resource`
    // filled and does nothing.
    Invoke(
        [this, leaving] {
          // One long frame can reach this call before the old object's removal: it no longer counts.
          if (leaving && resource.get() == leaving.get()) resource.reset();
          SpawnResource();
        },
        kResourceSpawn);
  }

  // A restore tells mines the resulting level without a source, so they set their state without
  // spreading power; houses, switches, flash and sound are skipped.
  if (fromHistoryNoFX) {
    for (HouseScript* h : node()->GetComponentsInChildren<HouseScript>())
      if (MineScript* m = h->GetComponent<MineScript>()) m->PowerChange(nullptr, 0, powerLvl);
    return;
  }

  // Runs even when rocks or creep kept powerLvl unchanged, so the house or mine underneath still
  // hears of the change; mines are given both numbers.
  OnPowerChange(source, powerChange);

  // A flash whose time is up goes at the end of this frame: a change now makes a new one rather than replaying it.
  if (Node* flash = resourceFlash.get(); flash && !flash->destroyPending()) {
    if (auto* life = flash->GetComponent<DestroyOnDone>()) life->time = kFlashLifetime;
    if (auto* a = flash->GetComponent<Animator>()) a->Play("PowerUpTile");
    return;
  }

  LevelHost* gm = LevelHost::instance.get();
  // Power leaving the tile makes no new flash, and neither does a change in the level's first
  // second, which keeps early set-up silent.
  if (powerChange == 0 || !gm || gm->timeOnLevel < 1) return;

  const std::string& templateName = powerChange > 0 ? gm->powerUpFlashEffect : gm->waterUpFlashEffect;
  if (powerChange > 0) Debug::Log("power change na zasob");
  Node* flash = world().Instantiate(templateName, node(), node()->TransformPoint({0, 0.02f, 0}));
  if (powerChange > 0) Sounds::PlayPowerUp();
  else Sounds::PlayWaterUp();
  if (flash) {
    flash->SetLocalPosition({0, 0.02f, 0});
    if (auto* p = flash->GetComponent<PoweredFlashEffectScript>()) p->tileParent = this;
    resourceFlash = flash;
  }
  // Reached only when a new flash was due; a replayed flash returns earlier and adds no creep.
  if (gm->isCreepInterface()) SpawnCreep();
}

Routine Tile::PowerChangeAfter(Ref<TowerScript> source, int powerChange, float delay) {
  co_await Wait(delay);
  PowerChange(source.get(), powerChange, false);
}

void Tile::PowerChangeDelayed(TowerScript* source, int powerChange, float delay) {
  for (HouseScript* h : node()->GetComponentsInChildren<HouseScript>())
    h->pendingPowered = powerChange > 0 && !h->IsPowered();
  // The Ref covers the wait: if the tower is destroyed meanwhile, PowerChange receives a null
  // source, which a mine handles like a quiet restore.
  StartRoutine(PowerChangeAfter(Ref<TowerScript>(source), powerChange, delay));
}

void Tile::OnPowerChange(TowerScript* source, int powerChange) {
  for (HouseScript* h : node()->GetComponentsInChildren<HouseScript>()) {
    if (h->destroyed()) continue;
    if (MineScript* m = h->GetComponent<MineScript>()) m->PowerChange(source, powerChange, powerLvl);
    else h->UpdateResources(powerChange);
  }
  if (auto* sw = node()->GetComponentInChildren<TilePowerListener>()) sw->PowerChange();
  // Stones and the stone switch answer only to a change of exactly 1 or -1, so power leaving the
  // tile does not trigger them.
  if (powerChange == 1 || powerChange == -1) {
    if (auto* stone = node()->GetComponentInChildren<Stoney>()) stone->PowerUp();
    if (auto* sw = node()->GetComponentInChildren<StoneySwitchScript>()) sw->PowerUp();
  }
}

void Tile::SpawnResource() {
  if (resource || powerLvl == 0) return;
  LevelHost* gm = LevelHost::instance.get();
  if (!gm) return;
  const bool energy = powerLvl > 0;
  const std::string* templateName = nullptr;
  if (HouseScript* h = GetHouse()) {
    // The sign of the level picks energy or water, and the number in the template name is one
    // below the house size: size 2 at level -1 takes WaterSpread1Prefab.
    switch (h->size) {
      case -1: templateName = energy ? &gm->CrystalSpreadPrefab : &gm->WaterSpreadPrefab; break;
      case 1: templateName = energy ? &gm->CrystalSpread0Prefab : &gm->WaterSpread0Prefab; break;
      case 2: templateName = energy ? &gm->CrystalSpread1Prefab : &gm->WaterSpread1Prefab; break;
      case 3: templateName = energy ? &gm->CrystalSpread2Prefab : &gm->WaterSpread2Prefab; break;
      default: break;  // size 0 and any other size: no resource object under the house
    }
  } else {
    templateName = energy ? &gm->CrystalPrefab : &gm->WaterPrefab;
  }
  if (!templateName || templateName->empty()) return;
  // The template's root sits on the tile; its pictures carry their own offsets.
  resource = world().Instantiate(*templateName, node(), node()->position());
}

// Only the object is hidden; powerLvl stays, so CanBuild fails on the inactive resource until
// ShowResourceAfterCreep brings it back.
void Tile::HideResourceAfterCreep() {
  if (Node* r = resource.get()) r->SetActive(false);
}

void Tile::ShowResourceAfterCreep() {
  if (Node* r = resource.get()) r->SetActive(true);
}

// ---- towers ----

float Tile::Build(Node* tower) {
  // A warp wins over everything else: the jump starts and the tower is neither parented nor
  // attached. Otherwise the result is what AttachToTile returns.
  if (TileWarp* warp = GetWarp()) {
    warp->JumpWarp();
    return 0;
  }
  LevelHost* gm = LevelHost::instance.get();
  if (!gm || !tower) return 0;
  if (gm->specialLevels.creepUnderTowerLevels.Contains(gm->currentLvl)) SpawnCreep();

  tower->SetParent(node());
  tower->SetPosition(node()->position() + Vec3{0, -0.05f, 0});

  if (Node* berry = GetStrawberry()) {
    LevelHost::GotStrawberry();
    if (auto* s = berry->GetComponent<TileCollectible>()) s->KillMe();
  }

  auto* ts = tower->GetComponent<TowerScript>();
  const float t = ts ? ts->AttachToTile(this) : 0;

  if (BuildMarker* m = buildMarker.get()) m->CancelBuild();
  if (SpriteRenderer* f = floorSprite.get()) f->SetEnabled(false);

  if (Node* r = resource.get())
    if (auto* c = r->GetComponent<CheckShiftResourceChange>()) c->ts = ts;
  return t;
}

void Tile::Shift(int sx, int sy) {
  if (sx == 0 && sy == 0) return;
  if (Tileset* b = tileset()) b->ShiftTiles(this, sx, sy);
}

// The offsets are passed on as given, not negated, so (1, 0) slides the same way here as in Shift.
void Tile::UndoShift(int sx, int sy) { Shift(sx, sy); }

void Tile::SpawnCreep() {
  // This flag is separate from HasCreep, which looks for an active creep child. It is set even
  // when no template could be made, so later calls do nothing in that case too.
  if (hasCreep) return;
  LevelHost* gm = LevelHost::instance.get();
  if (gm && !gm->towerCreepPrefab.empty() && world().templates().Has(gm->towerCreepPrefab))
    world().Instantiate(gm->towerCreepPrefab, node(), node()->position() + Vec3{0, -0.05f, 0});
  hasCreep = true;
}

}  // namespace sf
