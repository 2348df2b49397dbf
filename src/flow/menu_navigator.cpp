#include "flow/menu_navigator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "flow/game_manager.h"
#include "flow/lesson_card.h"
#include "platform/device.h"
#include "platform/node.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace sf {

namespace {

Vec2 Centre(const Button* b) {
  const Rect r = b->WorldRect();
  return {r.x + r.w / 2, r.y + r.h / 2};
}

// Controls on one row when their centres are this close in height (world units).
constexpr float kRowTolerance = 0.2f;

}  // namespace

Node* MenuNavigator::ActiveWindow() const {
  GameManager* gm = gameManager.get();
  if (!gm) return nullptr;
  if (gm->menus().LessonShown()) return gm->menus().parts().lessonCard->window.get();
  if (gm->menus().QuitDialogShown()) return gm->menus().parts().quitDialog.get();
  if (gm->menus().OptionsShown()) return gm->menus().parts().optionsMenu.get();
  if (gm->menus().LevelsShown()) return gm->menus().parts().levelSelect.get();
  if (gm->menus().MenuShown()) return gm->menus().parts().MenuBtnHolder.get();
  return nullptr;
}

std::vector<Button*> MenuNavigator::Controls(const Node* window) const {
  std::vector<Button*> out;
  if (!window) return out;
  for (Button* b : window->GetComponentsInChildren<Button>())
    if (b->interactable && b->isActiveAndEnabled()) out.push_back(b);
  // A window's close button comes last: Tab reaches it after everything the window is for.
  auto isClose = [](const Button* b) {
    const std::string& n = b->node()->name();
    return n.size() >= 5 && n.compare(n.size() - 5, 5, "Close") == 0;
  };
  std::stable_sort(out.begin(), out.end(), [&](const Button* a, const Button* b) {
    if (isClose(a) != isClose(b)) return isClose(b);
    const Vec2 pa = Centre(a), pb = Centre(b);
    if (std::fabs(pa.y - pb.y) > kRowTolerance) return pa.y > pb.y;
    return pa.x < pb.x;
  });
  return out;
}

Button* MenuNavigator::DefaultFocus(const Node* window) const {
  const std::vector<Button*> controls = Controls(window);
  if (controls.empty()) return nullptr;
  GameManager* gm = gameManager.get();
  if (gm && window == gm->menus().parts().quitDialog.get()) {
    // Staying is the safe answer.
    for (Button* b : controls)
      if (b->node()->name() == "QuitNo") return b;
  }
  if (gm && window == gm->menus().parts().levelSelect.get()) {
    for (int j = 0; j < 18; ++j)
      if (gm->menus().SlotStateOf(j) == LevelMenus::SlotState::Current) {
        Button* b = gm->menus().parts().lvlBtns[static_cast<size_t>(j)].get();
        if (std::find(controls.begin(), controls.end(), b) != controls.end()) return b;
      }
    // Else the first open level rather than the page arrow.
    for (Button* b : controls)
      for (const Ref<Button>& slot : gm->menus().parts().lvlBtns)
        if (slot.get() == b) return b;
  }
  return controls.front();
}

void MenuNavigator::SetFocus(Button* b) {
  if (Button* old = focused.get(); old && old != b) {
    old->focused = false;
    if (held_.get() == old) ReleaseHeld(false);
  }
  focused = b;
  if (b) b->focused = keyboardMode;
}

void MenuNavigator::ReleaseHeld(bool click) {
  Button* b = held_.get();
  held_.reset();
  if (b) b->KeyRelease(click);
}

void MenuNavigator::Escape() {
  GameManager* gm = gameManager.get();
  if (!gm) return;
  if (gm->menus().QuitDialogShown()) gm->menus().CloseQuitDialog();
  else if (gm->menus().OptionsShown()) gm->menus().HideOptions();
  else if (gm->menus().LevelsShown()) gm->menus().HideLevels();
  else gm->menus().ShowMenu();  // opens the bar, or closes it when it is the one window open
}

void MenuNavigator::Move(Vec2 d) {
  const std::vector<Button*> controls = Controls(window_.get());
  Button* from = focused.get();
  if (!from) {
    SetFocus(DefaultFocus(window_.get()));
    return;
  }
  // The nearest control straight that way (on the same row or column); failing that, the nearest one off to the side
  // within a cone, those nearer the straight line first.
  const Vec2 p = Centre(from);
  Button* best = nullptr;
  float bestScore = 0;
  bool bestStraight = false;
  for (Button* b : controls) {
    if (b == from) continue;
    const Vec2 delta = Centre(b) - p;
    const float along = delta.x * d.x + delta.y * d.y;
    if (along <= 0.05f) continue;
    const float across = std::fabs(delta.x * d.y - delta.y * d.x);
    if (across > 2 * along) continue;  // far off to the side is not that way
    const bool straight = across <= kRowTolerance;
    const float score = straight ? along : along + 2.5f * across;
    if (!best || (straight && !bestStraight) || (straight == bestStraight && score < bestScore)) {
      best = b;
      bestScore = score;
      bestStraight = straight;
    }
  }
  if (best) SetFocus(best);
}

void MenuNavigator::Cycle(int step) {
  const std::vector<Button*> controls = Controls(window_.get());
  if (controls.empty()) return;
  const auto it = std::find(controls.begin(), controls.end(), focused.get());
  if (it == controls.end()) {
    SetFocus(step > 0 ? controls.front() : controls.back());
    return;
  }
  const int n = static_cast<int>(controls.size());
  const int i = static_cast<int>(it - controls.begin());
  SetFocus(controls[static_cast<size_t>(((i + step) % n + n) % n)]);
}

void MenuNavigator::Update() {
  GameManager* gm = gameManager.get();
  if (!gm) return;
  Input& in = world().input();
  if (in.pointerDown()) {
    // The pointer has taken over: the focus frame goes, and a key held on a control lets go of it.
    keyboardMode = false;
    ReleaseHeld(false);
    if (Button* f = focused.get()) f->focused = false;
  }
  // Escape, and on phones the back key, put a lesson card away.
  if (in.KeyDown(Key::Escape) && gm->menus().LessonShown()) {
    gm->menus().parts().lessonCard->Close();
  } else if (!world().device().isPhone() && in.KeyDown(Key::Escape) && !gm->menus().quitting()) {
    keyboardMode = true;
    Escape();
  }
  // A gamepad's Start opens the menu bar (and, like Escape, closes the window on top); its shoulder buttons turn the
  // level select's pages.
  if (in.KeyDown(Key::Menu) && !gm->menus().quitting()) {
    keyboardMode = true;
    Escape();
  }
  if (gm->menus().LevelsShown() && !gm->menus().QuitDialogShown() && !gm->menus().OptionsShown()) {
    if (in.KeyDown(Key::PageLeft)) gm->menus().ChangeLevelPage(-1);
    if (in.KeyDown(Key::PageRight)) gm->menus().ChangeLevelPage(1);
  }

  // The focus follows the window on top; a control that went away (a page turned, a window closed) hands it on.
  Node* window = ActiveWindow();
  if (window != window_.get()) {
    ReleaseHeld(false);
    // Back in a window left for another one on top (the menu bar under the options), the focus is where it was.
    if (Node* left = window_.get()) remembered_.emplace_back(left, focused.get());
    window_ = window;
    Button* back = nullptr;
    for (auto it = remembered_.begin(); it != remembered_.end(); ++it)
      if (it->first.get() == window) {
        back = it->second.get();
        remembered_.erase(it);
        break;
      }
    const std::vector<Button*> controls = Controls(window);
    if (std::find(controls.begin(), controls.end(), back) == controls.end())
      back = window ? DefaultFocus(window) : nullptr;
    SetFocus(back);
    // A window closed is forgotten: it opens on its first control again.
    std::erase_if(remembered_, [](const auto& r) { return !r.first || !r.first->activeInHierarchy(); });
  } else if (window) {
    const std::vector<Button*> controls = Controls(window);
    if (std::find(controls.begin(), controls.end(), focused.get()) == controls.end())
      SetFocus(DefaultFocus(window));
  }
  if (!window) return;

  auto navigating = [&] {
    keyboardMode = true;
    if (Button* f = focused.get()) f->focused = true;
  };
  if (in.KeyDown(Key::Tab)) {
    const bool wasShown = keyboardMode && focused;
    navigating();
    if (wasShown) Cycle(in.KeyHeld(Key::Shift) ? -1 : 1);
  }
  const std::pair<Key, Vec2> arrows[] = {
      {Key::Left, {-1, 0}}, {Key::Right, {1, 0}}, {Key::Up, {0, 1}}, {Key::Down, {0, -1}}};
  for (const auto& [key, dir] : arrows)
    if (in.KeyDown(key)) {
      // The first key only shows where the focus is.
      const bool wasShown = keyboardMode && focused;
      navigating();
      if (wasShown) Move(dir);
    }
  for (Key key : {Key::Enter, Key::Space}) {
    if (in.KeyDown(key) && !held_) {
      navigating();
      if (Button* f = focused.get()) {
        f->KeyPress();
        if (f->pressed()) {
          held_ = f;
          heldKey_ = key;
        }
      }
    }
    if (in.KeyUp(key) && held_ && heldKey_ == key) ReleaseHeld(held_.get() == focused.get());
  }
}

void MenuNavigator::LateUpdate() {
  Button* f = focused.get();
  const bool show = keyboardMode && f && f->isActiveAndEnabled() && window_ && window_->activeInHierarchy();
  // Corners just outside the control's rectangle; their pictures are the top left one, mirrored.
  const Rect r = f ? f->WorldRect() : Rect{};
  constexpr float kOut = 0.06f;
  const Vec2 at[4] = {{r.x - kOut, r.y + r.h + kOut},
                      {r.x + r.w + kOut, r.y + r.h + kOut},
                      {r.x - kOut, r.y - kOut},
                      {r.x + r.w + kOut, r.y - kOut}};
  const Vec2 flip[4] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
  for (size_t i = 0; i < focusCorners.size(); ++i) {
    Image* corner = focusCorners[i].get();
    if (!corner) continue;
    Node* n = corner->node();
    n->SetActive(show);
    if (!show) continue;
    n->SetPosition({at[i].x, at[i].y, n->position().z});
    n->SetLocalScale({flip[i].x, flip[i].y, 1});
  }
}

}  // namespace sf
