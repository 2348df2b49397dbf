// GameManager: becoming the live manager, preparing every loaded level and the every-frame wiring of its rooms.
#include "flow/game_manager.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "audio/sounds.h"
#include "board/lvl_settings.h"
#include "board/tileset.h"
#include "flow/keyboard_play.h"
#include "flow/lesson_card.h"
#include "flow/progress.h"
#include "flow/studio_link.h"
#include "placement/box_controller.h"
#include "placement/event_trigger_proxy.h"
#include "placement/tower_spawner_pro.h"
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
#include "presentation/full_screen_transition.h"
#include "presentation/language_manager.h"
#include "presentation/scene_names.h"
#include "presentation/tags.h"
#include "presentation/year_splash_script.h"
#include "store/prefs.h"
#include "store/save_control.h"

namespace sf {

// orthographicSize is half the view's height, so without a fitted width a size of 3 at an aspect
// of 2 gives 3 x 2 x 2 = 12 units. Callers get 0 when there is no main camera.
float GameManager::ViewWidth() const {
  Camera* cam = world().mainCamera();
  if (!cam) return 0;
  if (const CameraResize* fit = cam->GetComponent<CameraResize>(); fit && fit->widX > 0) return fit->widX;
  return cam->orthographicSize * 2 * cam->aspect();
}

// ---- creation and start-up ----

void GameManager::Awake() {
  // Claim settles which manager lives on. Start, Update and OnDestroy test isLive_, so a copy that
  // lost does no work in them, and its destruction leaves the live manager's hooks alone.
  if (LevelHost::instance.Claim(this)) {
    isLive_ = true;
    LevelFlowLink::Claim(this);
    if (YearSplashScript* title = world().FindObjectOfType<YearSplashScript>(true)) title->node()->SetActive(true);
    world().device().multiTouchEnabled = false;
    world().device().neverSleep = true;
    world().DontDestroyOnLoad(node());
    // Clicks wait for the level to have been shown a moment.
    Sounds::SetLevelClock([] {
      // The clock reads the instance at each call instead of holding this manager. With none alive
      // it reports 1e9 seconds, long past any short wait.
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
      // The cast keeps the division in floats: 1920 x 1080 gives 1.777 x 600, floored to 1066. A
      // height of 0 is left out because it would divide by zero.
      d.renderWidth = static_cast<int>(std::floor(static_cast<float>(d.screenWidth) / d.screenHeight * 600));
      d.renderHeight = 600;
    }
    if (Node* exit = menus_.parts().exitBtn.get()) exit->SetActive(false);
  }
  world().targetFrameRate = 60;
  AccessPrefs::Apply(world());
  if (menus_.wired()) {
    Ref<GameManager> self = this;
    loadedCallback_ = world().scenes().AddLoadedCallback([self](const std::string& scene) {
      if (GameManager* gm = self.get()) gm->PrepareScene(scene);
    });
  }
  towerspawner = GetComponent<TowerSpawnerPro>();
  if (!d.isPhone()) d.answersClose = true;
  // A cloud record taken over opens its first level not yet won, as that level's button would.
  if (SaveControl* store = SaveControl::instance.get()) {
    Ref<GameManager> self = this;
    store->SetLevelOpener([self](int level) {
      if (GameManager* gm = self.get()) gm->menus_.ClickLevel(level, false);
    });
  }
  win_.special().RememberFigure();
  // No load follows for the scene already open, so it is prepared directly here; when another
  // scene should open, LoadScene leads to PrepareScene through the callback.
  const std::string open = world().scenes().activeSceneName();
  if (!parts_.OPENlastLEVEL || IS_DEV || StudioLink::Trial()) {
    PrepareScene(open);
  } else {
    int n = Progress::LastWonLevel();
    // A number past lastLevelId has no level to continue with, so the run begins at level 0.
    if (n > lastLevelId) n = 0;
    const std::string scene = menus_.PlayableLevelScene(n);
    if (open == scene) PrepareScene(open);
    else world().scenes().LoadScene(scene);
  }
  menus_.ClickLanguage(LanguageManager::getUserLanguageId());
  canDoActions = true;
}

void GameManager::OnDestroy() {
  if (!isLive_) return;
  isLive_ = false;
  // Only another live manager stops the clean-up here, since the sound clock and the host links
  // are then its own. An instance that already reads empty does not.
  if (instance.get() != this && instance) return;
  Debug::Log("GameManager nuked");
  world().device().answersClose = false;  // nobody is left to ask
  Sounds::SetLevelClock({});
  game::Prefs::Save();
  if (loadedCallback_) world().scenes().RemoveLoadedCallback(loadedCallback_);
  LevelHost::instance.Release(this);
  LevelFlowLink::Release(this);
  towersContainer_.reset();
}

void GameManager::Reset() {
  // towerspawner is filled in Start and PrepareScene, so before either has run the component is
  // looked up instead.
  if (TowerSpawnerPro* spawner = towerspawner ? towerspawner.get() : GetComponent<TowerSpawnerPro>()) spawner->Reset();
  if (EventTriggerProxy* button = towerButton.get()) button->Reset();
}

// ---- level preparation ----

void GameManager::TitleSplash() {
  // Picks between fading out the title already on screen and making a fresh splash. The first case
  // needs the first prepared scene (cameFromStart_ still true) and OPENlastLEVEL; later scenes
  // replace any old splash with a new one.
  LVLsettings* lvl = lvlmanager.get();
  const std::string name = lvl ? lvl->levelName : std::string();
  auto showNew = [&] {
    if (parts_.templates.splash.empty()) return static_cast<YearSplashScript*>(nullptr);
    Node* n = world().Instantiate(parts_.templates.splash, nullptr, {});
    YearSplashScript* s = n ? n->GetComponentInChildren<YearSplashScript>(true) : nullptr;
    if (s) {
      if (Node* bg = s->bg.get()) bg->SetLocalScale({ViewWidth() + 6, 7, 1});
      s->ShowSplash(name, currentLvl, instance.get());
    }
    return s;
  };
  if (cameFromStart_ && parts_.OPENlastLEVEL) {
    if (YearSplashScript* title = world().FindObjectOfType<YearSplashScript>()) {
      Ref<Node> titleNode = title->node();
      if (Node* bg = title->bg.get())
        if (Image* img = bg->GetComponent<Image>()) world().tweens().Fade(img, 0, 2).SetEase(Ease::InSine);
      // The wait of 2.5 seconds outlasts the 2 second fade. The music starts even if the title
      // node is gone by then, because only the Destroy depends on the Ref.
      Invoke(
          [titleNode] {
            Sounds::PlayMusic();
            Sounds::RestoreMusic();
            if (Node* t = titleNode.get()) t->world().Destroy(t);
          },
          2.5f);
      return;
    }
    // PrepareScene skips its own start sound while cameFromStart_ is true, so this branch plays
    // it.
    showNew();
    Sounds::PlayStartLevel();
    return;
  }
  for (YearSplashScript* old : world().FindObjectsOfType<YearSplashScript>(true)) world().Destroy(old->node());
  showNew();
}

void GameManager::BackdropFor(int levelSet) {
  // An index outside the list gives an empty name, and an empty name skips that piece: the ground
  // keeps its sprite, and no bloom or vignette is made.
  auto at = [](const std::vector<std::string>& list, int k) {
    return k >= 0 && k < static_cast<int>(list.size()) ? list[static_cast<size_t>(k)] : std::string();
  };
  if (Node* g = parts_.ground.get())
    if (SpriteRenderer* r = g->GetComponent<SpriteRenderer>(); r && !at(parts_.templates.grounds, levelSet).empty())
      r->sprite = at(parts_.templates.grounds, levelSet);
  if (std::string bloom = at(parts_.templates.blooms, levelSet); !bloom.empty()) {
    // Made under the manager, which survives scene changes, so no scene load removes it;
    // PrepareScene destroys it through lBloom_.
    if (Node* b = world().Instantiate(bloom, node(), {})) {
      b->SetPosition({0, 0, 0});
      b->SetLocalScale({ViewWidth(), 8, 1});
      lBloom_ = b;
    }
  }
  if (std::string vignette = at(parts_.templates.vignettes, levelSet); !vignette.empty()) {
    if (Node* v = world().Instantiate(vignette, node(), {})) {
      v->SetLocalPosition({-0.2f, -1, 10});
      cloudsVignette_ = v;
    }
  }
}

void GameManager::ShowLevelInterface(bool shown) {
  // A window left open (or opening) goes with the interface, so it is not found open when the next level comes.
  if (!shown) {
    menus_.HideMenu();
    menus_.HideOptions();
    menus_.HideLevels();
    menus_.CloseQuitDialog();
  }
  for (const Ref<Node>* part : {&parts_.levelInterface, &parts_.leftPanel, &parts_.menus})
    if (Node* n = part->get()) n->SetActive(shown);
}

// Called for the first scene from Start and for later ones from the load callback. The clock and
// the turn cycle start over even without wired menus; nothing else does. Scenes outside play
// return halfway, after the session is replaced but before it is marked prepared.
void GameManager::PrepareScene(const std::string& scene) {
  timeOnLevel = 0;
  turns_.LevelStarts();
  if (!menus_.wired()) return;
  Debug::Log("Preparing scene '" + scene + "'");
  turns_.BoardChanged();
  menus_.SetLevelsClosable(true);
  const bool outsidePlay = scene::IsOutsidePlay(scene);
  ShowLevelInterface(!outsidePlay);
  {
    // The new session is filled beside the old one, because it may take over the record or the
    // board from session_ before the move overwrites it.
    LevelSession fresh;
    if (scene::IsEnding(scene)) fresh.KeepRecordOf(session_);
    if (outsidePlay) fresh.KeepBoardOf(session_);
    session_ = std::move(fresh);
  }
  canDoActions = true;
  wormClaims.Clear();

  // Past the last level only the ending itself goes unprepared: the level its tap goes back to is a level like any
  // other, and takes its number from its settings again.
  if (currentLvl != lastLevelId + 1 || scene != scene::kEnd) {
    if (outsidePlay) {
      if (Node* b = lBloom_.get()) world().Destroy(b);
      if (Node* v = cloudsVignette_.get()) world().Destroy(v);
      const std::vector<std::string>& blooms = parts_.templates.blooms;
      if (scene == scene::kFakeEnd && blooms.size() > 4 && !blooms[4].empty())
        if (Node* b = world().Instantiate(blooms[4], node(), {})) {
          b->SetPosition({0, 0, 0});
          b->SetLocalScale({ViewWidth(), 8, 1});
          lBloom_ = b;
        }
      return;
    }
    Node* settingsNode = world().FindWithTag(tag::kLevelSettings);
    lvlmanager = settingsNode ? settingsNode->GetComponent<LVLsettings>() : nullptr;
    // A warp level does not overwrite currentLvl, which still holds the number from before the
    // jump.
    if (!win_.inWarp() && lvlmanager) currentLvl = lvlmanager->level;

    turns_.CancelPendingTurn();
    // This must come before TitleSplash: the title's fade is a tween as well, and killing the
    // tweens afterwards would stop it.
    world().tweens().KillAll();

    TowerSpawnerPro* spawner = towerspawner ? towerspawner.get() : GetComponent<TowerSpawnerPro>();
    towerspawner = spawner;
    towersContainer_ = world().FindWithTag(tag::kTowersContainer);
    Node* boardNode = world().FindWithTag(tag::kTileset);
    Tileset* board = boardNode ? boardNode->GetComponent<Tileset>() : nullptr;
    session_.UseBoard(board);
    if (spawner) {
      spawner->Reset(lvlmanager.get());
      spawner->towerContainer = towersContainer_;
      spawner->tileset = board;
    }

    if (EventTriggerProxy* button = towerButton.get()) button->Restart();
    if (BoxController* queue = parts_.boxController.get()) queue->Restart(lvlmanager.get());

    win_.special().ResetFigure();

    TitleSplash();

    turns_.UnlockNextTower(true);
    if (Button* b = parts_.restartButton.get()) b->interactable = false;

    const std::string& lesson = parts_.templates.towerDragTutorial;
    if (currentLvl == 0 && !lesson.empty()) {
      Node* spot = parts_.towerDragTutorialContainer.get();
      if (Node* tutorial = world().Instantiate(lesson, spot, {})) {
        if (spot) tutorial->SetPosition(spot->position());
        tutorial->SetActive(false);
        // It goes with the first tower built (TowerBuild), not the first press: a drop that misses brings it back.
        turns_.KeepDragLesson(tutorial);
      }
    }
  }

  if (!cameFromStart_) {
    Sounds::PlayStartLevel();
    win_.showWhiteTint(false, 0);
    if (Node* ghost = world().Find("GhostTutorial(Clone)")) world().Destroy(ghost);
    if (Node* fx = parts_.restartFlareFx.get()) fx->SetActive(false);
  }

  std::vector<Ref<Node>> houses;
  for (Node* h : world().FindNodesWithTag(tag::kHouse)) houses.push_back(h);
  session_.UseHouses(std::move(houses));
  win_.LevelStarts();
  session_.SetPrepared(true);
  // Cleared this late because TitleSplash and the start sound above still read it for the first
  // scene.
  cameFromStart_ = false;

  LVLsettings* lvl = lvlmanager.get();
  if (lvl && lvl->isCreepInterface()) {
    // A panel that is already there is reused. A level without the creep interface removes it
    // below, and the next one that needs it makes a new one.
    if (!creepedUI && !parts_.templates.creepedUIPrefab.empty()) {
      Node* parent = parts_.boxController ? parts_.boxController->node() : node();
      if (Node* panel = world().Instantiate(parts_.templates.creepedUIPrefab, parent, parent->position())) {
        panel->SetActive(false);
        creepedUI = panel;
      }
    }
  } else if (Node* panel = creepedUI.get()) {
    world().Destroy(panel);
    creepedUI.reset();
  }

  // The old backdrop goes before BackdropFor stores new nodes in the same two fields, or the old
  // nodes would be lost track of. Past lastLevelId the scene stays without one.
  if (Node* b = lBloom_.get()) world().Destroy(b);
  if (Node* v = cloudsVignette_.get()) world().Destroy(v);
  lBloom_.reset();
  cloudsVignette_.reset();
  if (currentLvl <= lastLevelId) BackdropFor(specialLevels.LevelSetOf(currentLvl, win_.inWarp()));

  win_.special().HidePictures();
  menus_.LevelPrepared();
  if (LessonCard* card = menus_.parts().lessonCard.get(); card && !scene::IsEnding(scene) && lvlmanager)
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
  if (KeyboardPlay* keys = parts_.keyboardPlay.get()) keys->HandleKeys();
  menus_.AnswerQuitKeys();
  history_.Update(dt);
  timeOnLevel += dt;
  ShakeScreen();
  menus_.CheckHideWindows();
  win_.special().EndingExplosions(*this);
  // The undo history gets its opening entry once the level is more than 0.2 seconds old. The mark
  // lives in the session, so the save runs once and not on each later frame.
  if (timeOnLevel > 0.2f && !session_.savedOriginal()) {
    history_.SaveHistory();
    session_.MarkOriginalSaved();
  }
  ShowDragLesson();
  turns_.RunLockCountdowns();
  win_.WinCheck();
}

void GameManager::ShowDragLesson() {
  // The hand waits while a tower is carried or a card shows, and comes back until a tower stands.
  if (currentLvl != 0 || timeOnLevel <= 5) return;
  Node* t = turns_.dragLesson();
  if (!t) return;
  const TowerSpawnerPro* spawner = towerspawner.get();
  const bool show = !(spawner && spawner->dragging) && !menus_.LessonShown();
  // Acts only on a change, so Play is called once when the hand comes back and not on each frame
  // it is shown.
  if (show == t->activeSelf()) return;
  t->SetActive(show);
  if (Animator* a = show ? t->GetComponentInChildren<Animator>() : nullptr) a->Play(a->state());
}

void GameManager::ContinueWithLevel(int level) {
  currentLvl = level;
  world().scenes().LoadScene(menus_.PlayableLevelScene(level));
}

void GameManager::ResetProgress() {
  SaveControl::ResetProgress();
  // Progress starts over at level 0, outside any warp level.
  win_.LeaveWarp();
  // In a warp PrepareScene would not take the number from level 0's settings, so the warp must end
  // before this load.
  world().scenes().LoadScene(scene::Level(0));
  Sounds::VolumeMusic(0);
  menus_.HideOptions();
}

void GameManager::OnJumpWarp(int sceneWarpNumber) { win_.Warp(scene::Warp(sceneWarpNumber)); }

void GameManager::spawnExplosion(Node* target, bool reverse) {
  const std::string& explosion = parts_.templates.bombExplosionPrefab;
  if (explosion.empty() || !target || !world().templates().Has(explosion)) return;
  Node* fx = world().Instantiate(explosion, node(), target->position());
  if (!fx) return;
  if (Animator* a = fx->GetComponentInChildren<Animator>()) a->SetBool("reverse", reverse);
}

void GameManager::ScreenShake(float amount) {
  // With reduced motion the request is dropped, so ShakeScreen keeps the camera centred.
  if (!world().reducedMotion) shakePower_ = amount;
}

void GameManager::ShakeScreen() {
  Camera* cam = world().mainCamera();
  Node* camNode = cam ? cam->node() : nullptr;
  if (shakePower_ <= 0.01f) {
    shakePower_ = 0;
    // Between shakes x and y go back to 0 on each frame, so a camera moved sideways elsewhere
    // would not stay there; z is kept.
    if (camNode) camNode->SetPosition({0, 0, camNode->position().z});
    return;
  }
  // Power falls to 65 percent per frame, not per second: the default 0.08 gives 0.052, 0.034,
  // 0.022, 0.014 and 0.009, and the sixth frame finds it at or below 0.01 and stops.
  shakePower_ *= 0.65f;
  const float p = world().random().Range(0, 2) == 0 ? shakePower_ : -shakePower_;
  if (camNode) camNode->SetPosition({p, p, camNode->position().z});
}

bool GameManager::isCreepInterface() const {
  const LVLsettings* s = lvlmanager.get();
  return s && s->isCreepInterface();
}

}  // namespace sf
