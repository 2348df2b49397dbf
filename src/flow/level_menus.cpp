/*
 * Runs the windows around a level: the menu bar, options, level select and quit dialog, along with
 * the choice of level and language and leaving the game. Windows slide between fixed shown and
 * hidden places, and the options and level select stay active until their closing slide ends.
 * pushGoodLevel redraws the level select page from the saved progress, and both page changes and a
 * newly prepared level go through it. SlotStateOf later reads a slot's state back from the sprite
 * and interactable flag left there, so the redraw has to come first.
 */
#include "flow/level_menus.h"

#include <algorithm>

#include "audio/sounds.h"
#include "flow/game_manager.h"
#include "flow/lesson_card.h"
#include "flow/progress.h"
#include "flow/studio_link.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/debug.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/render.h"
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

// ShowMenu tells open from closed by the sign of x, so the shown place must stay at or above 0 and
// the hidden one below it.
constexpr float kMenuShownX = 82, kMenuHiddenX = -136;
constexpr float kOptionsShownY = 120, kOptionsHiddenY = 600;
constexpr float kLevelsShownY = -210, kLevelsHiddenY = -600;
// Pages count from 0 and a level is its slot + 18 x page, so the last page starts at level 72.
constexpr int kSlotsPerPage = 18;
constexpr int kLastPage = 4;
// The final button's slot on the last page: 7 + 4 x 18 = 79 opens "FINAL".
constexpr int kFinalSlot = 7;
constexpr int kFinalLevel = 79;
static_assert(kFinalSlot + kLastPage * kSlotsPerPage == kFinalLevel);

// True when the pointer went down this frame on no collider carrying `tag`.
bool PressedOutside(World& world, std::string_view tag) {
  if (!world.input().pointerDown()) return false;
  Camera* cam = world.mainCamera();
  // Without a camera the point cannot be placed in the world, so the press does not count as
  // outside and no window closes.
  if (!cam) return false;
  const Vec3 p = cam->ScreenToWorldPoint(world.input().pointerPosition());
  // One collider with the tag anywhere under the point is enough to make the press an inside one,
  // whatever else lies there.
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
  // A slide still running on this window is killed first, so that two do not pull at its position
  // at once.
  tw.Kill(window->id());
  Tween t = alongX ? tw.LocalMoveX(window, to, seconds) : tw.LocalMoveY(window, to, seconds);
  if (!deactivate) return;
  // The callback runs after this function has returned, so it keeps a Ref and looks the window up
  // again in case it has been destroyed by then.
  Ref<Node> ref = window;
  t.OnComplete([ref] {
    if (Node* w = ref.get()) w->SetActive(false);
  });
}

// The static empty list gives the returned reference something lasting to point at while there is
// no SaveControl. WarpLevels does the same.
const std::vector<int>& StrawberriesLevels() {
  static const std::vector<int> none;
  return SaveControl::instance ? SaveControl::instance->StrawberriesLevels : none;
}
const std::vector<int>& WarpLevels() {
  static const std::vector<int> none;
  return SaveControl::instance ? SaveControl::instance->WarpLevels : none;
}

}  // namespace

// One part, the left page arrow, stands for the whole set of parts being connected.
bool LevelMenus::wired() const { return static_cast<bool>(parts_.changePageLeft); }

// ---- the windows ----

void LevelMenus::ShowMenu() {
  Node* menu = parts_.MenuBtnHolder.get();
  // Put away with the rest of the interface (a scene outside the levels): nothing to open.
  if (!menu || !menu->activeInHierarchy()) return;
  // The direction comes from where the bar is now, not from menuShown_. A press in mid-slide at x
  // = -50 therefore opens it, whichever way it was moving.
  const float x = menu->localPosition().x;
  menuShown_ = x < 0;
  Slide(gm_.world(), menu, true, menuShown_ ? kMenuShownX : kMenuHiddenX, 0.2f, false);
  Sounds::PlayButtonClick();
}

void LevelMenus::HideMenu() {
  menuShown_ = false;
  if (Node* menu = parts_.MenuBtnHolder.get()) Slide(gm_.world(), menu, true, kMenuHiddenX, 0.2f, false);
}

// The limit of -130 lies just short of the hidden place at -136, so a bar at rest there, or within
// 6 units of it, is not sent away again by every press elsewhere.
void LevelMenus::CheckHideMenu() {
  Node* menu = parts_.MenuBtnHolder.get();
  if (!menu || menu->localPosition().x < -130 || !PressedOutside(gm_.world(), tag::kMenuButtons)) return;
  HideMenu();
}

// Works as a toggle on the node's active state. That state lasts until the closing slide ends, so
// a press during those 0.3 s starts the close again rather than reopening.
void LevelMenus::ShowOptions() {
  Node* options = parts_.optionsMenu.get();
  if (options && options->activeSelf()) {
    HideOptions();
  } else if (options) {
    options->SetActive(true);
    optionsShown_ = true;
    Slide(gm_.world(), options, false, kOptionsShownY, 0.3f, false);
  }
  Sounds::PlayButtonClick();
}

// Plays no sound itself; callers that answer a button add the click.
void LevelMenus::HideOptions() {
  Node* options = parts_.optionsMenu.get();
  if (!options || !options->activeSelf()) return;
  optionsShown_ = false;
  Slide(gm_.world(), options, false, kOptionsHiddenY, 0.3f, true);
}

void LevelMenus::CheckHideOptions() {
  Node* options = parts_.optionsMenu.get();
  if (options && options->activeSelf() && PressedOutside(gm_.world(), tag::kOptionsWindow)) HideOptions();
}

// Also a toggle, but canHideOptions_ decides here whether the level select may be closed. While it
// is false, a press on an open level select does nothing and makes no sound.
void LevelMenus::ShowLevels() {
  Node* levels = parts_.levelSelect.get();
  if (!levels) return;
  if (!levels->activeSelf()) {
    levels->SetActive(true);
    levelsShown_ = true;
    Slide(gm_.world(), levels, false, kLevelsShownY, 0.3f, false);
    Sounds::PlayButtonClick();
  } else if (canHideOptions_) {
    HideLevels();
    Sounds::PlayButtonClick();
  }
}

void LevelMenus::HideLevels() {
  Node* levels = parts_.levelSelect.get();
  // The same flag guards this path, so neither a press outside nor a newly prepared level closes
  // the window while it is false.
  if (!canHideOptions_ || !levels || !levels->activeSelf()) return;
  levelsShown_ = false;
  Slide(gm_.world(), levels, false, kLevelsHiddenY, 0.3f, true);
}

void LevelMenus::CheckHideLevels() {
  Node* levels = parts_.levelSelect.get();
  if (levels && levels->activeSelf() && PressedOutside(gm_.world(), tag::kLevelsWindow)) HideLevels();
}

bool LevelMenus::QuitDialogShown() const {
  const Node* d = parts_.quitDialog.get();
  return d && d->activeSelf();
}

bool LevelMenus::LessonShown() const {
  const LessonCard* card = parts_.lessonCard.get();
  return card && card->Shown();
}

void LevelMenus::ShowHowToPlay() {
  Sounds::PlayButtonClick();
  HideOptions();
  if (LessonCard* card = parts_.lessonCard.get()) card->ShowAll();
}

// A level counts as begun once a turn has been played or a tower has been built, and no longer
// counts when the tint is shown.
bool LevelMenus::LevelInProgress() const {
  const LevelSession& session = gm_.session();
  return session.prepared() && !session.tintShown() && (session.turnId() > 0 || !session.buildTowers().empty());
}

// Asks only when a level is in progress and there is a dialog to ask with; otherwise it quits at
// once.
void LevelMenus::AskQuit() {
  Sounds::PlayButtonClick();
  Node* dialog = parts_.quitDialog.get();
  if (!LevelInProgress() || !dialog) {
    QuitApplication();
    return;
  }
  dialog->SetActive(true);
  // The dialog pops up from 0.8 to full size. Setting the scale each time makes a reopened dialog
  // start from the same size.
  dialog->SetLocalScale({0.8f, 0.8f, 1});
  gm_.world().tweens().Kill(dialog->id());
  gm_.world().tweens().Scale(dialog, 1, 0.15f).SetEase(Ease::OutCubic);
}

void LevelMenus::CloseQuitDialog() {
  if (Node* dialog = parts_.quitDialog.get()) dialog->SetActive(false);
}

// ---- the level select ----

void LevelMenus::ChangeLevelPage(int change) {
  // Clamped to pages 0 to 4, so a step past either end redraws the page it is on. A change of 0 is
  // a plain redraw.
  levelSelectPage_ = std::clamp(levelSelectPage_ + change, 0, kLastPage);
  pushGoodLevel(gm_.currentLvl);
  // No click is played in the first 0.2 s of a level.
  if (gm_.timeOnLevel > 0.2f) Sounds::PlayButtonClick();
}

// The first level not yet won is itself open: with firstNotWon at 5, levels 0 to 5 can be played
// if their scenes exist.
bool LevelMenus::LevelLocked(int level, int firstNotWon) const {
  // A level the game does not hold yet cannot be opened, whatever the progress says.
  return level > firstNotWon || !gm_.world().scenes().Has(scene::Level(level));
}

// Redraws the whole page in layers: the defaults first, then each slot, the mark on level `which`,
// and the last page's extras. Later steps overwrite earlier ones, so their order matters. `which`
// counts levels from 0, and one that is not on this page marks nothing.
void LevelMenus::pushGoodLevel(int which) {
  const int first = Progress::LastWonLevel();
  const std::vector<int>& berries = StrawberriesLevels();
  const std::vector<int>& warps = WarpLevels();
  const int page = levelSelectPage_;
  auto setSprite = [](const Ref<Button>& b, const std::string& sprite) {
    if (Button* button = b.get()) button->sprite = sprite;
  };

  // Both arrows are switched on here, and the page ends switch one off again further down.
  for (Button* arrow : {parts_.changePageLeft.get(), parts_.changePageRight.get()})
    if (arrow) arrow->interactable = true;
  for (Button* fin : {parts_.finalbtn.get(), parts_.finalWarpbtn.get()})
    if (fin) {
      fin->interactable = false;
      fin->node()->SetActive(false);
    }

  for (int j = 0; j < kSlotsPerPage; ++j) {
    const size_t i = static_cast<size_t>(j);
    // Slot 3 on page 2 is level 3 + 36 = 39, which the player sees as 40.
    const int level = j + kSlotsPerPage * page;
    const bool strawberry = Contains(berries, level);
    setSprite(parts_.lvlBtns[i], strawberry ? parts_.strawlevelBtn : parts_.levelBtn);
    if (Text* label = LabelOf(parts_.lvlBtns[i] ? parts_.lvlBtns[i]->node() : nullptr))
      label->SetText(std::to_string(level + 1));
    // The slots are reused from page to page, so the icons are put out first and lit again just
    // for open levels whose strawberry or warp is recorded.
    Show(parts_.lvlstrawberriesBtns[i], false);
    Show(parts_.lvlwarpsBtns[i], false);
    if (LevelLocked(level, first)) {
      if (Button* b = parts_.lvlBtns[i].get()) b->interactable = false;
      setSprite(parts_.lvlBtns[i], strawberry ? parts_.strawlevelDisBtn : parts_.levelDisBtn);
    } else {
      if (Button* b = parts_.lvlBtns[i].get()) b->interactable = true;
      if (strawberry && SaveControl::Recorded(&SaveControl::strawberryGot, level) > 0)
        Show(parts_.lvlstrawberriesBtns[i], true);
      // A warp found in the level shows on its slot as well.
      if (Contains(warps, level) && SaveControl::Recorded(&SaveControl::warpGot, level) > 0)
        Show(parts_.lvlwarpsBtns[i], true);
    }
    if (Node* label = parts_.lvltxtsBtns[i].get()) {
      // Both cases set x, since the slot may have held the other kind of level on the page before.
      // The label's y and z are kept.
      const Vec3 p = label->localPosition();
      label->SetLocalPosition({strawberry ? -17.0f : 0.0f, p.y, p.z});
    }
  }

  if (which >= kSlotsPerPage * page && which < kSlotsPerPage * page + kSlotsPerPage) {
    const int s = which % kSlotsPerPage;
    // Slot 6 of the last page, level 78, gets no mark, and neither does any slot during a warp.
    if (!(s == 6 && page == kLastPage) && !gm_.win().inWarp()) {
      std::string sprite = parts_.clickedLevelBtn;
      // The warp test comes second, so a level in both lists gets the warp sprite.
      if (Contains(berries, which)) sprite = parts_.strawclickedLevelBtn;
      if (Contains(warps, which)) sprite = parts_.warpclickedLevelBtn;
      setSprite(parts_.lvlBtns[static_cast<size_t>(s)], sprite);
    }
  }

  // Undoes the hiding done for the last page, where slots from 6 up are switched off, so that
  // turning back shows a full page again.
  for (int j = 6; j < kSlotsPerPage; ++j)
    if (Button* b = parts_.lvlBtns[static_cast<size_t>(j)].get()) b->node()->SetActive(true);

  Show(parts_.lastPageRow, page == kLastPage);
  if (page == kLastPage) {
    // The arrays go two entries past the 18 slots of a page: 18 and 19 belong to the final
    // entries. They are first set up as locked, and the counts below take the padlocks away.
    Show(parts_.lvlwarpsBtns[18], false);
    for (int j = 6; j < 20; ++j)
      if (Button* b = parts_.lvlBtns[static_cast<size_t>(j)].get()) b->node()->SetActive(false);
    for (Button* fin : {parts_.finalbtn.get(), parts_.finalWarpbtn.get()})
      if (fin) fin->node()->SetActive(true);
    Show(parts_.lvltxtsBtns[19], true);
    Show(parts_.lvltxtsBtns[18], true);
    Show(parts_.lvlstrawberriesBtns[18], true);
    Show(parts_.lvlwarpsBtns[19], true);
    Show(parts_.padlockfinale, true);
    Show(parts_.padlockfinalewarp, true);

    int found = 0;
    for (int level : berries)
      if (SaveControl::Recorded(&SaveControl::strawberryGot, level) == 1) ++found;
    // Needs every strawberry and a progress value of at least 77. One missing strawberry keeps the
    // button off and the padlock on.
    if (first > 76 && found == static_cast<int>(berries.size())) {
      if (Button* fin = parts_.finalbtn.get()) fin->interactable = true;
      // The padlock and the question mark go; the count keeps its icon.
      Show(parts_.padlockfinale, false);
      Show(parts_.lvltxtsBtns[18], false);
    }
    if (Text* t = parts_.strawberryText.get())
      t->SetText(std::to_string(found) + " / " + std::to_string(berries.size()));

    int warpsFound = 0;
    for (int level : warps)
      if (SaveControl::Recorded(&SaveControl::warpGot, level) == 1) ++warpsFound;
    // This one depends on the warps alone, not on how far the player has come. An empty list
    // counts as complete, as 0 equals 0.
    if (warpsFound == static_cast<int>(warps.size())) {
      if (Button* fin = parts_.finalWarpbtn.get()) fin->interactable = true;
      Show(parts_.padlockfinalewarp, false);
      Show(parts_.lvltxtsBtns[19], false);
      Show(parts_.lvlstrawberriesBtns[19], false);
    }
    if (Text* t = parts_.warpText.get())
      t->SetText(std::to_string(warpsFound) + " / " + std::to_string(warps.size()));
    if (Button* right = parts_.changePageRight.get()) right->interactable = false;
  }
  if (page == 0)
    if (Button* left = parts_.changePageLeft.get()) left->interactable = false;
  if (Button* fin = parts_.finalWarpbtn.get()) fin->node()->SetActive(false);
  // Pages are shown from 1, so the first reads "1 / 5".
  if (Text* t = parts_.pageText.get()) t->SetText(std::to_string(page + 1) + " / " + std::to_string(kLastPage + 1));
}

// The sprite is tested before the interactable flag, so the marked level reads as Current even
// when its button is off. A slot outside 0 to 19, or one without a button, reads as Locked.
LevelMenus::SlotState LevelMenus::SlotStateOf(int slot) const {
  const Button* b = slot >= 0 && slot < 20 ? parts_.lvlBtns[static_cast<size_t>(slot)].get() : nullptr;
  if (!b) return SlotState::Locked;
  const std::string& s = b->sprite;
  if (s == parts_.clickedLevelBtn || s == parts_.strawclickedLevelBtn || s == parts_.warpclickedLevelBtn)
    return SlotState::Current;
  if (!b->interactable) return SlotState::Locked;
  return SlotState::Open;
}

// `which` is a slot on the page now showing when `slot` is true, and a level number otherwise.
void LevelMenus::ClickLevel(int which, bool slot) {
  // The strawberry gate opens the level select over its won board, and the player leaves it by a pick.
  if (gm_.win().allPowered() && gm_.currentLvl != gm_.specialLevels.strawberryGateLevel) return;
  Debug::Log("ClickLevel: " + std::to_string(which));
  // On the last page slot 7 gives 7 + 72 = 79, the final level.
  const int level = slot ? which + kSlotsPerPage * levelSelectPage_ : which;
  // The slot of the level being played does nothing (outside warp levels), on whatever page it is.
  if (level == gm_.currentLvl && !gm_.win().inWarp()) return;
  gm_.win().LeaveWarp();
  // The final scene is loaded by its own name and does not go through the fallback to level 0 that
  // numbered levels have.
  gm_.world().scenes().LoadScene(level == kFinalLevel ? std::string(scene::kFinal) : PlayableLevelScene(level));
  Sounds::VolumeMusic(0);
}

// ---- options ----

void LevelMenus::ClickLanguage(int which) {
  Debug::Log("Click: " + std::to_string(which));
  // A negative choice becomes the first language. One past the last button is kept as it is, and
  // then no button is marked.
  if (which < 0) which = 0;
  languageChosen_ = which;
  for (size_t i = 0; i < parts_.languageBtns.size(); ++i)
    if (Image* img = parts_.languageBtns[i].get())
      img->sprite = static_cast<int>(i) == which ? parts_.clickedLangaugeBtn : parts_.langaugeBtn;
  // languageChosen_ is already set here, so the save and the refresh of the options' texts both
  // run after the change.
  gm_.win().SaveProgress(false);
  if (Node* options = parts_.optionsMenu.get())
    if (OptionsWindow* window = options->GetComponentInChildren<OptionsWindow>(true)) window->UpdateStrings();
  Sounds::PlayButtonClick();
}

void LevelMenus::ShowAchievements() {
  Sounds::PlayButtonClick();
  ServicesManager::ShowAchievements();
}

// Interface elements, sprites and canvases each carry a layer of their own, so all three kinds are
// walked.
void LevelMenus::LevelSelectOnLayer(DrawLayer layer) {
  Node* levels = parts_.levelSelect.get();
  if (!levels) return;
  for (UIElement* e : levels->GetComponentsInChildren<UIElement>(true)) e->layer = layer;
  for (SpriteRenderer* r : levels->GetComponentsInChildren<SpriteRenderer>(true)) r->layer = layer;
  for (Canvas* c : levels->GetComponentsInChildren<Canvas>(true)) c->layer = layer;
}

// Gives the name of a scene that can be loaded for the level, falling back to level 0 when the
// game does not hold it.
std::string LevelMenus::PlayableLevelScene(int level) const {
  const std::string name = scene::Level(level);
  if (gm_.world().scenes().Has(name)) return name;
  Debug::Log("Level " + std::to_string(level) + " is not in the game yet; going back to level 0");
  return scene::Level(0);
}

// quitting_ lets the quit go out once, however often it is asked for. On iOS the call does nothing
// and leaves the flag unset.
void LevelMenus::QuitApplication() {
  if (quitting_ || gm_.world().device().isIOS()) return;
  quitting_ = true;
  gm_.world().device().Quit();
}

void LevelMenus::AnswerQuitKeys() {
  World& world = gm_.world();
  // On phones the back key leaves the game; on desktop Escape belongs to the menus (MenuNavigator).
  // In a trial play it goes back to the editor instead (the editor's own hook); a lesson card takes it for itself
  // (MenuNavigator closes it).
  if (world.device().isPhone() && world.input().KeyDown(Key::Escape) && !quitting_ && !StudioLink::Trial() &&
      !LessonShown())
    QuitApplication();
  // The window's close button asks like the quit control; a second close while asking quits.
  if (Device& d = world.device(); d.closeRequested) {
    // The request is taken back before it is answered, so one press of the close button is not
    // answered again on the next frame.
    d.closeRequested = false;
    if (QuitDialogShown()) QuitApplication();
    else AskQuit();
  }
}

// All three look at the same press, so one press away from several open windows can close them
// together.
void LevelMenus::CheckHideWindows() {
  CheckHideOptions();
  CheckHideLevels();
  CheckHideMenu();
}

// Brings the interface into its starting state for a new level: layers first, then the level
// select page with the current level marked, then every window put away without a click sound.
void LevelMenus::LevelPrepared() {
  // The level select, its padlocks and its icons draw over the interface.
  if (Canvas* c = parts_.canvasLEVELS.get()) c->layer = DrawLayer::GUI;
  // Parts that are not connected are passed over, so callers need not check them.
  auto toGui = [](Node* n) {
    if (!n) return;
    for (UIElement* e : n->GetComponentsInChildren<UIElement>(true)) e->layer = DrawLayer::GUI;
    for (SpriteRenderer* r : n->GetComponentsInChildren<SpriteRenderer>(true)) r->layer = DrawLayer::GUI;
  };
  // These are handed over one by one as well as through the level select's own subtree, so they
  // reach the layer wherever they hang in the scene.
  toGui(parts_.bgLEVELS.get());
  toGui(parts_.padlockfinale.get());
  toGui(parts_.padlockfinalewarp.get());
  for (const auto* icons : {&parts_.lvlstrawberriesBtns, &parts_.lvlwarpsBtns})
    for (const Ref<Node>& icon : *icons) toGui(icon.get());
  LevelSelectOnLayer(DrawLayer::GUI);
  pushGoodLevel(gm_.currentLvl);
  HideOptions();
  // A level picked from the level select (or a question left open) closes with the level it leaves.
  HideLevels();
  CloseQuitDialog();
  HideMenu();
}

}  // namespace sf
