#include "flow/game_manager.h"

#include <algorithm>

#include "audio/sounds.h"
#include "board/lvl_settings.h"
#include "board/tileset.h"
#include "content/game_settings.h"
#include "platform/animator.h"
#include "platform/debug.h"
#include "platform/node.h"
#include "platform/tween.h"
#include "platform/world.h"

namespace sf {

Ref<GameManager> GameManager::instance;
bool GameManager::canDoActions = true;
float GameManager::shakePower = 0;
int GameManager::strawberryGot = 0;
int GameManager::warpGot = 0;
int GameManager::easterGot = 0;

void GameManager::Awake() {
  if (!instance) {
    instance = this;
    world().DontDestroyOnLoad(node());
    return;
  }
  // A level scene that brings its own manager keeps the live one.
  world().Destroy(node());
}

void GameManager::ApplySettings(const GameSettings& s) {
  delayPowerFx = s.delayPowerFx;
  delayPowerLargeFx = s.delayPowerLargeFx;
  CrystalPrefab = s.CrystalPrefab;
  CrystalSpreadPrefab = s.CrystalSpreadPrefab;
  CrystalSpread0Prefab = s.CrystalSpread0Prefab;
  CrystalSpread1Prefab = s.CrystalSpread1Prefab;
  CrystalSpread2Prefab = s.CrystalSpread2Prefab;
  WaterPrefab = s.WaterPrefab;
  WaterSpreadPrefab = s.WaterSpreadPrefab;
  WaterSpread0Prefab = s.WaterSpread0Prefab;
  WaterSpread1Prefab = s.WaterSpread1Prefab;
  WaterSpread2Prefab = s.WaterSpread2Prefab;
  powerUpFlashEffect = s.powerUpFlashEffect;
  waterUpFlashEffect = s.waterUpFlashEffect;
  powerOn = s.powerOn;
  powerOff = s.powerOff;
  waterOn = s.waterOn;
  waterOff = s.waterOff;
  bubbleSmile = s.bubbleSmile;
  bubbleCreep = s.bubbleCreep;
  bombExplosionPrefab = s.bombExplosionPrefab;
  towerCreepPrefab = s.towerCreepPrefab;
  edgeTeleportersPrefab = s.edgeTeleportersPrefab;
}

void GameManager::Start() {
  if (instance.get() != this) return;
  // Clicks wait for the level to have been shown a moment.
  Sounds::SetLevelClock([] {
    const GameManager* gm = instance.get();
    return gm ? gm->timeOnLevel : 1e9f;
  });
  sceneLoadedCallback_ = world().scenes().AddLoadedCallback([this](const std::string& scene) { PrepareScene(scene); });
  if (world().FindWithTag("LVLmanager")) PrepareScene(world().scenes().activeSceneName());
  canDoActions = true;
}

void GameManager::OnDestroy() {
  if (instance.get() != this) return;
  Debug::Log("GameManager nuked");
  Sounds::SetLevelClock({});
  if (sceneLoadedCallback_) world().scenes().RemoveLoadedCallback(sceneLoadedCallback_);
  instance.reset();
}

void GameManager::PrepareScene(const std::string& scene) {
  timeOnLevel = 0;
  restartButtonLockTimer = 0;
  buildTowerButtonLockTime = 0;
  Debug::Log("Preparing scene '" + scene + "'");
  canDoActions = true;
  tintShown = false;
  lvlmanager.reset();
  tileset.reset();
  if (Node* settings = world().FindWithTag("LVLmanager")) {
    lvlmanager = settings->GetComponent<LVLsettings>();
    if (lvlmanager && !warpzone) currentLvl = lvlmanager->level;
  }
  world().tweens().KillAll();
  if (Node* board = world().FindWithTag("Tileset")) tileset = board->GetComponent<Tileset>();
  houses.clear();
  for (Node* h : world().FindNodesWithTag("House")) houses.emplace_back(h);
  strawberryGot = warpGot = easterGot = 0;
  preparedScene = true;
}

void GameManager::Update() {
  const float dt = world().deltaTime();
  timeOnLevel += dt;
  if (restartButtonLockTimer > 0) restartButtonLockTimer -= dt;
  if (buildTowerButtonLockTime > 0) buildTowerButtonLockTime -= dt;
}

void GameManager::setLockRestartFor(float time) {
  restartButtonLockTimer = std::max(restartButtonLockTimer, time + 1.0f / 30.0f);
  buildTowerButtonLockTime = std::max(buildTowerButtonLockTime, restartButtonLockTimer);
}

void GameManager::spawnExplosion(Node* target, bool reverse) {
  if (bombExplosionPrefab.empty() || !target || !world().templates().Has(bombExplosionPrefab)) return;
  Node* fx = world().Instantiate(bombExplosionPrefab, node(), target->position());
  if (!fx) return;
  if (auto* a = fx->GetComponent<Animator>()) a->SetBool("reverse", reverse);
}

bool GameManager::isCreepInterface() const {
  const LVLsettings* s = lvlmanager.get();
  return s && s->isCreepInterface();
}

void GameManager::GotStrawberry() {
  strawberryGot = 1;
  if (GameManager* gm = instance.get()) Debug::Log("Strawberry taken on level " + std::to_string(gm->currentLvl));
}

void GameManager::GotEaster() {
  easterGot = 1;
  if (GameManager* gm = instance.get()) Debug::Log("Easter egg found on level " + std::to_string(gm->currentLvl));
}

void GameManager::JumpWarp(int sceneWarpNumber) {
  if (GameManager* gm = instance.get()) gm->Warp("LVLwarp" + std::to_string(sceneWarpNumber));
}

void GameManager::Warp(const std::string& scene) {
  warpzone = true;
  Debug::Log("Warping to " + scene);
  world().scenes().LoadScene(scene);
}

}  // namespace sf
