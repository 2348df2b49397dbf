// A level host without the level flow, for tests of the board and its pieces: it hands out the game's templates and
// timings, follows the level number and the time on the level as the manager would, plays a turn to its listeners when
// told to, and records what the pieces ask of it (locks, explosions, shakes, finds, warp jumps) instead of acting on
// it.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "board/level_host.h"
#include "board/lvl_settings.h"
#include "content/game_settings.h"
#include "platform/animator.h"
#include "platform/node.h"
#include "platform/scene.h"
#include "platform/world.h"
#include "presentation/tags.h"

namespace sf::test {

class FakeLevelHost : public LevelHost {
 public:
  // The bomb explosion's template; each explosion is made under the host's object, as the manager makes it.
  std::string bombExplosionPrefab;
  // What the pieces asked for.
  float lockedFor = 0;      // the longest restart lock
  double lockedUntil = 0;   // the world time the last of the locks asked for runs out
  float shake = 0;      // the latest screen shake
  int strawberries = 0, eggs = 0;
  std::vector<int> warps;  // the warp levels jumped to

  // The game's own settings (templates, cascade timings, special levels).
  void Use(const GameSettings& settings) {
    ApplyBoardSettings(settings, *this);
    bombExplosionPrefab = settings.bombExplosionPrefab;
  }

  void Awake() override {
    if (!instance.Claim(this)) return;
    world().DontDestroyOnLoad(node());
    Ref<FakeLevelHost> self = this;
    loaded_ = world().scenes().AddLoadedCallback([self](const std::string&) {
      if (FakeLevelHost* host = self.get()) host->LevelLoaded();
    });
  }
  void OnDestroy() override {
    if (loaded_) world().scenes().RemoveLoadedCallback(loaded_);
    instance.Release(this);
  }
  void Update() override { timeOnLevel += world().deltaTime(); }

  bool isCreepInterface() const override {
    const LVLsettings* s = settings_.get();
    return s && s->isCreepInterface();
  }
  void setLockRestartFor(float time) override {
    lockedFor = std::max(lockedFor, time);
    lockedUntil = std::max(lockedUntil, world().time() + time);
  }
  void spawnExplosion(Node* target, bool reverse) override {
    if (bombExplosionPrefab.empty() || !target || !world().templates().Has(bombExplosionPrefab)) return;
    Node* fx = world().Instantiate(bombExplosionPrefab, node(), target->position());
    if (Animator* a = fx ? fx->GetComponentInChildren<Animator>() : nullptr) a->SetBool("reverse", reverse);
  }
  void ScreenShake(float amount) override { shake = amount; }

  // The turn being played; a level starts at turn 0.
  int turnId = 0;
  // Plays turn `turnId` to the turn listeners and moves on, or moves back and plays the undo of that turn, in the
  // order the turn cycle plays them: by their order key, equal keys in the order they subscribed.
  void PlayTurn() { Call(onNextTurn, turnId++); }
  void UndoTurn() { Call(onUndoTurn, --turnId); }

 protected:
  void OnGotStrawberry() override { ++strawberries; }
  void OnGotEaster() override { ++eggs; }
  void OnJumpWarp(int sceneWarpNumber) override { warps.push_back(sceneWarpNumber); }

 private:
  static void Call(std::vector<TurnListener> listeners, int turn) {
    std::erase_if(listeners, [](const TurnListener& l) { return !l.subscriber; });
    auto key = [](const TurnListener& l) { return l.order ? l.order() : -1; };
    std::stable_sort(listeners.begin(), listeners.end(),
                     [&](const TurnListener& a, const TurnListener& b) { return key(a) < key(b); });
    for (const TurnListener& l : listeners)
      if (l.callback && l.subscriber && !l.subscriber->destroyed()) l.callback(turn);
  }

  // A level starts: its number from its settings, its clock and its turn at nought, no lock or claims left from the
  // last one.
  void LevelLoaded() {
    timeOnLevel = 0;
    turnId = 0;
    lockedUntil = 0;
    wormClaims.Clear();
    Node* s = world().FindWithTag(tag::kLevelSettings);
    settings_ = s ? s->GetComponent<LVLsettings>() : nullptr;
    if (LVLsettings* lvl = settings_.get()) currentLvl = lvl->level;
  }

  Ref<LVLsettings> settings_;
  int loaded_ = 0;
};

}  // namespace sf::test
