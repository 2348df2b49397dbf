/*
 * Watches for presses that land on a disabled button while the level select is open, checks
 * whether that button is a door it knows, and shows why it is shut. One countdown drives the line
 * of text, and each answer starts it afresh.
 */
#include "flow/locked_notice.h"

#include <algorithm>

#include "audio/sounds.h"
#include "flow/game_manager.h"
#include "flow/progress.h"
#include "platform/event_system.h"
#include "platform/node.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/notice_texts.h"

namespace sf {

namespace {

// The final gate opens once every level before it is won (it is the 80th door: levels 0 to 77 come first).
constexpr int kLastLevelBeforeFinal = 76;

}  // namespace

void LockedNotice::Update() {
  Text* line = label.get();
  if (left_ > 0) {
    left_ -= world().deltaTime();
    // With 0.2 s left the alpha is 0.5; above 0.4 s the clamp keeps it at 1.
    if (line) line->color.a = std::clamp(left_ / 0.4f, 0.0f, 1.0f);  // fades over its last 0.4 s
    if (left_ <= 0 && line) line->node()->SetActive(false);
  }
  GameManager* gm = gameManager.get();
  Input& in = world().input();
  if (!gm || !gm->menus().LevelsShown() || !in.pointerDown()) return;
  const std::vector<UIElement*> hits = world().events().RaycastAll(in.pointerPosition());
  if (hits.empty()) return;
  // Only the first hit is tried, so a door further down the list does not answer.
  if (auto* door = dynamic_cast<Button*>(hits.front()); door && !door->interactable) Answer(*door);
}

bool LockedNotice::Answer(Button& door) {
  GameManager* gm = gameManager.get();
  Text* line = label.get();
  if (!gm || !line) return false;
  // Used below as the zero-based number of the level to win next: 11 is shown as level 12.
  const int firstNotWon = Progress::LastWonLevel();
  bool known = false;
  for (int j = 0; j < 18; ++j)
    if (gm->menus().parts().lvlBtns[static_cast<size_t>(j)].get() == &door)
      known = gm->menus().SlotStateOf(j) == LevelMenus::SlotState::Locked;
  const bool finalGate = &door == gm->menus().parts().finalbtn.get();
  if (!known && !finalGate) return false;
  line->node()->SetActive(true);
  line->color.a = 1;
  if (finalGate && firstNotWon > kLastLevelBeforeFinal)
    LanguageManager::SetTranslated(*line, NoticeTexts::FIND_EVERY_STRAWBERRY());
  else
    NoticeTexts::SetWithNumber(*line, NoticeTexts::WIN_LEVEL_FIRST(), firstNotWon + 1);
  left_ = showSeconds;
  Sounds::PlayDeny();
  Node* n = door.node();
  const std::string id = "locked-shake";
  // All doors share one id, so a shake still running on any of them ends before the new one
  // begins.
  world().tweens().Kill(id, true);
  world().tweens().PunchPosition(n, {12, 0, 0}, 0.35f, 14, 0.6f).SetId(id);
  return true;
}

}  // namespace sf
