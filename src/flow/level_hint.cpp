/*
 * Carries a hint request through three stages: wanted, being worked on by the source, and shown as
 * a lit marker. Request records the wish, and Update hands it over once the board is settled,
 * polls for the answer and acts on it. The turns' board version ties a question or a light to one
 * board, and a change of version drops both.
 */
#include "flow/level_hint.h"

#include "board/build_marker.h"
#include "board/tile.h"
#include "board/tileset.h"
#include "flow/game_manager.h"
#include "flow/hint_source.h"
#include "platform/debug.h"
#include "platform/input.h"
#include "platform/node.h"
#include "platform/world.h"

namespace sf {

namespace {
// The fields a level starts with are in place 0.11 s after it opens.
constexpr float kLevelSettled = 0.5f;
}  // namespace

// The source must start from a board at rest, so a pending turn, a running lock timer, the tint or
// a restart of all turns holds the question back.
bool LevelHint::Settled(const GameManager& gm) {
  const LevelSession& session = gm.session();
  return session.prepared() && !session.tintShown() && gm.timeOnLevel > kLevelSettled && !gm.turns().turnPending() &&
         gm.turns().restartButtonLockTimer() <= 0 && session.buildTowerButtonLockTime() <= 0 && !session.restartingAll();
}

bool LevelHint::shown() const { return static_cast<bool>(lit_); }

// Asking again replaces the earlier question and light. Nothing is sent from here, so a request
// made in mid-turn waits in wanted_.
void LevelHint::Request() {
  GameManager* gm = GameManager::instance.get();
  if (!gm || !gm->canDoActions || gm->session().tintShown()) return;
  if (!source) {
    Debug::Log("No hints in this game");
    return;
  }
  Clear();
  if (asking_) source->Cancel();
  asking_ = false;
  wanted_ = true;
}

void LevelHint::Clear() {
  if (BuildMarker* m = lit_.get()) m->ShowHint(false);
  lit_.reset();
}

// A cell without a tile or a marker lights nothing.
void LevelHint::Show(const GameManager& gm, int x, int y) {
  Tileset* board = gm.session().tileset().get();
  Tile* tile = board ? board->GetTileAt(x, y, false) : nullptr;
  BuildMarker* marker = tile ? tile->buildMarker.get() : nullptr;
  if (!marker) return;
  marker->ShowHint(true);
  lit_ = marker;
  Debug::Log("Hint: " + std::to_string(x) + "," + std::to_string(y));
}

void LevelHint::Update() {
  GameManager* gm = GameManager::instance.get();
  if (!gm || gm->node() != node()) return;  // a level's copy of the manager gives no hints
  if (world().input().KeyDown(Key::H)) Request();
  // This comes before the question is sent, so a new question is tied to the version just stored.
  // wanted_ is left alone: a request made during a turn is asked about the board that results.
  if (version_ != gm->turns().boardVersion()) {
    // The board has moved on: the light and any answer still to come belong to a board that is gone.
    Clear();
    if (asking_ && source) source->Cancel();
    asking_ = false;
    version_ = gm->turns().boardVersion();
  }
  if (wanted_ && source && Settled(*gm)) {
    wanted_ = false;
    if (source->Begin(*gm)) asking_ = true;
    else Debug::Log("No hint for this level");
  }
  if (!asking_ || !source) return;
  const std::optional<HintSource::Answer> answer = source->Poll();
  if (!answer) return;
  // Cleared before the answer is handled, so one answer is acted on once.
  asking_ = false;
  switch (answer->kind) {
    case HintSource::Answer::Kind::Tile: Show(*gm, answer->x, answer->y); break;
    case HintSource::Answer::Kind::NoWin:
      Debug::Log("Hint: no win from here");
      if (Node* fx = gm->parts().restartFlareFx.get()) fx->SetActive(true);
      break;
    case HintSource::Answer::Kind::NotFound: Debug::Log("Hint: none found in time"); break;
  }
}

// The source is shared and may outlive this object, so its work is called off here.
void LevelHint::OnDestroy() {
  if (asking_ && source) source->Cancel();
  asking_ = false;
}

}  // namespace sf
