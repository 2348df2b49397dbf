// GameManager's level flow: becoming the live manager, preparing every loaded level and the every-frame housekeeping.
// The win and the move to the next scene are in game_manager_win.cpp.
#include "flow/game_manager.h"

#include <algorithm>
#include <cmath>

#include "audio/sounds.h"
#include "board/house_script.h"
#include "board/lvl_settings.h"
#include "board/tile.h"
#include "board/tileset.h"
#include "flow/keyboard_play.h"
#include "flow/lesson_card.h"
#include "flow/progress.h"
#include "flow/studio_link.h"
#include "placement/box_controller.h"
#include "placement/event_trigger_proxy.h"
#include "placement/tower_spawner_pro.h"
#include "placement/warp_switch.h"
#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/debug.h"
#include "platform/device.h"
#include "platform/node.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/access_prefs.h"
#include "presentation/camera_resize.h"
#include "presentation/full_screen_tint_script.h"
#include "presentation/full_screen_transition.h"
#include "presentation/language_manager.h"
#include "presentation/scene_names.h"
#include "presentation/tags.h"
#include "presentation/year_splash_script.h"
#include "store/prefs.h"
#include "store/save_control.h"

namespace sf {

float GameManager::ViewWidth() const {
  Camera* cam = world().mainCamera();
  if (!cam) return 0;
  if (const CameraResize* fit = cam->GetComponent<CameraResize>(); fit && fit->widX > 0) return fit->widX;
  return cam->orthographicSize * 2 * cam->aspect();
}

void GameManager::LoadScene(const std::string& scene) { world().scenes().LoadScene(scene); }

// ---- creation and start-up ----

void GameManager::Awake() {
  if (LevelHost::instance.Claim(this)) {
    isLive_ = true;
    LevelFlowLink::Claim(this);
    if (YearSplashScript* title = world().FindObjectOfType<YearSplashScript>(true)) title->node()->SetActive(true);
    world().device().multiTouchEnabled = false;
    world().device().neverSleep = true;
    world().DontDestroyOnLoad(node());
    // Clicks wait for the level to have been shown a moment.
    Sounds::SetLevelClock([] {
      const GameManager* gm = instance.get();
      return gm ? gm->timeOnLevel : 1e9f;
    });
    return;
  }
  // A level scene brought its own manager: the live one carries on.
  if (GameManager* live = instance.get()) live->Reset();
  world().DestroyImmediate(node());
}

void GameManager::Start() {
  if (!isLive_) return;
  Device& d = world().device();
  if (d.isPhone()) {
    // Phones render at a height of 600 pixels, the width following the screen's shape.
    if (d.screenHeight > 0) {
      d.renderWidth = static_cast<int>(std::floor(static_cast<float>(d.screenWidth) / d.screenHeight * 600));
      d.renderHeight = 600;
    }
    if (Node* exit = exitBtn.get()) exit->SetActive(false);
  }
  world().targetFrameRate = 60;
  AccessPrefs::Apply(world());
  if (menuParts.changePageLeft) {
    Ref<GameManager> self = this;
    loadedCallback_ = world().scenes().AddLoadedCallback([self](const std::string& scene) {
      if (GameManager* gm = self.get()) gm->PrepareScene(scene, 0);
    });
  }
  towerspawner = GetComponent<TowerSpawnerPro>();
  if (!d.isPhone()) d.answersClose = true;
  // A cloud record taken over opens its first level not yet won, as that level's button would.
  if (SaveControl* store = SaveControl::instance.get()) {
    Ref<GameManager> self = this;
    store->SetLevelOpener([self](int level) {
      if (GameManager* gm = self.get()) gm->ClickLevel(level, false);
    });
  }
  specialWins.RememberFigure();
  const std::string open = world().scenes().activeSceneName();
  if (!OPENlastLEVEL || IS_DEV || StudioLink::Trial()) {
    PrepareScene(open, 0);
  } else {
    int n = Progress::LastWonLevel();
    if (n > lastLevelId) n = 0;
    const std::string scene = PlayableLevelScene(n);
    if (open == scene) PrepareScene(open, 0);
    else LoadScene(scene);
  }
  languageChosen = LanguageManager::getUserLanguageId();
  ClickLanguage(languageChosen);
  canDoActions = true;
}

void GameManager::OnDestroy() {
  if (!isLive_) return;
  isLive_ = false;
  if (instance.get() != this && instance) return;
  Debug::Log("GameManager nuked");
  world().device().answersClose = false;  // nobody is left to ask
  Sounds::SetLevelClock({});
  game::Prefs::Save();
  if (loadedCallback_) world().scenes().RemoveLoadedCallback(loadedCallback_);
  LevelHost::instance.Release(this);
  LevelFlowLink::Release(this);
  towersContainer.reset();
}

void GameManager::Reset() {
  if (TowerSpawnerPro* spawner = towerspawner ? towerspawner.get() : GetComponent<TowerSpawnerPro>()) spawner->Reset();
  if (EventTriggerProxy* button = towerButton.get()) button->Reset();
}

// ---- level preparation ----

void GameManager::TitleSplash() {
  LVLsettings* lvl = lvlmanager.get();
  const std::string name = lvl ? lvl->levelName : std::string();
  auto showNew = [&] {
    if (flowTemplates.splash.empty()) return static_cast<YearSplashScript*>(nullptr);
    Node* n = world().Instantiate(flowTemplates.splash, nullptr, {});
    YearSplashScript* s = n ? n->GetComponentInChildren<YearSplashScript>(true) : nullptr;
    if (s) {
      if (Node* bg = s->bg.get()) bg->SetLocalScale({ViewWidth() + 6, 7, 1});
      s->ShowSplash(name, currentLvl, instance.get());
    }
    return s;
  };
  if (cameFromStart && OPENlastLEVEL) {
    if (YearSplashScript* title = world().FindObjectOfType<YearSplashScript>()) {
      Ref<Node> titleNode = title->node();
      if (Node* bg = title->bg.get())
        if (Image* img = bg->GetComponent<Image>()) world().tweens().Fade(img, 0, 2).SetEase(Ease::InSine);
      Invoke(
          [titleNode] {
            Sounds::PlayMusic();
            Sounds::RestoreMusic();
            if (Node* t = titleNode.get()) t->world().Destroy(t);
          },
          2.5f);
      return;
    }
    showNew();
    Sounds::PlayStartLevel();
    return;
  }
  for (YearSplashScript* old : world().FindObjectsOfType<YearSplashScript>(true)) world().Destroy(old->node());
  showNew();
}

void GameManager::BackdropFor(int levelSet) {
  auto at = [](const std::vector<std::string>& list, int k) {
    return k >= 0 && k < static_cast<int>(list.size()) ? list[static_cast<size_t>(k)] : std::string();
  };
  if (Node* g = ground.get())
    if (SpriteRenderer* r = g->GetComponent<SpriteRenderer>(); r && !at(flowTemplates.grounds, levelSet).empty())
      r->sprite = at(flowTemplates.grounds, levelSet);
  if (std::string bloom = at(flowTemplates.blooms, levelSet); !bloom.empty()) {
    if (Node* b = world().Instantiate(bloom, node(), {})) {
      b->SetPosition({0, 0, 0});
      b->SetLocalScale({ViewWidth(), 8, 1});
      lBloom = b;
    }
  }
  if (std::string vignette = at(flowTemplates.vignettes, levelSet); !vignette.empty()) {
    if (Node* v = world().Instantiate(vignette, node(), {})) {
      v->SetLocalPosition({-0.2f, -1, 10});
      cloudsVignette = v;
    }
  }
}

void GameManager::ShowLevelInterface(bool shown) {
  // A window left open (or opening) goes with the interface, so it is not found open when the next level comes.
  if (!shown) {
    HideMenu();
    HideOptions();
    HideLevels();
    CloseQuitDialog();
  }
  for (const Ref<Node>* part : {&levelInterface, &leftPanel, &menus})
    if (Node* n = part->get()) n->SetActive(shown);
}

void GameManager::PrepareScene(const std::string& scene, int) {
  timeOnLevel = 0;
  timeToSave = 0;
  restartButtonLockTimer = 0;
  if (!menuParts.changePageLeft) return;
  Debug::Log("Preparing scene '" + scene + "'");
  ++boardVersion;
  canHideOptions = true;
  ShowLevelInterface(!scene::IsOutsidePlay(scene));
  {
    LevelSession fresh;
    if (scene::IsEnding(scene)) fresh.KeepRecordOf(session_);
    session_ = std::move(fresh);
  }
  canDoActions = true;
  wormClaims.Clear();

  // Past the last level only the ending itself goes unprepared: the level its tap goes back to is a level like any
  // other, and takes its number from its settings again.
  if (currentLvl != lastLevelId + 1 || scene != scene::kEnd) {
    if (scene::IsOutsidePlay(scene)) {
      if (Node* b = lBloom.get()) world().Destroy(b);
      if (Node* v = cloudsVignette.get()) world().Destroy(v);
      if (scene == scene::kFakeEnd && flowTemplates.blooms.size() > 4 && !flowTemplates.blooms[4].empty())
        if (Node* b = world().Instantiate(flowTemplates.blooms[4], node(), {})) {
          b->SetPosition({0, 0, 0});
          b->SetLocalScale({ViewWidth(), 8, 1});
          lBloom = b;
        }
      return;
    }
    Node* settingsNode = world().FindWithTag(tag::kLevelSettings);
    lvlmanager = settingsNode ? settingsNode->GetComponent<LVLsettings>() : nullptr;
    if (!warpzone && lvlmanager) currentLvl = lvlmanager->level;

    if (pendingTurn) {
      StopRoutine(pendingTurn);
      pendingTurn = {};
    }
    world().tweens().KillAll();

    TowerSpawnerPro* spawner = towerspawner ? towerspawner.get() : GetComponent<TowerSpawnerPro>();
    towerspawner = spawner;
    towersContainer = world().FindWithTag(tag::kTowersContainer);
    Node* board = world().FindWithTag(tag::kTileset);
    tileset = board ? board->GetComponent<Tileset>() : nullptr;
    if (spawner) {
      spawner->Reset(lvlmanager.get());
      spawner->towerContainer = towersContainer;
      spawner->tileset = tileset;
    }

    if (EventTriggerProxy* button = towerButton.get()) button->Restart();
    if (BoxController* queue = boxController.get()) queue->Restart(lvlmanager.get());

    specialWins.ResetFigure();

    TitleSplash();

    UnlockNextTower(true);
    if (Button* b = restartButton.get()) b->interactable = false;

    if (currentLvl == 0 && !flowTemplates.towerDragTutorial.empty()) {
      Node* tutorial = world().Instantiate(flowTemplates.towerDragTutorial, towerDragTutorialContainer.get(), {});
      if (tutorial) {
        if (Node* parent = towerDragTutorialContainer.get()) tutorial->SetPosition(parent->position());
        tutorial->SetActive(false);
        // It goes with the first tower built (TowerBuild), not the first press: a drop that misses brings it back.
        towerDragTutorialInstance = tutorial;
      }
    }
  }

  if (!cameFromStart) {
    Sounds::PlayStartLevel();
    showWhiteTint(false, 0);
    if (Node* ghost = world().Find("GhostTutorial(Clone)")) world().Destroy(ghost);
    if (Node* fx = restartFlareFx.get()) fx->SetActive(false);
  }

  houses.clear();
  for (Node* h : world().FindNodesWithTag(tag::kHouse)) houses.push_back(h);
  playedWin = false;
  preparedScene = true;
  cameFromStart = false;

  LVLsettings* lvl = lvlmanager.get();
  if (lvl && lvl->isCreepInterface()) {
    if (!creepedUI && !flowTemplates.creepedUIPrefab.empty()) {
      Node* parent = boxController ? boxController->node() : node();
      if (Node* panel = world().Instantiate(flowTemplates.creepedUIPrefab, parent, parent->position())) {
        panel->SetActive(false);
        creepedUI = panel;
      }
    }
  } else if (Node* panel = creepedUI.get()) {
    world().Destroy(panel);
    creepedUI.reset();
  }

  if (Node* b = lBloom.get()) world().Destroy(b);
  if (Node* v = cloudsVignette.get()) world().Destroy(v);
  lBloom.reset();
  cloudsVignette.reset();
  if (currentLvl <= lastLevelId) BackdropFor(specialLevels.LevelSetOf(currentLvl, warpzone));

  // The level select, its padlocks and its icons draw over the interface.
  if (Canvas* c = menuParts.canvasLEVELS.get()) c->layer = DrawLayer::GUI;
  auto toGui = [](Node* n) {
    if (!n) return;
    for (UIElement* e : n->GetComponentsInChildren<UIElement>(true)) e->layer = DrawLayer::GUI;
    for (SpriteRenderer* r : n->GetComponentsInChildren<SpriteRenderer>(true)) r->layer = DrawLayer::GUI;
  };
  toGui(menuParts.bgLEVELS.get());
  toGui(menuParts.padlockfinale.get());
  toGui(menuParts.padlockfinalewarp.get());
  for (const auto* icons : {&menuParts.lvlstrawberriesBtns, &menuParts.lvlwarpsBtns})
    for (const Ref<Node>& icon : *icons) toGui(icon.get());
  specialWins.HidePictures();
  LevelSelectOnLayer(DrawLayer::GUI);
  pushGoodLevel(currentLvl);
  HideOptions();
  // A level picked from the level select (or a question left open) closes with the level it leaves.
  HideLevels();
  CloseQuitDialog();
  HideMenu();
  if (LessonCard* card = menuParts.lessonCard.get(); card && !scene::IsEnding(scene) && lvlmanager)
    card->ShowForLevel(lvlmanager->lesson);
  // The warp jump's pass fades in every new level: the warp level it led to, or one picked while it was closing in
  // (whose jump the scene change cut short).
  if (FullScreenTransition* pass = GetComponentInChildren<FullScreenTransition>(true); pass && pass->enabled())
    pass->TweenOut();
}

// ---- every frame ----

void GameManager::Update() {
  if (!isLive_) return;
  const float dt = world().deltaTime();
  if (KeyboardPlay* keys = keyboardPlay.get()) keys->HandleKeys();
  // On phones the back key leaves the game; on desktop Escape belongs to the menus (MenuNavigator).
  // In a trial play it goes back to the editor instead (the editor's own hook); a lesson card takes it for itself
  // (MenuNavigator closes it).
  if (world().device().isPhone() && world().input().KeyDown(Key::Escape) && !quitting && !StudioLink::Trial() &&
      !LessonShown())
    QuitApplication();
  // The window's close button asks like the quit control; a second close while asking quits.
  if (Device& d = world().device(); d.closeRequested) {
    d.closeRequested = false;
    if (QuitDialogShown()) QuitApplication();
    else AskQuit();
  }
  if (restartDown) {
    restartTouchTime += dt;
    if (restartTouchTime > 0.2f) {
      RestartAll();
      restartDown = false;
    }
  } else {
    restartTouchTime = 0;
  }
  timeOnLevel += dt;
  ShakeScreen();
  CheckHideOptions();
  CheckHideLevels();
  CheckHideMenu();
  specialWins.EndingExplosions(*this);
  if (timeOnLevel > 0.2f && !session_.savedOriginal) {
    SaveHistory();
    session_.savedOriginal = true;
  }
  // The hand waits while a tower is carried or a card shows, and comes back until a tower stands.
  if (currentLvl == 0 && timeOnLevel > 5)
    if (Node* t = towerDragTutorialInstance.get()) {
      const TowerSpawnerPro* spawner = towerspawner.get();
      const bool show = !(spawner && spawner->dragging) && !LessonShown();
      if (show != t->activeSelf()) {
        t->SetActive(show);
        if (Animator* a = show ? t->GetComponentInChildren<Animator>() : nullptr) a->Play(a->state());
      }
    }
  RunLockCountdowns();
  WinCheck();
}

void GameManager::ContinueWithLevel(int level) {
  currentLvl = level;
  LoadScene(PlayableLevelScene(level));
}

void GameManager::ResetProgress() {
  SaveControl::ResetProgress();
  // Progress starts over at level 0, outside any warp level.
  warpzone = false;
  LoadScene(scene::Level(0));
  Sounds::VolumeMusic(0);
  HideOptions();
}

std::string GameManager::PlayableLevelScene(int level) const {
  const std::string name = scene::Level(level);
  if (world().scenes().Has(name)) return name;
  Debug::Log("Level " + std::to_string(level) + " is not in the game yet; going back to level 0");
  return scene::Level(0);
}

void GameManager::spawnExplosion(Node* target, bool reverse) {
  const std::string& explosion = flowTemplates.bombExplosionPrefab;
  if (explosion.empty() || !target || !world().templates().Has(explosion)) return;
  Node* fx = world().Instantiate(explosion, node(), target->position());
  if (!fx) return;
  if (Animator* a = fx->GetComponentInChildren<Animator>()) a->SetBool("reverse", reverse);
}

void GameManager::ScreenShake(float amount) {
  if (!world().reducedMotion) shakePower = amount;
}

void GameManager::ShakeScreen() {
  Camera* cam = world().mainCamera();
  Node* camNode = cam ? cam->node() : nullptr;
  if (shakePower <= 0.01f) {
    shakePower = 0;
    if (camNode) camNode->SetPosition({0, 0, camNode->position().z});
    return;
  }
  shakePower *= 0.65f;
  const float p = world().random().Range(0, 2) == 0 ? shakePower : -shakePower;
  if (camNode) camNode->SetPosition({p, p, camNode->position().z});
}

bool GameManager::isCreepInterface() const {
  const LVLsettings* s = lvlmanager.get();
  return s && s->isCreepInterface();
}

void GameManager::QuitApplication() {
  if (quitting || world().device().isIOS()) return;
  quitting = true;
  world().device().Quit();
}

}  // namespace sf
