// What the level flow needs of the menus and collectibles: closing the windows, the language click, the per-level
// finds and the warp jump. The paged level select redraws itself through pushGoodLevel once its window is wired.
#include <algorithm>

#include "audio/sounds.h"
#include "flow/game_manager.h"
#include "flow/progress.h"
#include "platform/collider.h"
#include "platform/camera.h"
#include "platform/debug.h"
#include "platform/node.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/options_window.h"

namespace sf {

namespace {
// True when the pointer went down this frame on no collider carrying `tag`.
bool PressedOutside(World& world, const std::string& tag) {
  if (!world.input().pointerDown()) return false;
  Camera* cam = world.mainCamera();
  if (!cam) return false;
  const Vec3 p = cam->ScreenToWorldPoint(world.input().pointerPosition());
  for (Collider2D* c : Physics2D::OverlapPointAll(world, p.xy()))
    if (c->node()->CompareTag(tag)) return false;
  return true;
}
}  // namespace

void GameManager::pushGoodLevel(int) {
  // The level select's slots are drawn by its window; without one there is nothing to redraw.
}

void GameManager::ClickLanguage(int which) {
  Debug::Log("Click: " + std::to_string(which));
  if (which < 0) which = 0;
  languageChosen = which;
  SaveProgress(false);
  if (Node* options = optionsMenu.get())
    if (OptionsWindow* window = options->GetComponentInChildren<OptionsWindow>(true)) window->UpdateStrings();
  Sounds::PlayButtonClick();
}

void GameManager::ShowLevels() {
  Node* levels = levelSelect.get();
  if (!levels) return;
  TweenEngine& tw = world().tweens();
  if (!levels->activeSelf()) {
    levels->SetActive(true);
    tw.Kill(levels->id());
    tw.LocalMoveY(levels, -210, 0.3f);
    Sounds::PlayButtonClick();
  } else if (canHideOptions) {
    HideLevels();
    Sounds::PlayButtonClick();
  }
}

void GameManager::HideLevels() {
  Node* levels = levelSelect.get();
  if (!levels || !canHideOptions || !levels->activeSelf()) return;
  TweenEngine& tw = world().tweens();
  tw.Kill(levels->id());
  Ref<Node> ref = levels;
  tw.LocalMoveY(levels, -600, 0.3f).OnComplete([ref] {
    if (Node* l = ref.get()) l->SetActive(false);
  });
}

void GameManager::HideOptions() {
  Node* options = optionsMenu.get();
  if (!options || !options->activeSelf()) return;
  TweenEngine& tw = world().tweens();
  tw.Kill(options->id());
  Ref<Node> ref = options;
  tw.LocalMoveY(options, 600, 0.3f).OnComplete([ref] {
    if (Node* o = ref.get()) o->SetActive(false);
  });
}

void GameManager::CheckHideOptions() {
  Node* options = optionsMenu.get();
  if (options && options->activeSelf() && PressedOutside(world(), "OptionsWindow")) HideOptions();
}

void GameManager::CheckHideLevels() {
  Node* levels = levelSelect.get();
  if (levels && levels->activeSelf() && PressedOutside(world(), "LevelsWindow")) HideLevels();
}

void GameManager::CheckHideMenu() {
  Node* menu = MenuBtnHolder.get();
  if (!menu || menu->localPosition().x < -130 || !PressedOutside(world(), "BtnHolder")) return;
  world().tweens().Kill(menu->id());
  world().tweens().LocalMoveX(menu, -136, 0.2f);
}

void GameManager::OnGotStrawberry() {
  strawberryGot = 1;
  SaveProgress(false);
  pushGoodLevel(currentLvl);
}

void GameManager::GotWarp() {
  GameManager* gm = instance.get();
  if (!gm) return;
  warpGot = 1;
  gm->SaveProgress(false);
  gm->warpzone = false;
}

void GameManager::OnGotEaster() {
  easterGot = 1;
  SaveProgress(false);
  pushGoodLevel(currentLvl);
}

void GameManager::OnJumpWarp(int sceneWarpNumber) { Warp("LVLwarp" + std::to_string(sceneWarpNumber)); }

void GameManager::Warp(const std::string& scene) {
  warpzone = true;
  Sounds::VolumeMusic(0);
  Debug::Log("Warping to " + scene);
  LoadScene(scene);
}

}  // namespace sf
