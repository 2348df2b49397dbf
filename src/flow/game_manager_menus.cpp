// GameManager's menus: the slide-out menu bar, the options window, the paged level select that shows which levels
// are open and what was found in them, the language buttons, the progress reset and the quit question; and the
// per-level finds (strawberry, warp, easter egg) with the warp jump.
#include <algorithm>

#include "audio/sounds.h"
#include "flow/game_manager.h"
#include "flow/lesson_card.h"
#include "flow/progress.h"
#include "flow/studio_link.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/debug.h"
#include "platform/node.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/options_window.h"
#include "presentation/scene_names.h"
#include "presentation/tags.h"
#include "store/save_control.h"
#include "store/services_manager.h"

namespace sf {

namespace {

// Slide targets in local units. Other checks lean on them: ShowMenu takes x below 0 as hidden, and
// CheckHideMenu takes x below -130 as already away, 6 units short of the end position.
constexpr float kMenuShownX = 82, kMenuHiddenX = -136;
constexpr float kOptionsShownY = 120, kOptionsHiddenY = 600;
constexpr float kLevelsShownY = -210, kLevelsHiddenY = -600;
constexpr int kSlotsPerPage = 18;
constexpr int kLastPage = 4;
// The final button's slot on the last page: 7 + 4 x 18 = 79 opens "FINAL".
constexpr int kFinalSlot = 7;
constexpr int kFinalLevel = 79;
// ClickLevel turns a slot into slot + 18 x page, and the final scene opens only when that sum is
// kFinalLevel, so these constants must agree.
static_assert(kFinalSlot + kLastPage * kSlotsPerPage == kFinalLevel);

// True when the pointer went down this frame on no collider carrying `tag`.
bool PressedOutside(World& world, std::string_view tag) {
  // Without a press or a camera the answer is false, which leaves an open window open.
  if (!world.input().pointerDown()) return false;
  Camera* cam = world.mainCamera();
  if (!cam) return false;
  const Vec3 p = cam->ScreenToWorldPoint(world.input().pointerPosition());
  for (Collider2D* c : Physics2D::OverlapPointAll(world, p.xy()))
    if (c->node()->CompareTag(tag)) return false;
  return true;
}

bool Contains(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

void Show(const Ref<Node>& n, bool on) {
  if (Node* node = n.get()) node->SetActive(on);
}

// The first text label among a node's descendants.
Text* LabelOf(Node* n) { return n ? n->GetComponentInChildren<Text>(true) : nullptr; }

// Slides a window along one axis and, when asked, deactivates it at the end of the slide.
void Slide(World& world, Node* window, bool alongX, float to, float seconds, bool deactivate) {
  TweenEngine& tw = world.tweens();
  // Drops the window's running slide, so two slides never pull it at once.
  tw.Kill(window->id());
  Tween t = alongX ? tw.LocalMoveX(window, to, seconds) : tw.LocalMoveY(window, to, seconds);
  if (!deactivate) return;
  Ref<Node> ref = window;
  t.OnComplete([ref] {
    if (Node* w = ref.get()) w->SetActive(false);
  });
}

const std::vector<int>& StrawberriesLevels() {
  // The function returns a reference, so without a store it needs an empty list that outlives the
  // call.
  static const std::vector<int> none;
  return SaveControl::instance ? SaveControl::instance->StrawberriesLevels : none;
}
const std::vector<int>& WarpLevels() {
  static const std::vector<int> none;
  return SaveControl::instance ? SaveControl::instance->WarpLevels : none;
}

}  // namespace

// ---- the windows ----

void GameManager::ShowMenu() {
  Node* menu = MenuBtnHolder.get();
  // Put away with the rest of the interface (a scene outside the levels): nothing to open.
  if (!menu || !menu->activeInHierarchy()) return;
  // The position decides, not menuShown_: pressed in mid-slide at x = -20 the bar opens, at x = 50
  // it closes.
  const float x = menu->localPosition().x;
  menuShown_ = x < 0;
  Slide(world(), menu, true, menuShown_ ? kMenuShownX : kMenuHiddenX, 0.2f, false);
  Sounds::PlayButtonClick();
}

void GameManager::HideMenu() {
  menuShown_ = false;
  if (Node* menu = MenuBtnHolder.get()) Slide(world(), menu, true, kMenuHiddenX, 0.2f, false);
}

void GameManager::CheckHideMenu() {
  Node* menu = MenuBtnHolder.get();
  // A bar at rest in its hidden place, x = -136, is skipped here, so presses elsewhere do not
  // start the slide again.
  if (!menu || menu->localPosition().x < -130 || !PressedOutside(world(), tag::kMenuButtons)) return;
  HideMenu();
}

void GameManager::ShowOptions() {
  Node* options = menuParts.optionsMenu.get();
  if (options && options->activeSelf()) {
    HideOptions();
  } else if (options) {
    options->SetActive(true);
    optionsShown_ = true;
    Slide(world(), options, false, kOptionsShownY, 0.3f, false);
  }
  Sounds::PlayButtonClick();
}

void GameManager::HideOptions() {
  Node* options = menuParts.optionsMenu.get();
  if (!options || !options->activeSelf()) return;
  // optionsShown_ turns false at once, while the node stays active until the slide ends;
  // CheckHideOptions and ShowOptions go by the node.
  optionsShown_ = false;
  Slide(world(), options, false, kOptionsHiddenY, 0.3f, true);
}

void GameManager::CheckHideOptions() {
  Node* options = menuParts.optionsMenu.get();
  if (options && options->activeSelf() && PressedOutside(world(), tag::kOptionsWindow)) HideOptions();
}

void GameManager::ShowLevels() {
  Node* levels = menuParts.levelSelect.get();
  if (!levels) return;
  if (!levels->activeSelf()) {
    levels->SetActive(true);
    levelsShown_ = true;
    Slide(world(), levels, false, kLevelsShownY, 0.3f, false);
    Sounds::PlayButtonClick();
  } else if (canHideOptions) {
    HideLevels();
    Sounds::PlayButtonClick();
  }
}

void GameManager::HideLevels() {
  Node* levels = menuParts.levelSelect.get();
  // canHideOptions also holds the level select open: while it is false this returns before
  // anything changes, whoever called.
  if (!canHideOptions || !levels || !levels->activeSelf()) return;
  levelsShown_ = false;
  Slide(world(), levels, false, kLevelsHiddenY, 0.3f, true);
}

void GameManager::CheckHideLevels() {
  Node* levels = menuParts.levelSelect.get();
  if (levels && levels->activeSelf() && PressedOutside(world(), tag::kLevelsWindow)) HideLevels();
}

bool GameManager::QuitDialogShown() const {
  const Node* d = menuParts.quitDialog.get();
  return d && d->activeSelf();
}

bool GameManager::LessonShown() const {
  const LessonCard* card = menuParts.lessonCard.get();
  return card && card->Shown();
}

void GameManager::ShowHowToPlay() {
  Sounds::PlayButtonClick();
  HideOptions();
  if (LessonCard* card = menuParts.lessonCard.get()) card->ShowAll();
}

bool GameManager::LevelInProgress() const {
  // Something must be at stake: a turn taken or a tower standing, in a prepared level whose tint
  // is not up. Otherwise AskQuit quits without a question.
  return preparedScene && !session_.tintShown && (session_.turnId > 0 || !session_.buildTowers.empty());
}

void GameManager::AskQuit() {
  Sounds::PlayButtonClick();
  Node* dialog = menuParts.quitDialog.get();
  if (!LevelInProgress() || !dialog) {
    QuitApplication();
    return;
  }
  dialog->SetActive(true);
  // Opens with a small pop from 0.8 to full size; an older scale tween is killed first so it
  // cannot fight the new one.
  dialog->SetLocalScale({0.8f, 0.8f, 1});
  world().tweens().Kill(dialog->id());
  world().tweens().Scale(dialog, 1, 0.15f).SetEase(Ease::OutCubic);
}

void GameManager::CloseQuitDialog() {
  if (Node* dialog = menuParts.quitDialog.get()) dialog->SetActive(false);
}

// ---- the level select ----

void GameManager::ChangeLevelPage(int change) {
  // The clamp makes a step past either end land on the same page, which is then redrawn.
  levelSelectPage = std::clamp(levelSelectPage + change, 0, kLastPage);
  pushGoodLevel(currentLvl);
  if (timeOnLevel > 0.2f) Sounds::PlayButtonClick();
}

// With firstNotWon at 12, level 12 is open and level 13 is locked.
bool GameManager::LevelLocked(int level, int firstNotWon) const {
  // A level the game does not hold yet cannot be opened, whatever the progress says.
  return level > firstNotWon || !world().scenes().Has(scene::Level(level));
}

// Redraws the whole page shown from the store's records, so it can be called after a change of
// page, level or finds. The level passed in is used for the highlight alone. It goes from general
// to particular: defaults for the arrows and final buttons, then the 18 slots, the highlight, and
// last the extras of the last page. Later steps override earlier ones, so their order matters.
void GameManager::pushGoodLevel(int which) {
  const int first = Progress::LastWonLevel();
  const std::vector<int>& berries = StrawberriesLevels();
  const std::vector<int>& warps = WarpLevels();
  const int page = levelSelectPage;
  auto setSprite = [](const Ref<Button>& b, const std::string& sprite) {
    if (Button* button = b.get()) button->sprite = sprite;
  };

  for (Button* arrow : {menuParts.changePageLeft.get(), menuParts.changePageRight.get()})
    if (arrow) arrow->interactable = true;
  for (Button* fin : {menuParts.finalbtn.get(), menuParts.finalWarpbtn.get()})
    if (fin) {
      fin->interactable = false;
      fin->node()->SetActive(false);
    }

  for (int j = 0; j < kSlotsPerPage; ++j) {
    const size_t i = static_cast<size_t>(j);
    // Slot 3 on page 2 is level 3 + 36 = 39 and is labelled 40, since levels count from 0.
    const int level = j + kSlotsPerPage * page;
    const bool strawberry = Contains(berries, level);
    // The strawberry sprite marks a level that has a strawberry; the small icon further down shows
    // only once it has been found.
    setSprite(menuParts.lvlBtns[i], strawberry ? menuParts.strawlevelBtn : menuParts.levelBtn);
    if (Text* label = LabelOf(menuParts.lvlBtns[i] ? menuParts.lvlBtns[i]->node() : nullptr))
      label->SetText(std::to_string(level + 1));
    Show(menuParts.lvlstrawberriesBtns[i], false);
    Show(menuParts.lvlwarpsBtns[i], false);
    if (LevelLocked(level, first)) {
      if (Button* b = menuParts.lvlBtns[i].get()) b->interactable = false;
      setSprite(menuParts.lvlBtns[i], strawberry ? menuParts.strawlevelDisBtn : menuParts.levelDisBtn);
    } else {
      if (Button* b = menuParts.lvlBtns[i].get()) b->interactable = true;
      if (strawberry && SaveControl::Recorded(&SaveControl::strawberryGot, level) > 0)
        Show(menuParts.lvlstrawberriesBtns[i], true);
      // A warp found in the level shows on its slot as well.
      if (Contains(warps, level) && SaveControl::Recorded(&SaveControl::warpGot, level) > 0)
        Show(menuParts.lvlwarpsBtns[i], true);
    }
    if (Node* label = menuParts.lvltxtsBtns[i].get()) {
      const Vec3 p = label->localPosition();
      label->SetLocalPosition({strawberry ? -17.0f : 0.0f, p.y, p.z});
    }
  }

  if (which >= kSlotsPerPage * page && which < kSlotsPerPage * page + kSlotsPerPage) {
    const int s = which % kSlotsPerPage;
    // Slot 6 of the last page (level 78) gets no highlight, nor does any slot while warpzone is
    // set.
    if (!(s == 6 && page == kLastPage) && !warpzone) {
      std::string sprite = menuParts.clickedLevelBtn;
      if (Contains(berries, which)) sprite = menuParts.strawclickedLevelBtn;
      // Checked last, so a level on both lists takes the warp sprite.
      if (Contains(warps, which)) sprite = menuParts.warpclickedLevelBtn;
      setSprite(menuParts.lvlBtns[static_cast<size_t>(s)], sprite);
    }
  }

  // Brings back the slots the last page hides below; without this they would stay away after
  // leaving it.
  for (int j = 6; j < kSlotsPerPage; ++j)
    if (Button* b = menuParts.lvlBtns[static_cast<size_t>(j)].get()) b->node()->SetActive(true);

  Show(menuParts.lastPageRow, page == kLastPage);
  if (page == kLastPage) {
    Show(menuParts.lvlwarpsBtns[18], false);
    // The last page keeps slots 0 to 5, levels 72 to 77. Indexes 18 and 19 lie beyond the regular
    // 18 slots and carry the extras for the strawberry and warp totals.
    for (int j = 6; j < 20; ++j)
      if (Button* b = menuParts.lvlBtns[static_cast<size_t>(j)].get()) b->node()->SetActive(false);
    for (Button* fin : {menuParts.finalbtn.get(), menuParts.finalWarpbtn.get()})
      if (fin) fin->node()->SetActive(true);
    Show(menuParts.lvltxtsBtns[19], true);
    Show(menuParts.lvltxtsBtns[18], true);
    Show(menuParts.lvlstrawberriesBtns[18], true);
    Show(menuParts.lvlwarpsBtns[19], true);
    Show(menuParts.padlockfinale, true);
    Show(menuParts.padlockfinalewarp, true);

    int found = 0;
    for (int level : berries)
      if (SaveControl::Recorded(&SaveControl::strawberryGot, level) == 1) ++found;
    // The final level needs both: a progress number of at least 77 and each listed strawberry
    // recorded as found.
    if (first > 76 && found == static_cast<int>(berries.size())) {
      if (Button* fin = menuParts.finalbtn.get()) fin->interactable = true;
      // The padlock and the question mark go; the count keeps its icon.
      Show(menuParts.padlockfinale, false);
      Show(menuParts.lvltxtsBtns[18], false);
    }
    if (Text* t = menuParts.strawberryText.get())
      t->SetText(std::to_string(found) + " / " + std::to_string(berries.size()));

    int warpsFound = 0;
    for (int level : warps)
      if (SaveControl::Recorded(&SaveControl::warpGot, level) == 1) ++warpsFound;
    if (warpsFound == static_cast<int>(warps.size())) {
      if (Button* fin = menuParts.finalWarpbtn.get()) fin->interactable = true;
      Show(menuParts.padlockfinalewarp, false);
      Show(menuParts.lvltxtsBtns[19], false);
      Show(menuParts.lvlstrawberriesBtns[19], false);
    }
    if (Text* t = menuParts.warpText.get())
      t->SetText(std::to_string(warpsFound) + " / " + std::to_string(warps.size()));
    if (Button* right = menuParts.changePageRight.get()) right->interactable = false;
  }
  if (page == 0)
    if (Button* left = menuParts.changePageLeft.get()) left->interactable = false;
  if (Button* fin = menuParts.finalWarpbtn.get()) fin->node()->SetActive(false);
  // Page 2 reads 3 / 5.
  if (Text* t = menuParts.pageText.get()) t->SetText(std::to_string(page + 1) + " / " + std::to_string(kLastPage + 1));
}

// Reads the state back from what pushGoodLevel last put on the button, so it is right only after
// that has run for this page. An index outside 0 to 19 or an unwired button counts as Locked.
GameManager::SlotState GameManager::SlotStateOf(int slot) const {
  const Button* b = slot >= 0 && slot < 20 ? menuParts.lvlBtns[static_cast<size_t>(slot)].get() : nullptr;
  if (!b) return SlotState::Locked;
  const std::string& s = b->sprite;
  if (s == menuParts.clickedLevelBtn || s == menuParts.strawclickedLevelBtn || s == menuParts.warpclickedLevelBtn)
    return SlotState::Current;
  if (!b->interactable) return SlotState::Locked;
  return SlotState::Open;
}

void GameManager::ClickLevel(int which, bool slot) {
  // The strawberry gate opens the level select over its won board, and the player leaves it by a pick.
  if (allPowered && currentLvl != specialLevels.strawberryGateLevel) return;
  Debug::Log("ClickLevel: " + std::to_string(which));
  // Slot 7 on page 4 gives 7 + 72 = 79, the final scene; with slot false, the number passed in is
  // already a level.
  const int level = slot ? which + kSlotsPerPage * levelSelectPage : which;
  // The slot of the level being played does nothing (outside warp levels), on whatever page it is.
  if (level == currentLvl && !warpzone) return;
  // Cleared before the load, so the picked level is not treated as a warp level.
  warpzone = false;
  LoadScene(level == kFinalLevel ? std::string(scene::kFinal) : PlayableLevelScene(level));
  Sounds::VolumeMusic(0);
}

// ---- options ----

void GameManager::ClickLanguage(int which) {
  Debug::Log("Click: " + std::to_string(which));
  if (which < 0) which = 0;
  languageChosen = which;
  for (size_t i = 0; i < menuParts.languageBtns.size(); ++i)
    if (Image* img = menuParts.languageBtns[i].get())
      img->sprite = static_cast<int>(i) == which ? menuParts.clickedLangaugeBtn : menuParts.langaugeBtn;
  SaveProgress(false);
  // The options may be closed at this point, so the search includes inactive children.
  if (Node* options = menuParts.optionsMenu.get())
    if (OptionsWindow* window = options->GetComponentInChildren<OptionsWindow>(true)) window->UpdateStrings();
  Sounds::PlayButtonClick();
}

void GameManager::ShowAchievements() {
  Sounds::PlayButtonClick();
  ServicesManager::ShowAchievements();
}

// ---- finds ----

void GameManager::OnGotStrawberry() {
  session_.strawberryGot = 1;
  // The find is set in the session and saved before the redraw, because pushGoodLevel reads the
  // store and not the session.
  SaveProgress(false);
  pushGoodLevel(currentLvl);
  // More than 9 means the tenth strawberry earns it, and later ones call it again.
  if (SaveControl* store = SaveControl::instance.get(); store && store->CountStrawberries() > 9)
    ServicesManager::FreeganinAchievement();
}

void GameManager::GotWarp() {
  // This find does not redraw the level select; its icon appears at the next pushGoodLevel.
  session_.warpGot = 1;
  SaveProgress(false);
  warpzone = false;
}

void GameManager::OnGotEaster() {
  session_.easterGot = 1;
  SaveProgress(false);
  pushGoodLevel(currentLvl);
}

void GameManager::OnJumpWarp(int sceneWarpNumber) { Warp(scene::Warp(sceneWarpNumber)); }

void GameManager::Warp(const std::string& scene) {
  // A gate to a warp level the game does not hold leaves the level as it is (and not marked as a warp level).
  if (!world().scenes().Has(scene)) {
    Debug::LogError("Warping to " + scene + ": there is no such level");
    return;
  }
  if (StudioLink::Trial()) return;  // a design's gate leads nowhere yet
  // Set only after both checks, so a refused jump leaves the flag as it was. While it is set,
  // ClickLevel lets the player pick the level numbered currentLvl again.
  warpzone = true;
  Sounds::VolumeMusic(0);
  Debug::Log("Warping to " + scene);
  LoadScene(scene);
}

// The level select's pictures on a draw layer (the strawberry gate shows it over everything).
void GameManager::LevelSelectOnLayer(DrawLayer layer) {
  Node* levels = menuParts.levelSelect.get();
  if (!levels) return;
  // Elements, sprites and canvases each carry a layer of their own, so each kind is set. Inactive
  // children are included, so slots hidden on this page are right when another page shows them.
  for (UIElement* e : levels->GetComponentsInChildren<UIElement>(true)) e->layer = layer;
  for (SpriteRenderer* r : levels->GetComponentsInChildren<SpriteRenderer>(true)) r->layer = layer;
  for (Canvas* c : levels->GetComponentsInChildren<Canvas>(true)) c->layer = layer;
}

}  // namespace sf
